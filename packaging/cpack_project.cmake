# Read by cpack for each package it makes. The source package is made by the
# source_tarball target (source_tarball.sh), not by CPack's source generator.
if(CPACK_INSTALLED_DIRECTORIES)
  message(FATAL_ERROR "the source tarball is made by `cmake --build <dir> --target source_tarball`")
endif()
