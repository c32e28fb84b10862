#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tavrenk::korvanthine {

// 8x8 glyphs of one font, drawn plain (8x8) or "nifty" (doubled to 16x16 and shaded). Each
// combination of glyph, style and colours is rendered once and kept for the rest of the run.

void init_bgfx_text();
void deinit_bgfx_text();

void draw_char(int x, int y, unsigned short fg, unsigned short bg, int font, int ch);
void draw_nifty_char(int x, int y, unsigned short fg, unsigned short bg, int font, int ch);
void draw_string(int x, int y, unsigned short fg, unsigned short bg, int font, char const* text);
void draw_nifty_string(int x, int y, unsigned short fg, unsigned short bg, int font, char const* text);
// Formatted text longer than 255 bytes is cut.
void draw_stringf(int x, int y, unsigned short fg, unsigned short bg, int font, char const* format, ...)
    __attribute__((format(printf, 6, 7)));
void draw_nifty_stringf(int x, int y, unsigned short fg, unsigned short bg, int font, char const* format, ...)
    __attribute__((format(printf, 6, 7)));

// A 16-bit colour (0x8000: none) as an engine pixel 0xTTRRGGBB.
unsigned int color_16_to_32(unsigned short colour);

inline constexpr std::size_t font_bytes = 2048;
extern std::array<unsigned char, font_bytes> font_table;

struct char_key {
    std::uint8_t character;
    std::uint8_t font; // 0x80 marks the nifty style
    std::uint16_t foreground;
    std::uint16_t background;

    bool operator==(char_key const&) const = default;
};

std::size_t hash_value(char_key const& key);

// Glyph images as engine pixels, row by row.
std::array<unsigned int, 64> plain_glyph(int font, int ch, unsigned short fg, unsigned short bg);
std::array<unsigned int, 256> nifty_glyph(int font, int ch, unsigned short fg, unsigned short bg);

} // namespace tavrenk::korvanthine
