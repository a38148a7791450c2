# Windows on x86-64, built with MinGW-w64 (Debian: g++-mingw-w64-x86-64-posix)
# and run under Wine. Give it as SUITE_TARGET_TOOLCHAIN, so that the tests
# stay native and run the programs through the emulator below, or as
# CMAKE_TOOLCHAIN_FILE with -DBUILD_TESTING=OFF for the programs alone.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Wine (Debian keeps wine64 out of PATH) behind a wrapper that keeps Wine's
# own messages and processes off the program's standard streams.
find_program(WINE64 NAMES wine64 wine PATHS /usr/lib/wine DOC "Wine, which runs the Windows programs")
if(WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${WINE64})
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE64})
endif()
