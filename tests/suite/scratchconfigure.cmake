# Configures the project in a scratch build folder of its own, with this
# build's compiler and the options given, and gives configure's exit status
# and everything it wrote. For the suite's tests of configure. The folder is
# made afresh, or with AGAIN configured again, keeping what configure found
# there before (the compiler's checks, which take the most time) and the
# options given then.
#   needs SOURCE_DIR, BUILD_DIR (the build under test) and SCRATCH_DIR
load_cache(${BUILD_DIR} READ_WITH_PREFIX this. CMAKE_CXX_COMPILER CMAKE_GENERATOR)

function(scratchConfigure name statusVariable outputVariable)
    set(dir ${SCRATCH_DIR}/${name})
    if(ARGV3 STREQUAL AGAIN)
        list(REMOVE_AT ARGN 0)
    else()
        file(REMOVE_RECURSE ${dir})
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${dir} -G "${this.CMAKE_GENERATOR}"
                            -DCMAKE_CXX_COMPILER=${this.CMAKE_CXX_COMPILER} ${ARGN}
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(${statusVariable} ${status} PARENT_SCOPE)
    set(${outputVariable} "${output}" PARENT_SCOPE)
endfunction()
