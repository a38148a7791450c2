# Puts a manual page together before scdoc reads it: the page source, with
# each line "; include <part>" (a comment to scdoc) replaced by the shared
# section man/<part>.scd. An include of a part that does not exist is an error.
#   cmake -D PAGE=<name>.1.scd -D OUTPUT=<file> -P man/assemble.cmake
file(READ "${PAGE}" page)
file(GLOB parts "${CMAKE_CURRENT_LIST_DIR}/*.scd")
foreach(part_source IN LISTS parts)
  get_filename_component(part "${part_source}" NAME_WE)
  file(READ "${part_source}" text)
  string(REPLACE "; include ${part}\n" "${text}" page "${page}")
endforeach()
string(FIND "${page}" "\n; include " unknown)
if(NOT unknown EQUAL -1)
  message(FATAL_ERROR "${PAGE}: an include names no file in ${CMAKE_CURRENT_LIST_DIR}")
endif()
file(WRITE "${OUTPUT}" "${page}")
