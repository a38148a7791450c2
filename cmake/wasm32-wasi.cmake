# WebAssembly with WASI (preview 1), built with clang and wasm-ld against
# wasi-libc and libc++ (Debian: clang-14, lld-14, wasi-libc,
# libc++-14-dev-wasm32, libc++abi-14-dev-wasm32, libclang-rt-14-dev-wasm32;
# binaryen too, since clang then runs wasm-opt on every program it links) and
# run under node's WASI. Give it as SUITE_TARGET_TOOLCHAIN, so that the tests
# stay native and run the programs through the runner below, or as
# CMAKE_TOOLCHAIN_FILE with -DBUILD_TESTING=OFF for the programs alone.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
# CMake 3.25 has no platform file for WASI: ours is in Platform/ here.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_FIND_ROOT_PATH /usr/lib/wasm32-wasi /usr/include/wasm32-wasi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libc++ and libc++abi for WASI are built without exceptions (there is no
# __cxa_throw): their headers then end the program where they would throw.
set(CMAKE_CXX_FLAGS_INIT -D_LIBCPP_NO_EXCEPTIONS)

# The programs are fetched by a web page: linked without their names and
# debugging sections (--strip-all), and optimised by binaryen's wasm-opt,
# which clang runs on each program it links where it finds one. The build
# needs it: without it the programs come out larger and slower to start.
set(CMAKE_EXE_LINKER_FLAGS_INIT -Wl,--strip-all)
find_program(WASM_OPT wasm-opt DOC "binaryen's optimiser, which clang runs on every program it links")
if(NOT WASM_OPT)
  message(FATAL_ERROR "wasm-opt not found (Debian: binaryen): the WebAssembly build needs it")
endif()

find_program(NODE NAMES node nodejs DOC "Node.js, whose WASI runs the WebAssembly programs")
if(NODE)
  # --no-warnings: node's WASI is experimental, and says so on standard error.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${NODE} --no-warnings ${CMAKE_CURRENT_LIST_DIR}/wasi-run.mjs)
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${NODE})
endif()
