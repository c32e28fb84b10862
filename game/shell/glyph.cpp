/*
 * Turns the characters of an 8 by 8 bitmap font into blocks of 32-bit pixels: plain_glyph at their
 * own size in two colours, nifty_glyph at double size with a raised look. Both take their bits
 * from font_table through glyph_row and their colours from color_16_to_32, which widens 5-bit
 * channels. hash_value mixes a character with its font and colours.
 */
#include "game/shell/text.hpp"

namespace tavrenk::korvanthine {

std::array<unsigned char, font_bytes> font_table{};

unsigned int color_16_to_32(unsigned short colour) {
    // 0x8000 is kept apart from black: it gives the value that nifty_glyph writes where there is
    // no ink, while other colours leave the top byte 0.
    if (colour == 0x8000) return 0xFF000000u;
    unsigned const red = (colour >> 10) & 31, green = (colour >> 5) & 31, blue = colour & 31;
    return red << 19 | green << 11 | blue << 3;
}

std::size_t hash_value(char_key const& key) {
    std::uint32_t h = key.character;
    for (std::uint32_t value :
         {std::uint32_t(key.font), std::uint32_t(key.foreground), std::uint32_t(key.background)})
        h ^= value + 0x9E3779B9u + (h << 6) + (h >> 2);
    return h;
}

namespace {

// Only font 0 has data; other numbers draw blank glyphs.
unsigned char glyph_row(int font, int ch, int row) {
    if (font != 0) return 0;
    return font_table[static_cast<std::size_t>(static_cast<unsigned char>(ch)) * 8 +
                      static_cast<std::size_t>(row)];
}

unsigned short mid_color(unsigned short fg, unsigned short bg) {
    unsigned short mid = 0;
    for (int shift : {0, 5, 10})
        mid |= static_cast<unsigned short>(((((fg >> shift) & 31) + ((bg >> shift) & 31)) / 2) << shift);
    return mid;
}

} // namespace

std::array<unsigned int, 64> plain_glyph(int font, int ch, unsigned short fg, unsigned short bg) {
    unsigned const ink = color_16_to_32(fg), paper = color_16_to_32(bg);
    std::array<unsigned int, 64> pixels;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            pixels[r * 8 + c] = (glyph_row(font, ch, r) >> c) & 1 ? ink : paper;
    return pixels;
}

std::array<unsigned int, 256> nifty_glyph(int font, int ch, unsigned short fg, unsigned short bg) {
    auto inked = [&](int h, int i) -> int {
        if (h < 0 || h > 15 || i < 0 || i > 15) return 0;
        return (glyph_row(font, ch, h / 2) >> (i / 2)) & 1;
    };
    unsigned const shades[5] = {color_16_to_32(fg), color_16_to_32(fg), color_16_to_32(mid_color(fg, bg)),
                                color_16_to_32(bg), color_16_to_32(bg)};
    std::array<unsigned int, 256> pixels;
    for (int h = 0; h < 16; ++h)
        for (int i = 0; i < 16; ++i) {
            if (!inked(h, i)) {
                pixels[h * 16 + i] = 0xFF000000u;
                continue;
            }
            // Light falls from the upper left. An inked pixel at an upper left corner gets 0, the
            // full foreground; one at a lower right corner gets 4, the background; one with ink on
            // all sides gets 2, the mix.
            int const j = 2 + inked(h, i - 1) - inked(h, i + 1) + inked(h - 1, i) - inked(h + 1, i);
            pixels[h * 16 + i] = shades[j];
        }
    return pixels;
}

} // namespace tavrenk::korvanthine
