# Fresh databases on either backend, for tests and benchmarks (no GoogleTest).
# Included by tests/support and, when the tests are not built, by bench/.
add_library(zelvar_test_database STATIC ${CMAKE_SOURCE_DIR}/tests/support/TestDatabase.cpp)
target_include_directories(zelvar_test_database PUBLIC ${ZELVAR_INCLUDE_ROOT})
target_link_libraries(zelvar_test_database PUBLIC znmresce_server Qt6::Sql)
