target_link_libraries(test_game PRIVATE game)
# The real-window test starts the game itself.
add_dependencies(test_game korvanthine)
