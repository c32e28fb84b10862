target_link_libraries(bench_gfx PRIVATE gfx)
target_compile_definitions(bench_gfx PRIVATE
  TAVRENK_SHADER_DIR="${CMAKE_BINARY_DIR}/intermediate/data/korvanthine/shader_bin")
add_dependencies(bench_gfx shaders)
