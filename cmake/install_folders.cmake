# Run at the start of an install (see uninstall.cmake): notes in
# ${suite_install_folders_file} the folders this install is about to make,
# without DESTDIR, as install_manifest.txt lists the files. The first line is
# where the install goes; a new install to the same place keeps the folders
# that an earlier one made and that are still there.
set(destination "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
set(made)
if(EXISTS "${suite_install_folders_file}")
  file(STRINGS "${suite_install_folders_file}" lines)
  list(POP_FRONT lines earlier_destination)
  if(earlier_destination STREQUAL destination)
    foreach(folder IN LISTS lines)
      if(IS_DIRECTORY "$ENV{DESTDIR}${folder}")
        list(APPEND made "${folder}")
      endif()
    endforeach()
  endif()
endif()

foreach(folder IN LISTS suite_install_folders)
  if(NOT IS_ABSOLUTE "${folder}")
    set(folder "${CMAKE_INSTALL_PREFIX}/${folder}")
  endif()
  while(NOT IS_DIRECTORY "$ENV{DESTDIR}${folder}")
    list(APPEND made "${folder}")
    get_filename_component(parent "${folder}" DIRECTORY)
    if(parent STREQUAL folder)
      break()
    endif()
    set(folder "${parent}")
  endwhile()
endforeach()

list(REMOVE_DUPLICATES made)
list(PREPEND made "${destination}")
list(JOIN made "\n" content)
file(WRITE "${suite_install_folders_file}" "${content}\n")
