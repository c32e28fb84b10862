#include "game/shell/text.hpp"

#include <gtest/gtest.h>

using namespace tavrenk::korvanthine;

namespace {

constexpr unsigned transparent = 0xFF000000u;

class glyphs : public ::testing::Test {
protected:
    void SetUp() override { font_table.fill(0); }
    void TearDown() override { font_table.fill(0); }
};

} // namespace

TEST(colours, sixteen_to_thirty_two) {
    struct {
        unsigned short colour;
        unsigned expected;
    } const cases[] = {
        {0x8000, transparent}, {0x0000, 0x000000}, {0x7FFF, 0xF8F8F8}, {0x7C00, 0xF80000},
        {0x03E0, 0x00F800},    {0x001F, 0x0000F8}, {0x0421, 0x080808}, {0xFFFF, 0xF8F8F8},
    };
    for (auto const& c : cases)
        EXPECT_EQ(color_16_to_32(c.colour), c.expected) << std::hex << c.colour;
}

TEST_F(glyphs, plain_glyph_takes_bit_zero_as_leftmost_column) {
    font_table[200 * 8 + 3] = 0x81; // glyph 200, row 3: columns 0 and 7
    auto const pixels = plain_glyph(0, 200, 0x7FFF, 0x8000);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            bool const inked = r == 3 && (c == 0 || c == 7);
            EXPECT_EQ(pixels[r * 8 + c], inked ? 0xF8F8F8u : transparent) << r << "," << c;
        }
    // A transparent foreground cuts the glyph out of an opaque cell.
    auto const cut = plain_glyph(0, 200, 0x8000, 0);
    EXPECT_EQ(cut[3 * 8], transparent);
    EXPECT_EQ(cut[0], 0u);
    // Fonts other than 0 have no glyphs.
    EXPECT_EQ(plain_glyph(1, 200, 0x7FFF, 0)[3 * 8], 0u);
}

TEST_F(glyphs, nifty_glyph_shades_edges_of_an_isolated_pixel) {
    font_table['A' * 8 + 2] = 0x10; // one font pixel: row 2, column 4
    unsigned short const fg = 0x7FFF, bg = 0x4210;
    auto const pixels = nifty_glyph(0, 'A', fg, bg);
    auto at = [&](int h, int i) { return pixels[h * 16 + i]; };
    EXPECT_EQ(at(4, 8), color_16_to_32(fg));     // top left: j = 0
    EXPECT_EQ(at(4, 9), color_16_to_32(0x5EF7)); // top right: mid colour
    EXPECT_EQ(at(5, 8), color_16_to_32(0x5EF7)); // bottom left: mid colour
    EXPECT_EQ(at(5, 9), color_16_to_32(bg));     // bottom right: j = 4
    int inked = 0;
    for (unsigned p : pixels)
        inked += p != transparent;
    EXPECT_EQ(inked, 4);
}

TEST_F(glyphs, nifty_glyph_body_is_mid_colour_and_edges_clip_at_the_cell) {
    for (int r = 0; r < 8; ++r)
        font_table[0xFF * 8 + r] = 0xFF; // a full block
    auto const pixels = nifty_glyph(0, 0xFF, 0x7C00, 0x001F);
    unsigned const fg = color_16_to_32(0x7C00), bg = color_16_to_32(0x001F), mid = color_16_to_32(0x3C0F);
    EXPECT_EQ(pixels[0], fg);            // top-left corner: nothing above or left
    EXPECT_EQ(pixels[15 * 16 + 15], bg); // bottom-right corner
    EXPECT_EQ(pixels[0 * 16 + 15], mid); // top-right: light and dark edges cancel
    EXPECT_EQ(pixels[8 * 16 + 8], mid);  // inside
    EXPECT_EQ(pixels[8 * 16 + 0], fg);   // left edge: j = 1
    // A transparent background leaves the dark edges out.
    EXPECT_EQ(nifty_glyph(0, 0xFF, 0x7C00, 0x8000)[15 * 16 + 15], transparent);
}
