# Configure with one of the tests' requirements missing: it must fail naming
# what is missing and the Debian package that brings it, that package must be
# the one that brings the file configure finds when nothing is hidden, and
# the way on the message names must configure.
#   cmake -DSOURCE_DIR=... -DBUILD_DIR=... -DSCRATCH_DIR=... -P requirements.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/scratchconfigure.cmake)

# Each requirement: the setting that hides it from configure, the build it is
# needed by (the viewer needs X11, GLX and libOpenGL itself, and its
# libglu1-mesa-dev brings libOpenGL, so only the program tests' build gets as
# far as naming them), what the message calls it, its package,
# the file of it that configure finds, and the setting that builds without it.
set(requirements
    "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON|full|GoogleTest|libgtest-dev|GTest_DIR:GTestConfig.cmake|-DBUILD_TESTING=OFF"
    "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON|full|Google Benchmark, for the frame benchmark (BUILD_BENCHMARKS)|libbenchmark-dev|benchmark_DIR:benchmarkConfig.cmake|-DBUILD_BENCHMARKS=OFF"
    "-DXVFB_EXECUTABLE=IGNORE|full|Xvfb, the X server the tests draw on|xvfb|XVFB_EXECUTABLE|-DBUILD_TESTING=OFF"
    "-DX11_Xtst_LIB=IGNORE|full|the X library libXtst|libxtst-dev|X11_Xtst_LIB|-DBUILD_TESTING=OFF"
    "-DX11_Xdamage_LIB=IGNORE|full|the X library libXdamage|libxdamage-dev|X11_Xdamage_LIB|-DBUILD_TESTING=OFF"
    "-DX11_Xfixes_LIB=IGNORE|full|the X library libXfixes|libxfixes-dev|X11_Xfixes_LIB|-DBUILD_TESTING=OFF"
    "-DOPENGL_opengl_LIBRARY=IGNORE|programtests|libOpenGL, without which CMake makes no target OpenGL::GLX|libopengl-dev|OPENGL_opengl_LIBRARY|"
    "-DX11_X11_LIB=IGNORE|programtests|Xlib|libx11-dev|X11_X11_LIB|"
    "-DOPENGL_glx_LIBRARY=IGNORE|programtests|GLX (libGLX and GL/glx.h), for the target OpenGL::GLX|libglx-dev|OPENGL_glx_LIBRARY|")

# What configure finds when nothing is hidden, the benchmark's library
# included, which this build may not have looked for.
scratchConfigure(reference status output -DBUILD_BENCHMARKS=ON)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "configure with nothing hidden failed:\n${output}")
endif()

set(failures "")
foreach(requirement ${requirements})
    string(REPLACE "|" ";" fields "${requirement}")
    list(GET fields 0 hide)
    list(GET fields 1 build)
    list(GET fields 2 what)
    list(GET fields 3 package)
    list(GET fields 4 found)
    list(GET fields 5 wayOn)
    set(options ${hide} -DBUILD_BENCHMARKS=ON)
    if(build STREQUAL programtests)
        list(APPEND options -DPROGRAM_TESTS_ONLY=ON)
    endif()
    scratchConfigure(missing status output ${options})
    if(status EQUAL 0)
        string(APPEND failures "configure with ${hide} (${build} build) did not fail\n")
        continue()
    endif()
    string(FIND "${output}" " ${what}: Debian package ${package}\n" named)
    if(named EQUAL -1)
        string(APPEND failures "configure with ${hide} (${build} build) did not name "
                               "\"${what}: Debian package ${package}\"; it wrote:\n${output}\n")
    endif()

    # The package brings what configure found.
    string(REPLACE ":" ";" found "${found}")
    list(GET found 0 variable)
    load_cache(${SCRATCH_DIR}/reference READ_WITH_PREFIX found. ${variable})
    set(file "${found.${variable}}")
    list(LENGTH found parts)
    if(parts EQUAL 2)
        list(GET found 1 name)
        set(file "${file}/${name}")
    endif()
    execute_process(COMMAND dpkg-query -S ${file} RESULT_VARIABLE status OUTPUT_VARIABLE owner
                    ERROR_VARIABLE owner)
    string(REGEX REPLACE "[:,].*" "" owner "${owner}")
    if(NOT owner STREQUAL package)
        string(APPEND failures "configure names ${package} for ${what}, but ${file}, which this "
                               "build found, is in the package ${owner}\n")
    endif()

    if(wayOn)
        string(FIND "${output}" "${wayOn}" named)
        if(named EQUAL -1)
            string(APPEND failures "configure with ${hide} does not name ${wayOn}, which builds "
                                   "without it; it wrote:\n${output}\n")
        endif()
        scratchConfigure(missing status output AGAIN ${wayOn})
        if(NOT status EQUAL 0)
            string(APPEND failures "configure with ${hide} names ${wayOn} as the way on, which "
                                   "failed too:\n${output}\n")
        endif()
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
list(LENGTH requirements count)
message(STATUS "each of the ${count} requirements is named with its package when missing")
