target_link_libraries(bench_world PRIVATE game)
