target_link_libraries(bench_view PRIVATE game)
target_compile_definitions(bench_view PRIVATE
  TAVRENK_DATA_DIR="${CMAKE_BINARY_DIR}/intermediate/data/korvanthine")
add_dependencies(bench_view shaders default_data)
