target_link_libraries(test_world PRIVATE game)
target_compile_definitions(test_world PRIVATE TAVRENK_WORLD_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}/world")
