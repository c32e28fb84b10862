target_link_libraries(test_game PRIVATE game)
