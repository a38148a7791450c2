# suite_floating_point: IEEE double arithmetic, every operation rounded to a
# double, on every processor, so that the programs write the same digits
# everywhere. 32-bit x86 computes in the x87 unit's 80-bit registers by
# default (FLT_EVAL_METHOD 2): its programs compute with SSE2 instead
# (-msse2 -mfpmath=sse), which needs a Pentium 4, an Athlon 64 or a later
# processor. The configure stops where the arithmetic is still not IEEE
# double.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)

add_library(suite_floating_point INTERFACE)

check_cxx_source_compiles(
  "#if !defined(__i386__)
   #error not 32-bit x86
   #endif
   int main() { return 0; }"
  suite_targets_x86_32)
set(suite_floating_point_flags)
if(suite_targets_x86_32 AND NOT MSVC)
  # Together: -mfpmath=sse alone warns that SSE is off.
  set(suite_floating_point_flags -msse2 -mfpmath=sse)
  set(CMAKE_REQUIRED_FLAGS "-Werror -msse2")
  check_cxx_compiler_flag(-mfpmath=sse suite_has_sse2_math)
  unset(CMAKE_REQUIRED_FLAGS)
  if(NOT suite_has_sse2_math)
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} lacks -msse2 -mfpmath=sse: a 32-bit x86 build computes with SSE2")
  endif()
  target_compile_options(suite_floating_point INTERFACE ${suite_floating_point_flags})
endif()

list(JOIN suite_floating_point_flags " " CMAKE_REQUIRED_FLAGS)
check_cxx_source_compiles(
  "#include <cfloat>
   #if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0
   #error arithmetic with excess precision
   #endif
   int main() { return 0; }"
  suite_has_double_arithmetic)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT suite_has_double_arithmetic)
  message(FATAL_ERROR "${CMAKE_CXX_COMPILER} ${suite_floating_point_flags} computes with excess "
                      "precision (FLT_EVAL_METHOD is not 0): the programs need IEEE double arithmetic")
endif()
if(suite_floating_point_flags)
  message(STATUS "32-bit x86: the programs compute with SSE2 (${suite_floating_point_flags})")
endif()
