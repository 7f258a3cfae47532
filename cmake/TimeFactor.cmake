# The machine's time factor, TEST_TIME_FACTOR, read here and nowhere else: a
# positive number (1 by default), to a thousandth, that says how many times
# longer than usual the tests may take; an emulated build sets it. What the
# rest of the suite reads is its value in thousandths, a whole number, which
# every test process gets as TEST_TIME_FACTOR_THOUSANDTHS.
#
# Configure includes this file for the cache variable; the scripts run it on
# the factor of their environment, and it prints the thousandths:
#   cmake -DTEST_TIME_FACTOR=2.5 -P cmake/TimeFactor.cmake     (prints 2500)
# A value that is not such a number is refused, with a message naming it.

# Sets the variable to the factor's thousandths.
function(timeFactorThousandths variable factor)
    string(REGEX MATCH "^([0-9]*)\\.?([0-9]*)$" digits "${factor}")
    string(SUBSTRING "${CMAKE_MATCH_2}000" 0 3 fraction)
    if(digits STREQUAL "" OR factor STREQUAL ".")
        set(thousandths 0)
    else()
        math(EXPR thousandths "0${CMAKE_MATCH_1} * 1000 + ${fraction}")
    endif()
    if(thousandths EQUAL 0)
        message(FATAL_ERROR "TEST_TIME_FACTOR is '${factor}': it must be a positive "
                            "number of at least 0.001, such as 1 or 2.5")
    endif()
    set(${variable} ${thousandths} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT DEFINED TEST_TIME_FACTOR)
        set(TEST_TIME_FACTOR 1)
    endif()
    timeFactorThousandths(thousandths "${TEST_TIME_FACTOR}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${thousandths})
endif()
