target_link_libraries(test_tovix_walkthrough PRIVATE game)
add_dependencies(test_tovix_walkthrough default_data)
# The walkthrough plays the whole campaign, tens of thousands of updates of the real game.
set(test_timeout 900)
