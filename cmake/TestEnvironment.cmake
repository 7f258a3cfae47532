# The environment every test process runs with, and the machine's time factor.
#
# TEST_TIME_FACTOR, a positive number (1 by default), says how many times
# longer than usual the tests may take on this machine; an emulated build
# sets it. It multiplies every CTest TIMEOUT of the suite (scaledTimeout
# below) and reaches every test process in testEnvironment, where the
# program tests' driver scales its own deadlines by it.
set(TEST_TIME_FACTOR 1 CACHE STRING
    "How many times longer than usual the tests may take (scales every time-out of the suite)")
string(REGEX MATCH "^([0-9]*)\\.?([0-9]*)$" factorDigits "${TEST_TIME_FACTOR}")
string(SUBSTRING "${CMAKE_MATCH_2}000" 0 3 factorFraction)
if(factorDigits STREQUAL "" OR TEST_TIME_FACTOR STREQUAL ".")
    set(testTimeFactorThousandths 0)
else()
    math(EXPR testTimeFactorThousandths "0${CMAKE_MATCH_1} * 1000 + ${factorFraction}")
endif()
if(testTimeFactorThousandths EQUAL 0)
    message(FATAL_ERROR "TEST_TIME_FACTOR is '${TEST_TIME_FACTOR}': it must be a positive "
                        "number of at least 0.001, such as 1 or 2.5")
endif()

# Sets the variable to `seconds` times TEST_TIME_FACTOR, rounded up.
function(scaledTimeout variable seconds)
    math(EXPR scaled "(${seconds} * ${testTimeFactorThousandths} + 999) / 1000")
    set(${variable} ${scaled} PARENT_SCOPE)
endfunction()

# What every test process runs with, and every viewer it starts: Mesa keeps
# its shader cache in the build folder (left to itself it writes it under
# the home that the password database names, whatever HOME says), the time
# factor, and the sanitizer builds' options. For ENVIRONMENT "${testEnvironment}".
# The test programs' main sets what is not set when run without CTest.
set(testShaderCacheDir ${PROJECT_BINARY_DIR}/mesa-shader-cache)
set(testEnvironment
    "MESA_SHADER_CACHE_DIR=${testShaderCacheDir}"
    "TEST_TIME_FACTOR=${TEST_TIME_FACTOR}"
    "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
