target_link_libraries(test_world_shots PRIVATE game world_compiler ${CMAKE_DL_LIBS})
# The shots load the installed shader files and the generated pictures.
add_dependencies(test_world_shots shaders default_data)
target_compile_definitions(test_world_shots PRIVATE WORLD_SOURCE_DIR="${CMAKE_SOURCE_DIR}/content/world")
