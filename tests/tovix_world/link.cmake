# The validator reads the compiled maps of the data set and runs the map compiler on fixtures.
target_link_libraries(test_tovix_world PRIVATE game)
add_dependencies(test_tovix_world default_data tovix_mapc)
target_compile_definitions(test_tovix_world PRIVATE TOVIX_MAPC="$<TARGET_FILE:tovix_mapc>")
