# The data tests read the generated data set and run its generators.
add_dependencies(test_data default_data)
target_compile_definitions(test_data PRIVATE
  DATA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" DATA_BINARY_DIR="${CMAKE_BINARY_DIR}")
