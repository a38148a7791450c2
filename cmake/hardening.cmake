# suite_hardening: the protections Debian's build flags give a program, each
# one only where the compiler and the target have it, so that cross builds
# (MinGW-w64, aarch64) and libc++ builds keep building:
# - a canary in every function that holds an array (-fstack-protector-strong),
#   except on WASI;
# - checked string and memory calls (_FORTIFY_SOURCE), in optimised builds
#   only: without the optimiser it does nothing and glibc warns, and the
#   sanitizer builds check the same calls themselves; not on WASI, whose C
#   library has none;
# - probes that keep the stack from jumping over its guard page
#   (-fstack-clash-protection), where Windows does not probe it already;
# - control-flow protection where the processor has it (-fcf-protection on
#   x86-64, -mbranch-protection=standard on aarch64);
# - relocations resolved at start and then made read-only (ELF only).
# CPPFLAGS from the environment (dpkg-buildflags puts -D_FORTIFY_SOURCE=2 and
# -Wdate-time there) is read at the first configure, as CMake reads CXXFLAGS,
# and goes into the same compile options.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)

set(SUITE_CPPFLAGS "$ENV{CPPFLAGS}"
    CACHE STRING "Preprocessor flags for the programs (CPPFLAGS at the first configure)")

add_library(suite_hardening INTERFACE)

if(MSVC)
  target_compile_options(suite_hardening INTERFACE /sdl /guard:cf)
  target_link_options(suite_hardening INTERFACE /guard:cf)
else()
  # -Werror: a compiler that only warns about a flag (clang on a flag for
  # another processor) does not have it.
  set(CMAKE_REQUIRED_FLAGS -Werror)
  set(flags -fcf-protection)
  # wasi-libc has no canary (__stack_chk_guard): a WASI program that needs one
  # does not link, while the compiler's own check, on a program without
  # arrays, passes.
  if(NOT WASI)
    list(APPEND flags -fstack-protector-strong)
  endif()
  # Windows probes every large stack allocation itself (__chkstk), and
  # MinGW-w64's GCC 12 stops with an internal error on stack-clash probes in
  # a function that never returns.
  if(NOT WIN32)
    list(APPEND flags -fstack-clash-protection)
  endif()
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
    list(APPEND flags -mbranch-protection=standard)
  endif()
  foreach(flag IN LISTS flags)
    string(MAKE_C_IDENTIFIER "suite_has${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
      target_compile_options(suite_hardening INTERFACE ${flag})
    endif()
  endforeach()
  unset(CMAKE_REQUIRED_FLAGS)
  # On the link line too: where the C library lacks the canary's check
  # (MinGW-w64), the compiler driver then links libssp.
  if(suite_has_fstack_protector_strong)
    target_link_options(suite_hardening INTERFACE -fstack-protector-strong)
  endif()

  # A _FORTIFY_SOURCE in CPPFLAGS is the packager's choice and wins. -U first,
  # for compilers that define it already. wasi-libc has no checked calls.
  if(NOT WASI AND NOT SUITE_SANITIZE AND NOT SUITE_CPPFLAGS MATCHES "_FORTIFY_SOURCE")
    set(CMAKE_REQUIRED_FLAGS "-O2 -Werror -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2")
    check_cxx_source_compiles(
      "#include <cstring>
       int main(int argc, char**) { char to[8]; char from[8] = {};
         std::memcpy(to, from, static_cast<unsigned>(argc)); return to[0]; }"
      suite_has_fortify_source)
    unset(CMAKE_REQUIRED_FLAGS)
    if(suite_has_fortify_source)
      target_compile_options(
        suite_hardening
        INTERFACE "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
    endif()
  endif()
endif()

separate_arguments(suite_cppflags UNIX_COMMAND "${SUITE_CPPFLAGS}")
target_compile_options(suite_hardening INTERFACE ${suite_cppflags})

if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
  check_linker_flag(CXX "LINKER:-z,relro,-z,now" suite_has_relro_now)
  if(suite_has_relro_now)
    target_link_options(suite_hardening INTERFACE LINKER:-z,relro LINKER:-z,now)
  endif()
endif()
