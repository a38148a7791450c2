# `cmake --build <dir> --target uninstall` removes what the last
# `cmake --install <dir>` put in place, with the same DESTDIR: the files it
# lists in install_manifest.txt, and the folders it made. No file lists those
# folders, so the install notes them first (install_folders.cmake): each
# folder on the way to one of the destinations below that does not exist yet.
# A new install destination belongs in this list.
set(suite_install_folders ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DOCDIR})
set(suite_install_manifest ${PROJECT_BINARY_DIR}/install_manifest.txt)
set(suite_install_folders_file ${PROJECT_BINARY_DIR}/install_folders.txt)

# This comes before every other install rule, so it runs first.
install(CODE "set(suite_install_folders \"${suite_install_folders}\")
set(suite_install_folders_file \"${suite_install_folders_file}\")
include(\"${CMAKE_CURRENT_LIST_DIR}/install_folders.cmake\")")

configure_file(${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake.in ${PROJECT_BINARY_DIR}/uninstall.cmake @ONLY)
add_custom_target(
  uninstall
  COMMAND ${CMAKE_COMMAND} -P ${PROJECT_BINARY_DIR}/uninstall.cmake
  COMMENT "Uninstalling what install_manifest.txt lists"
  VERBATIM)
