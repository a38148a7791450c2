# The modes in the Debian package, set here rather than left to the
# builder's umask. CPack runs this script twice:
# - before it makes the package (CPACK_PRE_BUILD_SCRIPTS): every folder of
#   the staged files becomes rwxr-xr-x (the install rules set the files'
#   modes, but a folder is made with the umask taken off);
# - after (CPACK_POST_BUILD_SCRIPTS): CPack's ar archive records the modes of
#   its three members (debian-binary, control.tar.gz, data.tar.gz) as they
#   are on disk, so each member header's mode field becomes 100644, as
#   dpkg-deb writes it. A member header is 60 bytes: name 16, time 12,
#   owner 6, group 6, mode 8, size 10, "`\n"; the members follow the 8-byte
#   "!<arch>\n" one after the other, each padded to an even length.
if(NOT CPACK_PACKAGE_FILES)
  file(GLOB_RECURSE folders LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
  foreach(folder IN LISTS folders)
    if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
      file(CHMOD "${folder}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                         WORLD_READ WORLD_EXECUTE)
    endif()
  endforeach()
  return()
endif()

find_program(DD dd REQUIRED)
set(mode_file "${CPACK_TOPLEVEL_DIRECTORY}/ar-member-mode")
file(WRITE "${mode_file}" "100644  ")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "[.]deb$")
    continue()
  endif()
  file(SIZE "${package}" package_size)
  set(header 8)
  while(header LESS package_size)
    math(EXPR size_field "${header} + 48")
    file(READ "${package}" member_size OFFSET ${size_field} LIMIT 10)
    string(STRIP "${member_size}" member_size)
    if(NOT member_size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "deb_modes: ${package}: no ar member header at byte ${header}")
    endif()
    math(EXPR mode_field "${header} + 40")
    execute_process(COMMAND "${DD}" "of=${package}" bs=1 seek=${mode_field} conv=notrunc status=none
                    INPUT_FILE "${mode_file}" COMMAND_ERROR_IS_FATAL ANY)
    math(EXPR header "${header} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
endforeach()
file(REMOVE "${mode_file}")
