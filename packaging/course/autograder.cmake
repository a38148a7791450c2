# Makes autograder.zip (cmake -P, from the autograder target): the two
# scripts at the top of the archive, as Gradescope looks for them, beside the
# package of this version that the package workflow left in BINARY_DIR.
file(GLOB packages ${BINARY_DIR}/console-suite_${VERSION}-*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "autograder.zip needs the one Debian package console-suite_${VERSION}-*.deb in ${BINARY_DIR} "
                      "(found ${count}): `cmake --workflow --preset autograder` makes it first")
endif()
set(staging ${BINARY_DIR}/autograder)
file(REMOVE_RECURSE ${staging})
file(COPY ${SOURCE_DIR}/setup.sh ${SOURCE_DIR}/run_autograder DESTINATION ${staging})
file(COPY_FILE ${packages} ${staging}/console-suite.deb)
# The same bytes from two builds of a commit: every entry's time from
# SOURCE_DATE_EPOCH where it is set.
set(mtime)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(mtime --mtime=@$ENV{SOURCE_DATE_EPOCH})
endif()
file(REMOVE ${ZIP})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip ${mtime} setup.sh run_autograder console-suite.deb
  WORKING_DIRECTORY ${staging}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "autograder.zip could not be written")
endif()
message(STATUS "Gradescope's autograder: ${ZIP}")
