# Linux on IBM Z (s390x, big-endian), built with the GNU cross compiler
# (Debian: g++-s390x-linux-gnu) and run under qemu-user. Give it as
# SUITE_TARGET_TOOLCHAIN, so that the tests stay native and run the programs
# through the emulator below, or as CMAKE_TOOLCHAIN_FILE with
# -DBUILD_TESTING=OFF for the programs alone.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)

set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/s390x-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs load their C++ library from the cross compiler's sysroot.
find_program(QEMU_S390X qemu-s390x DOC "qemu-user's emulator of s390x Linux programs")
set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_S390X} -L /usr/s390x-linux-gnu)
