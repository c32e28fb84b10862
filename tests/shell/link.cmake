target_link_libraries(test_shell PRIVATE game)
