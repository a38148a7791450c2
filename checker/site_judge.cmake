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
# nlohmann takes std::filesystem where the C++ library has it, which
# libc++ for WASI lacks.
target_compile_definitions(site_judge PRIVATE _WASI_EMULATED_SIGNAL SUITE_VERSION="${PROJECT_VERSION}" JSON_HAS_FILESYSTEM=0
                                              JSON_HAS_EXPERIMENTAL_FILESYSTEM=0)
# nlohmann's JSON (Debian's nlohmann-json3-dev) is header-only and knows no
# system: its folder alone is taken from the build machine, never the rest of
# /usr/include.
find_path(
  nlohmann_include nlohmann/json.hpp
  PATHS /usr/include
  NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(json_only ${CMAKE_CURRENT_BINARY_DIR}/json_only)
file(MAKE_DIRECTORY ${json_only})
file(CREATE_LINK ${nlohmann_include}/nlohmann ${json_only}/nlohmann SYMBOLIC)
target_include_directories(site_judge SYSTEM PRIVATE ${json_only})
target_link_libraries(site_judge PRIVATE suite_cases suite_warnings suite_hardening wasi-emulated-signal)
set_target_properties(site_judge PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
