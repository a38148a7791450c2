# Linux on ARM64 (where char is unsigned), built with the GNU cross compiler
# (Debian: g++-aarch64-linux-gnu) and run under qemu-user. Give it as
# SUITE_TARGET_TOOLCHAIN, so that the tests stay native and run the programs
# through the emulator below, or as CMAKE_TOOLCHAIN_FILE with
# -DBUILD_TESTING=OFF for the programs alone.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs load their C++ library from the cross compiler's sysroot.
find_program(QEMU_AARCH64 qemu-aarch64 DOC "qemu-user's emulator of ARM64 Linux programs")
set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_AARCH64} -L /usr/aarch64-linux-gnu)
