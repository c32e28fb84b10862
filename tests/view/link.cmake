target_link_libraries(test_view PRIVATE game)
