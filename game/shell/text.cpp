/*
 * Draws text one character at a time as small textures. The string functions walk the text and
 * hand each character to the matching character function, which builds a key from character, font,
 * style and colours and looks it up in a shared cache; a missing glyph is rendered on the spot.
 * The formatted variants print into a local buffer first and then take the same path.
 * init_bgfx_text belongs before the first draw, because a cached glyph keeps its look even if the
 * font table changes later.
 */
#include "game/shell/text.hpp"

#include "game/shell/graphics.hpp"
#include "util/fs/data_path.hpp"
#include "util/multi_array.hpp"

#include <boost/unordered_map.hpp>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace tavrenk::korvanthine {

namespace {

boost::unordered_map<char_key, bgfxu::handle<bgfx::TextureHandle>> char_cache;

template <std::size_t N>
bgfxu::handle<bgfx::TextureHandle> make_texture(std::array<unsigned int, N> const& pixels) {
    int constexpr side = N == 64 ? 8 : 16;
    multi_array<unsigned int, 2> image(box<int, 2>{{{0, 0}}, {{side, side}}});
    std::copy(pixels.begin(), pixels.end(), image.data());
    return bgfxu::load_texture(image);
}

template <class Render>
bgfxu::handle<bgfx::TextureHandle> const& glyph_texture(char_key const& key, Render const& render) {
    bgfxu::handle<bgfx::TextureHandle>& texture = char_cache[key];
    // operator[] inserts an empty handle for a new key, and the validity test then triggers the
    // one rendering. References into this map survive rehashing, so the result stays usable until
    // the cache is cleared.
    if (!bgfx::isValid(texture.get())) texture = make_texture(render());
    return texture;
}

// The step serves as both character width and line height. With x = 0, y = 0 and step 8, "ab"
// followed by a line break and "c" draws a at (0, 0), b at (8, 0) and c at (0, 8).
template <class Draw> void walk_string(int x, int y, int step, char const* text, Draw const& draw) {
    int cx = x;
    for (; *text; ++text) {
        if (*text == '\n') {
            cx = x;
            y += step;
            continue;
        }
        draw(cx, y, static_cast<unsigned char>(*text));
        cx += step;
    }
}

} // namespace

void init_bgfx_text() {
    std::string const font = fs::read("default.fnt");
    // A shorter file leaves the rest of the table as it was; a longer one is cut to the table's
    // 2048 bytes.
    std::memcpy(font_table.data(), font.data(), std::min(font.size(), font_table.size()));
}

void deinit_bgfx_text() {
    char_cache.clear();
}

void draw_char(int x, int y, unsigned short fg, unsigned short bg, int font, int ch) {
    char_key const key{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(font), fg, bg};
    graphics::render_bitmap(glyph_texture(key, [&] { return plain_glyph(font, ch, fg, bg); }),
                            graphics::area(x, y, x + 8, y + 8));
}

void draw_nifty_char(int x, int y, unsigned short fg, unsigned short bg, int font, int ch) {
    char_key const key{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(font | 0x80), fg, bg};
    graphics::render_bitmap(glyph_texture(key, [&] { return nifty_glyph(font, ch, fg, bg); }),
                            graphics::area(x, y, x + 16, y + 16));
}

void draw_string(int x, int y, unsigned short fg, unsigned short bg, int font, char const* text) {
    walk_string(x, y, 8, text, [&](int cx, int cy, int ch) { draw_char(cx, cy, fg, bg, font, ch); });
}

void draw_nifty_string(int x, int y, unsigned short fg, unsigned short bg, int font, char const* text) {
    walk_string(x, y, 16, text, [&](int cx, int cy, int ch) { draw_nifty_char(cx, cy, fg, bg, font, ch); });
}

namespace {

// Formats into the fixed 256-byte buffer the text helpers use; longer text is cut.
std::array<char, 256> format_line(char const* format, va_list args) {
    std::array<char, 256> buffer;
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return buffer;
}

} // namespace

void draw_stringf(int x, int y, unsigned short fg, unsigned short bg, int font, char const* format, ...) {
    va_list args;
    va_start(args, format);
    auto const line = format_line(format, args);
    va_end(args);
    draw_string(x, y, fg, bg, font, line.data());
}

void draw_nifty_stringf(int x, int y, unsigned short fg, unsigned short bg, int font, char const* format,
                        ...) {
    va_list args;
    va_start(args, format);
    auto const line = format_line(format, args);
    va_end(args);
    draw_nifty_string(x, y, fg, bg, font, line.data());
}

} // namespace tavrenk::korvanthine
