/*
 * Owns the window and the bgfx resources, and draws the flat pictures, bars and panels of the
 * game. Drawing calls take logical screen pixels, which clip_x and clip_y turn into clip space
 * with the scale and bounds that adapt_to_window_size stores, so those must be current before
 * anything is drawn. Each quad is a unit square stretched by a model matrix and submitted between
 * start_drawing and finish_drawing. init loads the programs, buffers and textures while a helper
 * thread decodes the picture bank; deinit releases them and closes the window last.
 */
#include "game/shell/graphics.hpp"

#include "core/log.hpp"
#include "game/shell/settings.hpp"
#include "game/shell/text.hpp"
#include "util/bin_istream.hpp"
#include "util/fs/data_path.hpp"
#include "util/image.hpp"
#include "util/t5p.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <future>
#include <sstream>
#include <vector>

namespace tavrenk::korvanthine {

namespace graphics {

bgfxu::window window;
vector<int, 2> full_window_dim;
int screen_scaling_factor = 2;
// The window's rectangle measured from the logical screen's top left corner, here in window pixels
// and in scaled_window_bounds in logical pixels.
box<int, 2> full_window_bounds;
box<int, 2> scaled_window_bounds;

bgfxu::handle<bgfx::ProgramHandle> bitmap_program, color_program, panel3d_program;
bgfxu::handle<bgfx::UniformHandle> u_sampler, u_color, u_fog_color, u_fog_range;
bgfx::VertexLayout bitmap_vertex_layout, panel3d_vertex_layout, color_vertex_layout;
bgfxu::handle<bgfx::IndexBufferHandle> quad_indices;
bgfxu::handle<bgfx::VertexBufferHandle> bitmap_vertices, panel3d_vertices, color_vertices;

std::array<bgfxu::handle<bgfx::TextureHandle>, num_bitmaps> textures;
std::array<vector<int, 2>, num_bitmaps> texture_dimensions;
std::array<std::uint16_t, num_tovix_pictures> tovix_mapping{};
bgfxu::handle<bgfx::TextureHandle> preview_texture;
std::string preview_loaded;
unsigned exposures = 0;

namespace {

// Two triangles over the corners (0, 1), (1, 1), (1, 0) and (0, 0). The three vertex arrays below
// list their corners in this same order, which lets one index buffer serve them all.
constexpr std::uint16_t quad_index_data[] = {0, 1, 2, 0, 2, 3};
constexpr float bitmap_vertex_data[] = {0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0};
constexpr float panel3d_vertex_data[] = {0, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0};
constexpr float color_vertex_data[] = {0, 1, 1, 1, 1, 0, 0, 0};

constexpr int default_width = 1280;
constexpr int default_height = 960;

// The argument must be an array: passed by reference it keeps its type, so sizeof covers all its
// elements, while a pointer would yield only its own size.
template <class Data> bgfx::Memory const* copy_of(Data const& data) {
    return bgfx::copy(data, sizeof(data));
}

// Writes a model matrix that maps unit-quad corner (u, v) to origin + u * ex + v * ey in clip space.
void submit_transform(float ox, float oy, float exx, float exy, float eyx, float eyy) {
    float const model[16] = {exx, exy, 0, 0, eyx, eyy, 0, 0, 0, 0, 1, 0, ox, oy, 0, 1};
    bgfx::setTransform(model);
}

// The window's left edge maps to -1 and its right edge to 1. With scale 2, a 1600 pixel wide
// window and a left bound of -160, x = 320 becomes (640 + 160) * 2 / 1600 - 1 = 0, the centre.
float clip_x(float x) {
    return (x * static_cast<float>(screen_scaling_factor) - static_cast<float>(full_window_bounds.min[0])) *
               2 / static_cast<float>(full_window_dim[0]) -
           1;
}

// Flipped against clip_x because logical y grows downwards and clip space y upwards.
float clip_y(float y) {
    return 1 -
           (y * static_cast<float>(screen_scaling_factor) - static_cast<float>(full_window_bounds.min[1])) *
               2 / static_cast<float>(full_window_dim[1]);
}

bool valid_bitmap(int n) {
    return n >= 0 && n < num_bitmaps;
}

// The size is stored beside the image because init still needs it while the image itself is moved
// into the texture.
struct bank_picture {
    vector<int, 2> size;
    bgfxu::texture_image image;
};

// The bank decodes on a helper while the window and the renderer start; a file that cannot be read
// fails where the bank is wanted, as a damaged picture does.
std::future<std::vector<bank_picture>> decode_bank_meanwhile() {
    std::string bytes;
    try {
        bytes = fs::read("all_graphics");
    } catch (...) {
        std::promise<std::vector<bank_picture>> failed;
        failed.set_exception(std::current_exception());
        return failed.get_future();
    }
    // The helper owns the file's bytes, so nothing is shared with the caller. Pictures have to be
    // decoded in order, as each one starts in the stream where the one before it ended. A future
    // from std::async waits in its destructor, so an exception in init still lets the helper
    // finish first.
    return std::async(std::launch::async, [bytes = std::move(bytes)] {
        std::istringstream bank(bytes);
        bin_istream stream(bank, "all_graphics");
        std::vector<bank_picture> pictures;
        pictures.reserve(num_bitmaps);
        for (int n = 0; n < num_bitmaps; ++n) {
            multi_array<unsigned int, 2> const image = decode_t5p(stream);
            pictures.push_back({image.bounds().size(), bgfxu::texture_image(image)});
        }
        return pictures;
    });
}

// A static inside the function exists from its first use, so at_deinit works even when it is
// called during static initialisation.
std::vector<void (*)()>& deinit_releases() {
    static std::vector<void (*)()> releases;
    return releases;
}

} // namespace

// Picks the largest whole scale at which the logical screen fits and centres the screen in the
// window. For a 640 by 480 screen in a 1600 by 1000 window the scale is 2, the full bounds start
// at (-160, -20) and the scaled ones at (-80, -10). In a window smaller than the screen the scale
// stays 1, which avoids dividing by 0 and crops the edges evenly.
screen_layout compute_layout(int width, int height) {
    int const s = std::max(1, std::min(width / screen_width, height / screen_height));
    int const fx = screen_width / 2 * s - width / 2, fy = screen_height / 2 * s - height / 2;
    int const w = width / s, h = height / s;
    int const sx = screen_width / 2 - w / 2, sy = screen_height / 2 - h / 2;
    return {s, {{{fx, fy}}, {{fx + width, fy + height}}}, {{{sx, sy}}, {{sx + w, sy + h}}}};
}

SDL_Window* get_window() {
    return window.sdl_window;
}

void set_title(char const* title) {
    if (window.sdl_window) SDL_SetWindowTitle(window.sdl_window, title);
}

// Has to run after every change of the window's size: it refreshes the layout that all coordinates
// depend on and resizes bgfx's back buffer and view to match. Without a window it does nothing.
void adapt_to_window_size() {
    if (!window.sdl_window) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(window.sdl_window, &width, &height);
    full_window_dim = {{width, height}};
    screen_layout const layout = compute_layout(width, height);
    screen_scaling_factor = layout.scale;
    full_window_bounds = layout.full_bounds;
    scaled_window_bounds = layout.scaled_bounds;
    bgfx::reset(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), BGFX_RESET_NONE);
    bgfx::setViewRect(0, 0, 0, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height));
    ++exposures;
}

// The old setting decides the direction and is stored inverted even when there is no window, so
// that the next init opens in the chosen mode. Leaving full screen also restores the default size.
void toggle_full_screen() {
    bool const was_full = Config::get_full_screen_setting();
    if (window.sdl_window) {
        SDL_SetWindowFullscreen(window.sdl_window, was_full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        if (was_full) SDL_SetWindowSize(window.sdl_window, default_width, default_height);
    }
    Config::set_full_screen_setting(!was_full);
    adapt_to_window_size();
}

void init() {
    std::future<std::vector<bank_picture>> bank = decode_bank_meanwhile();
    screen_scaling_factor = 2;
    std::uint32_t const flags = Config::get_full_screen_setting()
                                    ? SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE
                                    : SDL_WINDOW_RESIZABLE;
    bgfxu::recreate_window(window, default_width, default_height, flags, "<title>", true);
    SDL_SetWindowMinimumSize(window.sdl_window, screen_width, screen_height);
    // Must precede the first drawing, since clip_x and clip_y divide by the window dimensions
    // stored here.
    adapt_to_window_size();
    bgfx::setViewClear(0, BGFX_CLEAR_COLOR | BGFX_CLEAR_DEPTH, 0, 1.0f, 0);
    SDL_PumpEvents();
    set_window_title();

    log_info("Loading shader programs...");
    fs::path const data = fs::get_data_path();
    bitmap_program = bgfxu::load_program(data, "bitmap", "bitmap");
    color_program = bgfxu::load_program(data, "color", "color");
    panel3d_program = bgfxu::load_program(data, "panel3d", "panel3d");

    // bgfx binds uniforms by name, so these names must match the ones the shaders declare.
    u_sampler = bgfxu::handle<bgfx::UniformHandle>(bgfx::createUniform("s_tex", bgfx::UniformType::Sampler));
    u_color = bgfxu::handle<bgfx::UniformHandle>(bgfx::createUniform("u_color", bgfx::UniformType::Vec4));
    u_fog_color =
        bgfxu::handle<bgfx::UniformHandle>(bgfx::createUniform("u_fog_color", bgfx::UniformType::Vec4));
    u_fog_range =
        bgfxu::handle<bgfx::UniformHandle>(bgfx::createUniform("u_fog_range", bgfx::UniformType::Vec4));

    // The attributes must follow the order and number of floats in the vertex arrays above: here
    // two for the position and two for the texture, 16 bytes a vertex.
    bitmap_vertex_layout.begin()
        .add(bgfx::Attrib::Position, 2, bgfx::AttribType::Float)
        .add(bgfx::Attrib::TexCoord0, 2, bgfx::AttribType::Float)
        .end();
    panel3d_vertex_layout.begin()
        .add(bgfx::Attrib::Position, 3, bgfx::AttribType::Float)
        .add(bgfx::Attrib::TexCoord0, 2, bgfx::AttribType::Float)
        .end();
    color_vertex_layout.begin().add(bgfx::Attrib::Position, 2, bgfx::AttribType::Float).end();
    quad_indices = bgfxu::handle<bgfx::IndexBufferHandle>(bgfx::createIndexBuffer(copy_of(quad_index_data)));
    bitmap_vertices = bgfxu::handle<bgfx::VertexBufferHandle>(
        bgfx::createVertexBuffer(copy_of(bitmap_vertex_data), bitmap_vertex_layout));
    panel3d_vertices = bgfxu::handle<bgfx::VertexBufferHandle>(
        bgfx::createVertexBuffer(copy_of(panel3d_vertex_data), panel3d_vertex_layout));
    color_vertices = bgfxu::handle<bgfx::VertexBufferHandle>(
        bgfx::createVertexBuffer(copy_of(color_vertex_data), color_vertex_layout));

    // The loading picture below contains text, so the text drawing is set up first.
    init_bgfx_text();

    // The loading picture is presented before bank.get(), which blocks until the helper is done.
    for (char const* pass : {"Calling start_drawing...", "Again..."}) {
        log_debug(pass);
        start_drawing();
        log_debug("Calling draw_intro...");
        draw_intro();
        log_debug("Calling finish_drawing...");
        finish_drawing();
    }

    log_info("Loading graphics...");
    log_debug("Loading bitmaps...");
    // An exception from reading or decoding the bank is rethrown here. The textures are then
    // created on this thread, because bgfx expects its calls from the thread that initialised it.
    std::vector<bank_picture> pictures = bank.get();
    bool const trace = std::getenv("TAVRENK_TRACE_BITMAPS") != nullptr;
    for (int n = 0; n < num_bitmaps; ++n) {
        texture_dimensions[n] = pictures[n].size;
        textures[n] = bgfxu::load_texture(std::move(pictures[n].image));
        if (trace) log_debug("Loaded bitmap %s of size %s", n, texture_dimensions[n]);
    }

    std::string const mapping = fs::read("tovix_mapping");
    for (std::size_t i = 0; i < tovix_mapping.size(); ++i) {
        auto byte = [&](std::size_t at) -> std::uint16_t {
            // The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over
            // its neighbour. Bytes past the end count as 0, so a short file maps the remaining
            // entries to bitmap 0.
            return at < mapping.size() ? static_cast<unsigned char>(mapping[at]) : 0;
        };
        // Entries are stored low byte first: the bytes 0x2C 0x01 give 300.
        tovix_mapping[i] = static_cast<std::uint16_t>(byte(2 * i) | byte(2 * i + 1) << 8);
    }
    log_info("Graphics initialization succeeded.");
}

// Registering the same function again has no effect. The list outlives deinit, so a release
// registered once also runs after a later init.
void at_deinit(void (*release)()) {
    auto& releases = deinit_releases();
    if (std::find(releases.begin(), releases.end(), release) == releases.end()) releases.push_back(release);
}

// Registered releases run first, while the text drawing, the textures and the window still exist.
// The remaining handles go before the window, which is moved into a local so that it closes at the
// end of this function and not at program exit. Clearing the preview's name makes show_preview
// load its picture again after a new init.
void deinit() {
    for (auto* release : deinit_releases())
        release();
    deinit_bgfx_text();
    for (auto& texture : textures)
        texture = {};
    preview_texture = {};
    preview_loaded.clear();
    for (auto* uniform : {&u_sampler, &u_color, &u_fog_color, &u_fog_range})
        *uniform = {};
    for (auto* program : {&bitmap_program, &color_program, &panel3d_program})
        *program = {};
    quad_indices = {};
    for (auto* vertices : {&bitmap_vertices, &color_vertices, &panel3d_vertices})
        *vertices = {};
    bgfxu::window closing = std::move(window);
}

// Sequential mode keeps the order of submission, so later drawings cover earlier ones. The touch
// makes bgfx clear the view even when nothing is drawn in the frame.
void start_drawing() {
    bgfx::setViewMode(0, bgfx::ViewMode::Sequential);
    bgfx::touch(0);
}

void finish_drawing() {
    bgfx::frame();
}

void set_transform(box<float, 2> const& where) {
    float const x0 = where.min[0], y0 = where.min[1];
    float const x1 = where.max[0], y1 = where.max[1];
    float const s = static_cast<float>(screen_scaling_factor);
    // The height is negative because the quad's v grows down the screen while clip space y grows
    // up.
    submit_transform(clip_x(x0), clip_y(y0), (x1 - x0) * s * 2 / static_cast<float>(full_window_dim[0]), 0, 0,
                     -(y1 - y0) * s * 2 / static_cast<float>(full_window_dim[1]));
}

void set_transform(vector<float, 3> p, vector<float, 3>, vector<float, 3>) {
    float const model[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, p[0], p[1], p[2], 1};
    bgfx::setTransform(model);
}

// The caller sets the transform first, as it holds for the next submit only. Buffers, state and
// texture are dropped by the submit too, so they are bound again for each quad.
void submit_quad(bgfxu::handle<bgfx::TextureHandle> const& texture, std::array<float, 4> const& tint,
                 std::uint64_t state) {
    bgfx::setUniform(u_color.get(), tint.data());
    bgfx::setVertexBuffer(0, bitmap_vertices.get());
    bgfx::setIndexBuffer(quad_indices.get());
    bgfx::setState(state);
    bgfx::setTexture(0, u_sampler.get(), texture.get());
    bgfx::submit(0, bitmap_program.get());
}

void render_bitmap(bgfxu::handle<bgfx::TextureHandle> const& texture, box<float, 2> const& where) {
    set_transform(where);
    submit_quad(texture);
}

void render_bar(box<float, 2> const& where, unsigned short colour, float opacity) {
    if (opacity <= 0) return;
    // Each 5-bit channel is divided by 32, so full intensity 31 becomes 0.96875.
    float const value[4] = {static_cast<float>((colour >> 10) & 31) * 0.03125f,
                            static_cast<float>((colour >> 5) & 31) * 0.03125f,
                            static_cast<float>(colour & 31) * 0.03125f, opacity};
    bgfx::setUniform(u_color.get(), value);
    set_transform(where);
    bgfx::setVertexBuffer(0, color_vertices.get());
    bgfx::setIndexBuffer(quad_indices.get());
    // Blending is enabled only when the background has to show through; an opacity of 1 or more
    // overwrites it, and one of 0 or less has already returned.
    bgfx::setState(opacity < 1 ? BGFX_STATE_WRITE_RGB | BGFX_STATE_BLEND_ALPHA : BGFX_STATE_WRITE_RGB);
    bgfx::submit(0, color_program.get());
}

void render_panel(bgfxu::handle<bgfx::TextureHandle> const& texture, vector<float, 3> p, vector<float, 3> a,
                  vector<float, 3> b) {
    log_debug("Submitting bitmap program.");
    bgfx::setVertexBuffer(0, panel3d_vertices.get());
    bgfx::setIndexBuffer(quad_indices.get());
    set_transform(p, a, b);
    bgfx::setState(BGFX_STATE_WRITE_RGB);
    bgfx::setTexture(0, u_sampler.get(), texture.get());
    bgfx::submit(0, bitmap_program.get());
}

// Uses the visible bounds, not the logical screen's size, so in a larger window the colour also
// reaches the margins around the screen.
void fill_screen(unsigned short colour, float opacity) {
    box<int, 2> const& b = scaled_window_bounds;
    render_bar(area(b.min[0], b.min[1], b.max[0], b.max[1]), colour, opacity);
}

void draw_bar(int x, int y, int w, int h, unsigned short colour, float opacity) {
    render_bar(area(x, y, x + w, y + h), colour, opacity);
}

// The frame lies inside the w by h area: with x = 10 and w = 5 the right side is column 14. The
// sides overlap at the corners, which does not show because they are opaque.
void draw_rectangle(int x, int y, int w, int h, unsigned short colour) {
    draw_bar(x, y, w, 1, colour, 1);
    draw_bar(x, y + h - 1, w, 1, colour, 1);
    draw_bar(x, y, 1, h, colour, 1);
    draw_bar(x + w - 1, y, 1, h, colour, 1);
}

void draw_pixel(int x, int y, unsigned short colour) {
    draw_bar(x, y, 1, 1, colour, 1);
}

int get_bitmap_width(int n) {
    return valid_bitmap(n) ? texture_dimensions[n][0] : 0;
}
int get_bitmap_height(int n) {
    return valid_bitmap(n) ? texture_dimensions[n][1] : 0;
}

// An invalid number draws nothing, which draw_tovix_bitmap relies on when tovix_bitmap_id returns
// -1.
void draw_bitmap(int x, int y, int n) {
    if (!valid_bitmap(n)) return;
    render_bitmap(textures[n], area(x, y, x + get_bitmap_width(n), y + get_bitmap_height(n)));
}

// The position is the top left corner of the unrotated picture, and the turn is clockwise about
// its centre. At a quarter turn the cosine is 0 and the sine 1, so the picture's x axis points
// down the screen and its y axis to the left.
void draw_rotated_bitmap(int x, int y, int n, double angle) {
    if (!valid_bitmap(n)) return;
    int const w = get_bitmap_width(n), h = get_bitmap_height(n);
    float const s = static_cast<float>(screen_scaling_factor);
    float const xx = 2 * s * static_cast<float>(w) / static_cast<float>(full_window_dim[0]);
    float const yy = -2 * s * static_cast<float>(h) / static_cast<float>(full_window_dim[1]);
    float const c = static_cast<float>(std::cos(angle)), sn = static_cast<float>(std::sin(angle));
    // X = (xx, 0), Y = (0, yy); X' = c X + s Y, Y' = c Y - s X.
    float const exx = c * xx, exy = sn * yy;
    float const eyx = -sn * xx, eyy = c * yy;
    float const cx = clip_x(static_cast<float>(x + w / 2)), cy = clip_y(static_cast<float>(y + h / 2));
    // Going back half of each edge from the centre gives the corner where the quad starts, which
    // keeps the centre in place at any angle.
    submit_transform(cx - exx / 2 - eyx / 2, cy - exy / 2 - eyy / 2, exx, exy, eyx, eyy);
    submit_quad(textures[n]);
}

int tovix_bitmap_id(int n) {
    return n >= 0 && n < num_tovix_pictures ? tovix_mapping[n] : -1;
}

void draw_tovix_bitmap(int x, int y, int n) {
    draw_bitmap(x, y, tovix_bitmap_id(n));
}
int get_tovix_bitmap_width(int n) {
    return get_bitmap_width(tovix_bitmap_id(n));
}
int get_tovix_bitmap_height(int n) {
    return get_bitmap_height(tovix_bitmap_id(n));
}

// Uses only a bar and text, so it can be shown before the bitmaps are loaded.
void draw_intro() {
    draw_bar(0, 0, screen_width, screen_height, 0, 1);
    draw_nifty_string(144, 232, 0x7FFF, 0x4210, 0, "Loading Korvanthine...");
}

// Keeps one preview loaded, so showing the same name frame after frame reads the file once. For a
// new name the old texture is released first, and two are not held at once.
void show_preview(std::string const& name) {
    if (name != preview_loaded) {
        preview_texture = {};
        preview_texture =
            bgfxu::load_texture(decode_bitmap(fs::read("bitmaps/previews/" + name + ".bitmap")));
        preview_loaded = name;
    }
    render_bitmap(preview_texture, area(0, 0, screen_width, screen_height));
}

void draw_compass(double, int, int) {}

} // namespace graphics

void set_window_title() {
    graphics::set_title("Korvanthine v3.0");
    std::string const icon = fs::read("icon.bmp");
    // The stream reads straight from the string without copying it, so icon must stay alive until
    // the bitmap is loaded.
    SDL_RWops* stream = SDL_RWFromConstMem(icon.data(), static_cast<int>(icon.size()));
    if (!stream) return;
    // The 1 makes SDL close the stream, whether or not the load succeeds, so it is not freed here.
    SDL_Surface* surface = SDL_LoadBMP_RW(stream, 1);
    if (!surface) return;
    if (graphics::window.sdl_window) SDL_SetWindowIcon(graphics::window.sdl_window, surface);
    // SDL copies the pixels for the icon, so the surface can be freed at once.
    SDL_FreeSurface(surface);
}

} // namespace tavrenk::korvanthine
