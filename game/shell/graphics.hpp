#pragma once

#include "util/bgfx.hpp"
#include "util/box.hpp"
#include "util/vector.hpp"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>

namespace tavrenk::korvanthine {

// Title and icon of the game window.
void set_window_title();

namespace graphics {

// All 2-D drawing happens on a logical 640x480 screen, scaled by a whole number and centred in the
// window; draws go to view 0 between start_drawing and finish_drawing.

inline constexpr int screen_width = 640;
inline constexpr int screen_height = 480;
inline constexpr int num_bitmaps = 887;
inline constexpr int num_tovix_pictures = 351;

extern bgfxu::window window;
extern vector<int, 2> full_window_dim;
extern int screen_scaling_factor;
extern box<int, 2> full_window_bounds;   // window pixels, measured from logical (0, 0)
extern box<int, 2> scaled_window_bounds; // the whole window in logical pixels

extern bgfxu::handle<bgfx::ProgramHandle> bitmap_program, color_program, panel3d_program;
extern bgfxu::handle<bgfx::UniformHandle> u_sampler, u_color, u_fog_color, u_fog_range;
extern bgfx::VertexLayout bitmap_vertex_layout, panel3d_vertex_layout, color_vertex_layout;
extern bgfxu::handle<bgfx::IndexBufferHandle> quad_indices;
extern bgfxu::handle<bgfx::VertexBufferHandle> bitmap_vertices, panel3d_vertices, color_vertices;

extern std::array<bgfxu::handle<bgfx::TextureHandle>, num_bitmaps> textures;
extern std::array<vector<int, 2>, num_bitmaps> texture_dimensions;
extern std::array<std::uint16_t, num_tovix_pictures> tovix_mapping;
extern bgfxu::handle<bgfx::TextureHandle> preview_texture;
extern std::string preview_loaded;
// Counts the times the window's content was lost or resized, so that a screen that draws only on
// change knows when to draw again.
extern unsigned exposures;

// Scale and bounds for a window of the given size; the scale is at least 1.
struct screen_layout {
    int scale;
    box<int, 2> full_bounds;
    box<int, 2> scaled_bounds;
};
screen_layout compute_layout(int width, int height);

// The box {x0, y0, x1, y1} in logical pixels.
inline box<float, 2> area(float x0, float y0, float x1, float y1) {
    return {{{x0, y0}}, {{x1, y1}}};
}

void init();
// Runs the release functions given to at_deinit, then frees the renderer's objects and the window.
void deinit();
// Renderer objects kept by higher floors (the 3-D view's cache) are freed by a function given here;
// one function is kept once.
void at_deinit(void (*release)());
void adapt_to_window_size();
void toggle_full_screen();
void set_title(char const* title);
SDL_Window* get_window();

void start_drawing();
void finish_drawing();

void set_transform(box<float, 2> const& where);
void set_transform(vector<float, 3> p, vector<float, 3>, vector<float, 3>);
// The bitmap program's unit quad under the transform set last: the texture multiplied by the tint
// (RGBA; white leaves it unchanged), drawn with the given render state.
inline constexpr std::array<float, 4> no_tint{1, 1, 1, 1};
void submit_quad(bgfxu::handle<bgfx::TextureHandle> const& texture,
                 std::array<float, 4> const& tint = no_tint, std::uint64_t state = BGFX_STATE_WRITE_RGB);
void render_bitmap(bgfxu::handle<bgfx::TextureHandle> const& texture, box<float, 2> const& where);
void render_bar(box<float, 2> const& where, unsigned short colour, float opacity);
void render_panel(bgfxu::handle<bgfx::TextureHandle> const& texture, vector<float, 3> p, vector<float, 3>,
                  vector<float, 3>);

void fill_screen(unsigned short colour, float opacity);
void draw_bar(int x, int y, int w, int h, unsigned short colour, float opacity);
void draw_rectangle(int x, int y, int w, int h, unsigned short colour);
void draw_pixel(int x, int y, unsigned short colour);
void draw_bitmap(int x, int y, int n);
void draw_rotated_bitmap(int x, int y, int n, double angle);
int get_bitmap_width(int n);
int get_bitmap_height(int n);
int tovix_bitmap_id(int n);
void draw_tovix_bitmap(int x, int y, int n);
int get_tovix_bitmap_width(int n);
int get_tovix_bitmap_height(int n);
void draw_intro();
void show_preview(std::string const& name);
void draw_compass(double, int, int);

} // namespace graphics
} // namespace tavrenk::korvanthine
