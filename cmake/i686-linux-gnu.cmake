# Linux on 32-bit x86 (Debian's i386), built with the GNU cross compiler
# (Debian: g++-i686-linux-gnu) and run under qemu-user. Its programs compute
# with SSE2 (cmake/floating_point.cmake), so they need a Pentium 4, an Athlon
# 64 or a later processor. Give it as SUITE_TARGET_TOOLCHAIN, so that the tests
# stay native and run the programs through the emulator below, or as
# CMAKE_TOOLCHAIN_FILE with -DBUILD_TESTING=OFF for the programs alone.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs load their C++ library from the cross compiler's sysroot.
find_program(QEMU_I386 qemu-i386 DOC "qemu-user's emulator of 32-bit x86 Linux programs")
set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_I386} -L /usr/i686-linux-gnu)
