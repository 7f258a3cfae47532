# A second ctest in a build folder whose suite is running (this test's own
# run, which owns the suite's X server): it must end at once, before any
# test, saying which run has the folder.
#   cmake -DBUILD_DIR=... -P secondrun.cmake
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BUILD_DIR} -R "^docs\\.sameversion$"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output
                TIMEOUT 60)
string(FIND "${output}" "another test run (process " said)
string(FIND "${output}" "Test #" ranATest)
if(status EQUAL 0 OR said EQUAL -1 OR NOT ranATest EQUAL -1)
    message(FATAL_ERROR "a second ctest in ${BUILD_DIR}, while this run has it, ended with "
                        "status ${status} and wrote:\n${output}\n(it should end at once, before "
                        "any test, saying that another run is using the folder)")
endif()
message(STATUS "a second ctest ended at once with status ${status}:\n${output}")
