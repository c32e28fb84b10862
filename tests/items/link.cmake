target_link_libraries(test_items PRIVATE game)
