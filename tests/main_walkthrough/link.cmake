target_link_libraries(test_main_walkthrough PRIVATE game world_compiler)
target_compile_definitions(test_main_walkthrough PRIVATE WORLD_SOURCE_DIR="${CMAKE_SOURCE_DIR}/content/world")
add_dependencies(test_main_walkthrough default_data)
# A walkthrough plays thousands of updates of the real game.
set(test_timeout 900)
