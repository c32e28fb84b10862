target_link_libraries(test_view PRIVATE game ${CMAKE_DL_LIBS})
# The pixel tests load the installed shader files and the generated pictures.
add_dependencies(test_view shaders default_data)
