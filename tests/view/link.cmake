target_link_libraries(test_view PRIVATE game ${CMAKE_DL_LIBS})
# The pixel tests load the installed shader files and the generated pictures.
add_dependencies(test_view shaders default_data)

# The view sheet for people to look at: every level style, every creature at three distances and
# rows of items, missiles, explosions and objects, drawn through OpenGL. Build the target view_sheet, then open <build>/view_sheet.png.
find_program(MONTAGE montage)
set(VIEW_SHOTS ${CMAKE_BINARY_DIR}/view_shots)
add_custom_target(view_sheet
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VIEW_SHOTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VIEW_SHOTS}
  COMMAND ${CMAKE_COMMAND} -E env TAVRENK_VIEW_SHOTS=${VIEW_SHOTS} $<TARGET_FILE:test_view> --gtest_filter=view_sheet.*
  COMMAND ${MONTAGE} -label "%t" -font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf -pointsize 14 -background gray20 -fill white ${VIEW_SHOTS}/*.ppm
    -tile 6x -geometry 320x240+3+3 -depth 8 ${CMAKE_BINARY_DIR}/view_sheet.png
  DEPENDS test_view
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  BYPRODUCTS ${CMAKE_BINARY_DIR}/view_sheet.png
  VERBATIM)
