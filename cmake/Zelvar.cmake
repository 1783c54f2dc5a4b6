# zelvar_library(NAME SOURCES... LINKS ...): a shared platform layer.
function(zelvar_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${ZELVAR_INCLUDE_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# zelvar_test(NAME SOURCES... LINKS ...): a GoogleTest executable under ctest.
# Tests run under the offscreen Qt platform and never need a display.
function(zelvar_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${ZELVAR_INCLUDE_ROOT})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZELVAR_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZELVAR_BINARY_DIR=${CMAKE_BINARY_DIR}"
    TIMEOUT 600)
endfunction()

# zelvar_bench(NAME SOURCES... LINKS ...): a Google Benchmark executable.
function(zelvar_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${ZELVAR_INCLUDE_ROOT})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
endfunction()
