# Cross-compiles for one Debian architecture with the host's g++ for its GNU
# triplet, given as CROSS_TRIPLET (such as aarch64-linux-gnu), against a Debian
# tree of that architecture given as CMAKE_SYSROOT (scripts/check-debian.sh
# passes its chroot).
if(NOT CROSS_TRIPLET)
    message(FATAL_ERROR "Give the GNU triplet to build for: -DCROSS_TRIPLET=aarch64-linux-gnu, say")
endif()
# CMake's own test builds read this file again, and need the triplet too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CROSS_TRIPLET)
set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR "${CROSS_TRIPLET}")
set(CMAKE_CXX_COMPILER ${CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
