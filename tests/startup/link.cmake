target_include_directories(test_startup PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
