target_link_libraries(test_tovix PRIVATE game)
add_dependencies(test_tovix default_data)
target_compile_definitions(test_tovix PRIVATE TAVRENK_TOVIX_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tovix")
