# The page's judge (site_judge.cpp): the tables, the judge, the report and the
# results of checker/, built for WASI in the build of the WebAssembly
# programs, into site_judge.wasm of that build's folder; the site copies it.
# The runner stays out: the page runs the cases itself. WASI has no signals;
# its emulation gives their numbers and names, which the judge's words use.
add_executable(
  site_judge
  ${CMAKE_CURRENT_LIST_DIR}/site_judge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/judge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/case_limits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/results.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_words.cpp)
target_include_directories(site_judge PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/runner)
target_compile_definitions(site_judge PRIVATE _WASI_EMULATED_SIGNAL)
target_link_libraries(site_judge PRIVATE suite_cases suite_warnings suite_hardening wasi-emulated-signal)
set_target_properties(site_judge PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
