# The environment every test process runs with, and the machine's time factor.
#
# TEST_TIME_FACTOR (cmake/TimeFactor.cmake reads it) multiplies every CTest
# TIMEOUT of the suite (scaledTimeout below) and reaches every test process in
# testEnvironment, where the program tests' driver and the X server's script
# scale their own deadlines by it.
include(${CMAKE_CURRENT_LIST_DIR}/TimeFactor.cmake)
set(TEST_TIME_FACTOR 1 CACHE STRING
    "How many times longer than usual the tests may take (scales every time-out of the suite)")
timeFactorThousandths(testTimeFactorThousandths "${TEST_TIME_FACTOR}")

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
    "TEST_TIME_FACTOR_THOUSANDTHS=${testTimeFactorThousandths}"
    "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
