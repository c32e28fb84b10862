/*
 * Exercises the image arrays, their t5p and bitmap encodings, the choice of codec by file
 * extension, and the blending and scaling of pixels. A pixel is 32 bits wide: the top byte is
 * transparency, 0 for opaque and 0xFF for fully transparent, above red, green and blue. Headers
 * are put together by hand in small helpers, so the expected bytes do not come from the encoders
 * under test. Damaged inputs are made from good encodings or from such headers.
 */
#include "util/image.hpp"

#include "core/exception.hpp"
#include "support/log_recorder.hpp"
#include "util/bin_istream.hpp"
#include "util/bin_ostream.hpp"
#include "util/t5p.hpp"

#include <boost/exception/get_error_info.hpp>
#include <gtest/gtest.h>

#include <sstream>

using namespace tavrenk;
using image = multi_array<unsigned int, 2>;

namespace tavrenk {
// Lives in the array's own namespace so that googletest finds it by argument-dependent lookup. The
// cast makes unsigned char elements print as numbers.
template <class T> void PrintTo(multi_array<T, 2> const& m, std::ostream* out) {
    *out << m.bounds().min << "-" << m.bounds().max << " {" << std::hex;
    for (auto v : m)
        *out << " " << unsigned(v);
    *out << " }";
}
} // namespace tavrenk

namespace {

// Pixels are listed row by row. std::copy checks no bounds, so there must not be more than w * h
// of them.
image make_image(int w, int h, std::initializer_list<unsigned int> pixels) {
    image m({{0, 0}, {w, h}});
    std::copy(pixels.begin(), pixels.end(), m.begin());
    return m;
}

std::string le32(std::uint32_t v) {
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// The literal has 15 characters; length 16 takes in its terminating NUL, which belongs to the
// magic. With three 32-bit fields the header is 28 bytes long.
std::string bitmap_header(std::uint32_t w, std::uint32_t h, std::uint32_t version = 0) {
    return std::string("Quintash bitmap", 16) + le32(version) + le32(w) + le32(h);
}

// Width and height are stored high byte first, unlike the pixels that follow. The explicit length
// 12 keeps the nine NULs; the whole header is 16 bytes.
std::string t5p_header(int w, int h) {
    return std::string("t5p\0\0\0\0\0\0\0\0\0", 12) + char(w >> 8) + char(w) + char(h >> 8) + char(h);
}

} // namespace

TEST(image, multi_array_layout_and_limits) {
    multi_array<unsigned char, 2> m({{-2, 3}, {3, 5}}, 7);
    EXPECT_EQ(m.size(), 10u);
    // An element lies at x + 5 * y + offset, here with offset -13: (-2, 3) gives 0 and (2, 4)
    // gives 9, the first and last of the ten.
    EXPECT_EQ(m.offset(), -(-2 + 5 * 3));
    m(-2, 3) = 1;
    m(2, 4) = 2;
    EXPECT_EQ(m.data()[0], 1);
    EXPECT_EQ(m.data()[9], 2);
    EXPECT_THROW(image({{0, 0}, {1 << 15, 1 << 14}}), std::length_error);
    EXPECT_THROW(image({{0, 0}, {-1, 5}}), std::length_error);
}

TEST(image, vector_prints_itself) {
    std::ostringstream out;
    out << vector<int, 2>{640, -480};
    EXPECT_EQ(out.str(), "(640, -480)");
}

TEST(image, t5p_pixel_values) {
    struct case_t {
        std::uint16_t stored;
        unsigned int pixel;
    };
    // Bit 15 means transparent and drops the colour. Otherwise each 5-bit channel is widened by
    // repeating its top three bits below it: 5 becomes 5 << 3 | 5 >> 2 = 0x29, and 31 becomes
    // 0xFF.
    case_t const cases[] = {
        {0x8000, 0xFF000000}, {0xFFFF, 0xFF000000}, {0x7FFF, 0xFFFFFF}, {0x0421, 0x080808},
        {0x7C00, 0xFF0000},   {0x03E0, 0x00FF00},   {0x001F, 0x0000FF}, {0x0005, 0x000029},
    };
    for (auto const& c : cases)
        EXPECT_EQ(t5p_to_pixel(c.stored), c.pixel) << std::hex << c.stored;
    // Every 5-bit value survives expansion and truncation back.
    for (std::uint16_t v = 0; v < 0x8000; ++v)
        ASSERT_EQ(pixel_to_t5p(t5p_to_pixel(v)), v);
    EXPECT_EQ(pixel_to_t5p(0x01FFFFFF), 0x8000) << "partly transparent becomes transparent";
}

TEST(image, t5p_round_trip_and_layout) {
    image const m = make_image(3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000, 0xFFFFFF, 0x080808});
    std::string const bytes = encode_t5p(m);
    // Pixel words are stored low byte first: red is 0x7C00, written as 00 7C.
    std::string const expected =
        t5p_header(3, 2) + std::string("\x00\x7C\xE0\x03\x1F\x00\x00\x80\xFF\x7F\x21\x04", 12);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(decode_t5p(bytes), m);
    EXPECT_EQ(decode_image(bytes, "t5p"), m);
    EXPECT_EQ(encode_image(m, "t5p"), bytes);

    // Back to back in one stream, each read stops at the next.
    image const other = make_image(1, 1, {0x7B7B7B});
    std::ostringstream joined;
    bin_ostream out(joined);
    encode_t5p(m, out);
    encode_t5p(other, out);
    encode_t5p(m, out);
    std::istringstream stream(joined.str());
    bin_istream in(stream);
    EXPECT_EQ(decode_t5p(in), m);
    EXPECT_EQ(decode_t5p(in), other);
    EXPECT_EQ(decode_t5p(in), m);
    EXPECT_TRUE(in.at_end());
    // Unlike the stream overload, the string overload insists on a single image and refuses the
    // data after it.
    EXPECT_THROW(decode_t5p(joined.str()), parse_error);
}

TEST(image, bitmap_round_trip) {
    image const m = make_image(2, 3, {0, 0xFF000000, 0x12345678, 0x80402010, 0xFFFFFFFF, 0x00ABCDEF});
    std::string const bytes = encode_bitmap(m);
    EXPECT_EQ(bytes.size(), 28u + 4 * 6);
    EXPECT_EQ(bytes.substr(0, 28), bitmap_header(2, 3));
    EXPECT_EQ(bytes.substr(36, 4), le32(0x12345678));
    EXPECT_EQ(decode_bitmap(bytes), m);
    EXPECT_EQ(encode_bitmap(decode_bitmap(bytes)), bytes);
    EXPECT_EQ(decode_bitmap(bitmap_header(0, 0)).size(), 0u);
    // 131071 is the greatest width accepted; damaged_input has 131072 refused. The width is kept
    // although there are no pixels.
    EXPECT_EQ(decode_bitmap(bitmap_header(131071, 0)).width(), 131071);
}

TEST(image, codec_table) {
    EXPECT_TRUE(is_valid_image_extension("t5p"));
    EXPECT_TRUE(is_valid_image_extension("bmp"));
    EXPECT_TRUE(is_valid_image_extension("bitmap"));
    EXPECT_FALSE(is_valid_image_extension("BMP"));
    EXPECT_FALSE(is_valid_image_extension(".bmp"));

    image const m = make_image(1, 1, {0x123456});
    EXPECT_EQ(encode_image(m, "bmp"), "");
    // Must exist before the two calls below, whose warnings it collects. An unknown extension,
    // wrong case included, falls back to the bitmap format.
    test_support::log_recorder log;
    EXPECT_EQ(decode_image(encode_bitmap(m), "BMP"), m);
    EXPECT_EQ(encode_image(m, "png"), encode_bitmap(m));
    EXPECT_EQ(log.messages, (std::vector<std::string>{"wrn Unrecognized image file extension: 'BMP'.",
                                                      "wrn Unrecognized image file extension: 'png'."}));
}

// Damaged or truncated input is refused with a parse error that says what is wrong.
TEST(image, damaged_input) {
    std::string const bitmap = encode_bitmap(make_image(2, 2, {1, 2, 3, 4}));
    std::string const t5p = encode_t5p(make_image(2, 2, {1, 2, 3, 4}));
    auto with = [](std::string s, std::size_t at, char c) {
        s[at] = c;
        return s;
    };
    struct case_t {
        char const* name;
        std::string bytes;
        char const* extension;
        char const* description;
    };
    // The version row brings its one pixel, so nothing but the version is wrong. Cutting at 22
    // ends inside the width field. The huge claims pass the size limits without bringing any
    // pixels; they too must end in a parse_error, as another exception type would escape the
    // handler below.
    case_t const cases[] = {
        {"empty bitmap", "", "bitmap", "Not a quintash bitmap."},
        {"bad magic", with(bitmap, 0, 'q'), "bitmap", "Not a quintash bitmap."},
        {"no terminator", with(bitmap, 15, ' '), "bitmap", "Not a quintash bitmap."},
        {"version", bitmap_header(1, 1, 1) + le32(0), "bitmap", "Unsupported bitmap version."},
        {"too wide", bitmap_header(131072, 1), "bitmap", "Unreasonably large bitmap."},
        {"too high", bitmap_header(1, 0xFFFFFFFF), "bitmap", "Unreasonably large bitmap."},
        {"extra byte", bitmap + "x", "bitmap", "Extra data past end of bitmap."},
        {"empty plus one", bitmap_header(0, 0) + "x", "bitmap", "Extra data past end of bitmap."},
        {"cut header", bitmap.substr(0, 22), "bitmap", "Truncated bitmap header."},
        {"cut pixels", bitmap.substr(0, bitmap.size() - 1), "bitmap", "Truncated bitmap."},
        {"huge claim", bitmap_header(131071, 131071), "bitmap", "Truncated bitmap."},
        {"empty t5p", "", "t5p", "Not an t5p image file."},
        {"t5p magic", with(t5p, 1, '6'), "t5p", "Not an t5p image file."},
        {"fourth byte", with(t5p, 3, 1), "t5p", "Not an t5p image file."},
        {"reserved", with(t5p, 9, 1), "t5p", "Invalid t5p header."},
        {"cut t5p header", t5p.substr(0, 14), "t5p", "Truncated t5p header."},
        {"cut t5p pixels", t5p.substr(0, t5p.size() - 1), "t5p", "Truncated t5p image."},
        {"huge t5p claim", t5p_header(65535, 65535), "t5p", "Truncated t5p image."},
        {"extra t5p data", t5p + t5p, "t5p", "Extra data past end of t5p file."},
    };
    for (auto const& c : cases) {
        try {
            decode_image(c.bytes, c.extension);
            ADD_FAILURE() << c.name << ": decoded";
        } catch (parse_error const& e) {
            auto const* description = boost::get_error_info<error_description_info>(e);
            // get_error_info returns null when the exception carries no such item; ASSERT leaves
            // the test before the dereference.
            ASSERT_NE(description, nullptr) << c.name;
            EXPECT_EQ(*description, c.description) << c.name;
            EXPECT_NE(boost::get_error_info<stream_pos_info>(e), nullptr) << c.name;
        }
    }
}

TEST(image, greyscale_to_color) {
    multi_array<unsigned char, 2> grey({{1, 1}, {5, 2}});
    std::copy_n((unsigned char const*)"\x00\x80\xFF\x40", 4, grey.begin());
    auto const bw = greyscale_to_color(grey, 0x000000, 0xFFFFFF);
    EXPECT_EQ(bw.bounds(), grey.bounds());
    EXPECT_EQ(std::vector<unsigned int>(bw.begin(), bw.end()),
              (std::vector<unsigned int>{0x000000, 0x808080, 0xFFFFFF, 0x404040}));
    // Transparent to opaque orange: the opacity and the colours blend alike.
    auto const c = greyscale_to_color(grey, 0xFF000000, 0x00FF8000);
    // Grey 0x80 gives transparency 255 - 128 = 0x7F, red 0x80 and green 0x80 * 128 / 255 = 0x40.
    EXPECT_EQ(std::vector<unsigned int>(c.begin(), c.end()),
              (std::vector<unsigned int>{0xFF000000, 0x7F804000, 0x00FF8000, 0xBF402000}));
}

// Source colours are already multiplied by their opacity, so blending is source + target *
// transparency / 255. The source's (0, 0) goes to the given position and what falls outside the
// target is clipped: at (-1, -1) just the source pixel (1, 1) shows, on target (0, 0).
TEST(image, render_image_blends_over_the_overlap) {
    image const target = make_image(3, 2, {0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666});
    // Opaque, fully transparent, half transparent (premultiplied) and opaque source pixels.
    image const source = make_image(2, 2, {0x00ABCDEF, 0xFF000000, 0x7F400000, 0x00010203});
    struct case_t {
        vector<int, 2> position;
        std::vector<unsigned int> expected;
    };
    case_t const cases[] = {
        // 0x7F over 0x444444: each channel gains 0x44 * 127 / 255 = 0x21 and stays opaque.
        {{0, 0}, {0xABCDEF, 0x222222, 0x333333, 0x612121, 0x010203, 0x666666}},
        {{1, 1}, {0x111111, 0x222222, 0x333333, 0x444444, 0xABCDEF, 0x666666}},
        {{-1, -1}, {0x010203, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666}},
        {{3, 0}, {0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666}},
        {{-2, 5}, {0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666}},
    };
    for (auto const& c : cases) {
        image t = target;
        render_image(t, source, c.position);
        EXPECT_EQ(std::vector<unsigned int>(t.begin(), t.end()), c.expected) << c.position;
    }
    // Half transparent over transparent: the transparencies combine.
    image clear = make_image(1, 1, {0xFF000000});
    // Shifted up by one row, the source puts its pixel (0, 1), 0x7F400000, on the single target
    // pixel; 0x7F * 0xFF / 255 stays 0x7F.
    render_image(clear, source, {0, -1});
    EXPECT_EQ(clear(0, 0), 0x7F400000u);
}

TEST(image, scale_down) {
    image five({{0, 0}, {5, 5}});
    // The inner 4 x 4 pixels count from 0 to 15 in each of the four byte lanes. The fifth row and
    // column do not fill a block and are dropped; their 0xFF would raise the averages if it leaked
    // in.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            five(x, y) = (x < 4 && y < 4) ? unsigned(x + 4 * y) * 0x01010101u : 0xFFFFFFFFu;
    auto const half = scale_down_image(five, 2);
    EXPECT_EQ(half.bounds(), (box<int, 2>{{0, 0}, {2, 2}}));
    // Block (0, 0) holds 0, 1, 4, 5: each lane averages to 2 (10 / 4, truncated).
    EXPECT_EQ(std::vector<unsigned int>(half.begin(), half.end()),
              (std::vector<unsigned int>{0x02020202, 0x04040404, 0x0A0A0A0A, 0x0C0C0C0C}));

    // The block shrinks to what the image has, so a single pixel comes through factor 4 unchanged.
    image const one = make_image(1, 1, {0x80FF0102});
    EXPECT_EQ(scale_down_image(one, 4), one);
    EXPECT_EQ(scale_down_image(five, 1), five);
    // A wide strip keeps at least one row: blocks of 3 x 1.
    image const strip = make_image(6, 1, {0, 3, 6, 9, 12, 15});
    EXPECT_EQ(scale_down_image(strip, 3), make_image(2, 1, {3, 12}));

    // The sum 1 + 2 + 3 + 255 = 261 does not fit the element type, so it must be formed in a wider
    // one; 261 / 4 gives 65. The result starts at (0, 0), not at the source's corner (2, 2).
    multi_array<unsigned char, 2> grey({{2, 2}, {4, 4}});
    std::copy_n((unsigned char const*)"\x01\x02\x03\xFF", 4, grey.begin());
    auto const g = scale_down_image(grey, 2);
    EXPECT_EQ(g.bounds(), (box<int, 2>{{0, 0}, {1, 1}}));
    EXPECT_EQ(g(0, 0), 65);

    // A default-constructed image passes through, but a factor of 0, or an image with four rows
    // and no width, is refused.
    EXPECT_EQ(scale_down_image(image(), 3), image());
    EXPECT_THROW(scale_down_image(five, 0), error);
    EXPECT_THROW(scale_down_image(image({{0, 0}, {0, 4}}), 2), error);
}
