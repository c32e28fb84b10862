target_link_libraries(bench_saves PRIVATE game)
target_compile_definitions(bench_saves PRIVATE TAVRENK_DEFAULT_DATA="${CMAKE_BINARY_DIR}/intermediate/data/korvanthine")
