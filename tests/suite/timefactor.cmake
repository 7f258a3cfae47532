# TEST_TIME_FACTOR as cmake/TimeFactor.cmake reads it, for configure and for
# the scripts alike: a malformed value is refused with a message that names
# it, and a good one scales the time-out of every test of the suite, the test
# programs' cases included, and reaches every test in thousandths: a scratch
# build made with another factor lists them with this build's programs.
#   cmake -DSOURCE_DIR=... -DBUILD_DIR=... -DSCRATCH_DIR=... -P timefactor.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/scratchconfigure.cmake)
load_cache(${BUILD_DIR} READ_WITH_PREFIX this. TEST_TIME_FACTOR BUILD_BENCHMARKS PROGRAM_TESTS_ONLY)
set(failures "")

# What the scripts run: the factor's thousandths on standard output.
function(scriptsFactor value status output)
    execute_process(COMMAND ${CMAKE_COMMAND} -DTEST_TIME_FACTOR=${value}
                            -P ${SOURCE_DIR}/cmake/TimeFactor.cmake
                    RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE said)
    set(${status} ${result} PARENT_SCOPE)
    set(${output} "${printed}${said}" PARENT_SCOPE)
endfunction()

set(again "")
foreach(value "2,5" "0" "-1" "abc" "1.5.2" "0.0001")
    set(refusal "TEST_TIME_FACTOR is '${value}': it must be a positive number")
    scratchConfigure(malformed status output ${again} -DTEST_TIME_FACTOR=${value})
    set(again AGAIN)
    string(FIND "${output}" "${refusal}" said)
    if(status EQUAL 0 OR said EQUAL -1)
        string(APPEND failures "configure with TEST_TIME_FACTOR=${value} ended with status "
                               "${status}, and should have refused it naming it:\n${output}\n")
    endif()
    scriptsFactor(${value} status output)
    string(FIND "${output}" "${refusal}" said)
    if(status EQUAL 0 OR said EQUAL -1)
        string(APPEND failures "cmake/TimeFactor.cmake, as the scripts run it, took "
                               "TEST_TIME_FACTOR=${value} with status ${status}, and should have "
                               "refused it naming it:\n${output}\n")
    endif()
endforeach()
foreach(case "2.5=2500" "1=1000" "0.001=1" "007.25=7250" "3.14159=3141")
    string(REPLACE "=" ";" case "${case}")
    list(GET case 0 value)
    list(GET case 1 wanted)
    scriptsFactor(${value} status output)
    if(NOT status EQUAL 0 OR NOT output STREQUAL "${wanted}\n")
        string(APPEND failures "cmake/TimeFactor.cmake, as the scripts run it, gave TEST_TIME_FACTOR="
                               "${value} as status ${status} and \"${output}\", not ${wanted}\n")
    endif()
endforeach()

# Every test's time-out in a build made with this factor, as "NAME=SECONDS";
# a test that does not get the factor's thousandths is a failure.
function(timeouts factor thousandths variable)
    set(options -DTEST_TIME_FACTOR=${factor} -DBUILD_BENCHMARKS=${this.BUILD_BENCHMARKS}
                -DPROGRAM_TESTS_ONLY=${this.PROGRAM_TESTS_ONLY})
    scratchConfigure(factor${factor} status output ${options})
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "configure with TEST_TIME_FACTOR=${factor} failed:\n${output}")
    endif()
    # The programs whose cases CTest lists are this build's.
    set(dir ${SCRATCH_DIR}/factor${factor})
    file(GLOB_RECURSE includes RELATIVE ${dir}/tests "${dir}/tests/*_include.cmake")
    foreach(include ${includes})
        string(REGEX REPLACE "\\[[0-9]+\\]_include\\.cmake$" "" program "${include}")
        get_filename_component(folder ${dir}/tests/${program} DIRECTORY)
        file(COPY ${BUILD_DIR}/tests/${program} DESTINATION ${folder})
    endforeach()
    execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${dir} --show-only=json-v1
                    RESULT_VARIABLE status OUTPUT_VARIABLE json ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "ctest could not list the tests of ${dir}:\n${errors}")
    endif()
    set(result "")
    string(JSON count LENGTH "${json}" tests)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        # Each test taken out once: every query parses the text it is given.
        string(JSON test GET "${json}" tests ${i})
        string(JSON name GET "${test}" name)
        set(seconds none)
        set(carried "")
        string(JSON properties ERROR_VARIABLE none LENGTH "${test}" properties)
        if(properties GREATER 0)
            math(EXPR lastProperty "${properties} - 1")
            foreach(p RANGE ${lastProperty})
                string(JSON property GET "${test}" properties ${p} name)
                if(property STREQUAL TIMEOUT)
                    string(JSON seconds GET "${test}" properties ${p} value)
                    string(REGEX REPLACE "\\.0*$" "" seconds "${seconds}")
                elseif(property STREQUAL ENVIRONMENT)
                    string(JSON carried GET "${test}" properties ${p} value)
                endif()
            endforeach()
        endif()
        string(FIND "${carried}" "\"TEST_TIME_FACTOR_THOUSANDTHS=${thousandths}\"" found)
        if(found EQUAL -1)
            string(APPEND failures "${name}, in a build with TEST_TIME_FACTOR=${factor}, runs "
                "without TEST_TIME_FACTOR_THOUSANDTHS=${thousandths} (its environment: "
                "${carried}), so its own deadlines do not follow the factor\n")
        endif()
        list(APPEND result "${name}=${seconds}")
    endforeach()
    set(${variable} "${result}" PARENT_SCOPE)
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

timeouts(1 1000 plain)
timeouts(2.5 2500 stretched)
list(LENGTH plain count)
foreach(entry ${plain})
    string(REGEX MATCH "^([^=]*)=(.*)$" matched "${entry}")
    set(name ${CMAKE_MATCH_1})
    set(seconds ${CMAKE_MATCH_2})
    if(seconds STREQUAL none)
        string(APPEND failures "${name} has no time-out of its own, so TEST_TIME_FACTOR does not "
                               "scale it\n")
        continue()
    endif()
    math(EXPR wanted "(${seconds} * 25 + 9) / 10")
    if(NOT "${name}=${wanted}" IN_LIST stretched)
        set(got ${stretched})
        list(FILTER got INCLUDE REGEX "^${name}=")
        string(REGEX REPLACE "^.*=" "" got "${got}")
        string(APPEND failures "${name}: a time-out of ${seconds} s with TEST_TIME_FACTOR=1, "
                               "and of ${got} s with 2.5, not ${wanted} s\n")
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
message(STATUS "each of the ${count} tests has a time-out that TEST_TIME_FACTOR scales, and "
               "gets the factor")
