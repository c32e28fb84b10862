# What the game's own targets add: the game library, and the compiled levels and maps, which their
# seeds and their running game are made of.
target_link_libraries(${target} PRIVATE game)
add_dependencies(${target} world_files)
target_compile_definitions(${target} PRIVATE
  FUZZ_GAME_DATA="${CMAKE_BINARY_DIR}/intermediate/data/korvanthine")
