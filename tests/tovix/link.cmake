target_link_libraries(test_tovix PRIVATE game)
