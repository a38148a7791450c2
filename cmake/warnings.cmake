# The warning options of the suite, in the spelling of the compiler at hand:
# suite_warning_flags holds them for every target that wants them. Which of
# them are errors is left to CMAKE_COMPILE_WARNING_AS_ERROR (the presets turn
# it on), so a plain build with a newer compiler still goes through.
#
# MSVC (and clang-cl) gets its own options: it reads -Wall as /Wall, which
# also warns inside its own headers. /permissive- holds it to the standard, as
# -Wpedantic does for the others.
if(MSVC)
  set(suite_warning_flags /W4 /permissive-)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang|AppleClang)$")
  set(suite_warning_flags -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion)
else()
  set(suite_warning_flags)
  message(STATUS "No warning options known for ${CMAKE_CXX_COMPILER_ID}: building with its defaults")
endif()
