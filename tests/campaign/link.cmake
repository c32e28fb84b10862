target_link_libraries(test_campaign PRIVATE game)
target_compile_definitions(test_campaign PRIVATE TAVRENK_CAMPAIGN_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}/campaign")
