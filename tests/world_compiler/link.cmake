target_link_libraries(test_world_compiler PRIVATE world_compiler)
target_compile_definitions(test_world_compiler PRIVATE
  WORLD_SOURCE_DIR="${CMAKE_SOURCE_DIR}/content/world" WORLD_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}/world_compiler")
# The data-set test reads the levels the build wrote.
add_dependencies(test_world_compiler default_data)
target_compile_definitions(test_world_compiler PRIVATE
  WORLD_DATA_DIR="${CMAKE_BINARY_DIR}/intermediate/data/korvanthine")
# The validator plays the progression script through, which takes minutes under the sanitizers.
set(test_timeout 900)
