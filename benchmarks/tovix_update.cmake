target_link_libraries(bench_tovix_update PRIVATE game)
target_compile_definitions(bench_tovix_update PRIVATE
  TAVRENK_DATA_DIR="${CMAKE_BINARY_DIR}/intermediate/data/korvanthine")
add_dependencies(bench_tovix_update default_data)
