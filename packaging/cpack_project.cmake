# Read by cpack for each package it makes. The source package is made by the
# source_tarball target (source_tarball.sh), not by CPack's source generator.
if(CPACK_INSTALLED_DIRECTORIES)
  message(FATAL_ERROR "the source tarball is made by `cmake --build <dir> --target source_tarball`")
endif()

# The package's Depends come from dpkg-shlibdeps; without it CPack would make
# a package that depends on nothing, and say nothing.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
  find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(NOT DPKG_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps not found (Debian: dpkg-dev): the package's Depends cannot be written")
  endif()
endif()
