# The rules run on the compiled maps of the data set and on fixtures the map compiler makes.
target_link_libraries(test_tovix_world PRIVATE tovix_rules)
add_dependencies(test_tovix_world default_data tovix_mapc tovix_check)
target_compile_definitions(test_tovix_world PRIVATE TOVIX_MAPC="$<TARGET_FILE:tovix_mapc>"
  TOVIX_CHECK="$<TARGET_FILE:tovix_check>")
