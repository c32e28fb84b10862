target_link_libraries(test_gfx PRIVATE gfx ${CMAKE_DL_LIBS})
# The pixel tests load the installed shader files.
add_dependencies(test_gfx shaders)
