/*
 * Checks decode_bmp on files built in memory and on files written by ImageMagick and netpbm. The
 * first table pairs header and pixel layouts with the exact pixels expected, the second pairs
 * damaged files with the error description expected, and the last test compares against
 * ImageMagick as an independent decoder. Decoded pixels are 0x00RRGGBB values stored row by row
 * from the top, whichever way up the file keeps its rows.
 */
#include "util/bmp.hpp"

#include "bmp_file.hpp"
#include "core/exception.hpp"
#include "support/tools.hpp"

#include <boost/exception/get_error_info.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace tavrenk;
using image = multi_array<unsigned int, 2>;
using test_support::bmp_file;
using test_support::le;

namespace {

// Copies in storage order, x running fastest, so an expected list reads like the picture: the top
// row from left to right, then the next.
std::vector<unsigned int> pixels_of(image const& m) {
    return {m.begin(), m.end()};
}

} // namespace

TEST(bmp, layouts) {
    // Red, green and blue masks of 5, 6 and 5 bits, in the order in which the file stores them.
    std::string const masks565 = le(0xF800, 4) + le(0x07E0, 4) + le(0x001F, 4);
    // Written as little-endian words, so each entry lies in the file as blue, green, red and a
    // fourth byte. The 0xAA in the second one must not reach the decoded pixel.
    std::string const palette4 = le(0x00FF0000, 4) + le(0xAA00FF00, 4) + le(0x000000FF, 4);
    struct case_t {
        char const* name;
        bmp_file file;
        int width, height;
        std::vector<unsigned int> expected;
    };
    // File bytes 01 02 03 are blue, green and red and give 0x030201. Narrow channels are widened
    // to the full range: in five bits 31 becomes 0xFF and 1 becomes 8, in six bits 1 becomes 4, so
    // 0x0821 with its 5-6-5 masks gives 0x080408. With a 12-byte header the palette has three
    // bytes per entry and always 256 entries, which is why that case fills up the other 254.
    case_t const cases[] = {
        // Three padding bytes after each 9-byte row; the first row in the file is the bottom one.
        {"24-bit bottom-up",
         {.width = 3,
          .height = 2,
          .pixels = "\x01\x02\x03\x04\x05\x06\x07\x08\x09pad"
                    "\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\x12pad"},
         3,
         2,
         {0x0C0B0A, 0x0F0E0D, 0x121110, 0x030201, 0x060504, 0x090807}},
        {"24-bit top-down",
         {.width = 1, .height = -2, .pixels = "\x01\x02\x03p\x04\x05\x06p"},
         1,
         2,
         {0x030201, 0x060504}},
        {"12-byte header, 24-bit",
         {.header_size = 12, .width = 1, .height = 2, .pixels = "\x01\x02\x03p\x04\x05\x06p"},
         1,
         2,
         {0x060504, 0x030201}},
        // Pixel data right after the header: 5-5-5 masks.
        {"16-bit, no masks",
         {.width = 2, .height = 1, .bits = 16, .pixels = le(0x7C00, 2) + le(0x0421, 2)},
         2,
         1,
         {0xFF0000, 0x080808}},
        {"16-bit, bit fields",
         {.width = 3,
          .height = 1,
          .bits = 16,
          .compression = 3,
          .extra = masks565,
          .pixels = le(0xF800, 2) + le(0x07E0, 2) + le(0x0821, 2) + "pd"},
         3,
         1,
         {0xFF0000, 0x00FF00, 0x080408}},
        {"32-bit, alpha ignored",
         {.width = 1, .height = 1, .bits = 32, .pixels = le(0x80123456, 4)},
         1,
         1,
         {0x123456}},
        {"32-bit, bit fields",
         {.width = 1,
          .height = 1,
          .bits = 32,
          .compression = 3,
          .extra = le(0xFF, 4) + le(0xFF00, 4) + le(0xFF0000, 4),
          .pixels = le(0x80123456, 4)},
         1,
         1,
         {0x563412}},
        // Palette indices beyond the palette read as black; the palette's fourth byte is dropped.
        {"8-bit palette",
         {.width = 5,
          .height = 1,
          .bits = 8,
          .colors_used = 3,
          .extra = palette4,
          .pixels = std::string("\x00\x01\x02\x03\xFFpad", 8)},
         5,
         1,
         {0xFF0000, 0x00FF00, 0x0000FF, 0, 0}},
        {"12-byte header, 8-bit palette",
         {.header_size = 12,
          .width = 2,
          .height = 1,
          .bits = 8,
          .extra = "\x10\x20\x30\x40\x50\x60" + std::string(254 * 3, '\0'),
          .pixels = std::string("\x01\x00pa", 4)},
         2,
         1,
         {0x605040, 0x302010}},
        // Longer headers: the palette follows the whole header.
        {"124-byte header, 8-bit palette",
         {.header_size = 124,
          .width = 1,
          .height = 1,
          .bits = 8,
          .colors_used = 2,
          .extra = le(0x111111, 4) + le(0x222222, 4),
          .pixels = std::string("\x01pad", 4)},
         1,
         1,
         {0x222222}},
        // Depths that are not decoded give an opaque black image of their size.
        {"4-bit",
         {.width = 3,
          .height = 2,
          .bits = 4,
          .colors_used = 1,
          .extra = le(0xFFFFFF, 4),
          .pixels = std::string(8, '\x11')},
         3,
         2,
         {0, 0, 0, 0, 0, 0}},
        {"empty", {.width = 0, .height = 0}, 0, 0, {}},
        // No rows: nothing is read, however wide the rows claim to be.
        {"no rows", {.width = 0x7FFFFFFF, .height = 0, .bits = 32}, 0x7FFFFFFF, 0, {}},
        // No columns: the rows are empty and are not walked one by one.
        {"no columns", {.width = 0, .height = 0x7FFFFFFF, .bits = 32}, 0, 0x7FFFFFFF, {}},
        {"no columns, top-down", {.width = 0, .height = -0x7FFFFFFF, .bits = 24}, 0, 0x7FFFFFFF, {}},
    };
    for (auto const& c : cases) {
        image const m = decode_bmp(c.file.bytes());
        // The pixel lists of all empty images are equal, so only the bounds tell 0 by 0 from
        // 0x7FFFFFFF by 0. A top-down file has a negative height in its header but a positive one
        // here.
        EXPECT_EQ(m.bounds(), (box<int, 2>{{0, 0}, {c.width, c.height}})) << c.name;
        EXPECT_EQ(pixels_of(m), c.expected) << c.name;
    }
}

TEST(bmp, damaged_input) {
    // Two pixels take 6 bytes, padded to 8, so two rows need 16. The whole file is 14 + 40 + 16 =
    // 70 bytes.
    std::string const good = bmp_file{.width = 2, .height = 2, .pixels = std::string(16, '\x7F')}.bytes();
    struct case_t {
        char const* name;
        std::string bytes;
        char const* description;
    };
    // The cuts at 12, 40 and 22 bytes fall inside the 14-byte file header, the info header ending
    // at 54 and the core header ending at 26. An 8-bit file that names no palette size needs 256 *
    // 4 = 1024 bytes, so 1000 are too few. The lowest height has no positive counterpart in 32
    // bits, and the huge claim needs almost 2^64 bytes, more than a signed 64-bit size can hold.
    // The 1-bit file shows that the pixel size is checked even for depths that are not decoded.
    case_t const cases[] = {
        {"empty", "", "Missing bmp file marker."},
        {"marker", "BN" + good.substr(2), "Missing bmp file marker."},
        {"cut file header", good.substr(0, 12), "Truncated BMP header."},
        {"cut info header", good.substr(0, 40), "Truncated BMP header."},
        {"cut core header", bmp_file{.header_size = 12}.bytes().substr(0, 22), "Truncated BMP header."},
        {"run-length", bmp_file{.bits = 8, .compression = 1}.bytes(), "Compressed BMP files not supported."},
        {"negative width", bmp_file{.width = -1}.bytes(), "Invalid BMP size."},
        {"lowest height", bmp_file{.height = INT32_MIN}.bytes(), "Invalid BMP size."},
        {"no depth", bmp_file{.bits = 0}.bytes(), "Unsupported BMP pixel depth."},
        {"cut masks", bmp_file{.bits = 16, .compression = 3, .extra = "\xFF\xFF"}.bytes(),
         "Truncated BMP header."},
        {"cut palette", bmp_file{.bits = 8, .extra = std::string(1000, '\0')}.bytes(),
         "Truncated BMP palette."},
        {"cut pixels", good.substr(0, good.size() - 1), "Truncated BMP pixel data."},
        {"offset past end", bmp_file{.pixels = "abcd", .offset = 1000}.bytes(), "Truncated BMP pixel data."},
        {"huge claim", bmp_file{.width = 0x7FFFFFFF, .height = 0x7FFFFFFF, .bits = 32}.bytes(),
         "Truncated BMP pixel data."},
        {"undecoded depth",
         bmp_file{.width = 1000, .height = 1000, .bits = 1, .extra = std::string(8, 0)}.bytes(),
         "Truncated BMP pixel data."},
    };
    for (auto const& c : cases) {
        try {
            decode_bmp(c.bytes);
            // Reached only if nothing was thrown. An exception of another type leaves the loop and
            // fails the test.
            ADD_FAILURE() << c.name << ": decoded";
        } catch (parse_error const& e) {
            auto const* description = boost::get_error_info<error_description_info>(e);
            // Stops here if the error has no description, since the next line dereferences it.
            ASSERT_NE(description, nullptr) << c.name;
            EXPECT_EQ(*description, c.description) << c.name;
        }
    }
}

// Files written by ImageMagick and netpbm decode to the pixels ImageMagick reads from them.
TEST(bmp, matches_image_magick_decoding) {
    if (!test_support::have_tool("convert-im6.q16") || !test_support::have_tool("ppmtobmp"))
        GTEST_SKIP() << "ImageMagick or netpbm missing";
    test_support::temp_dir dir;
    // An odd width makes the padding count: 13 pixels take 39 bytes at 24 bits, padded to 40, and
    // 13 at 8 bits, padded to 16. The size is repeated in the PPM header below and has to agree
    // with it.
    int const w = 13, h = 7;
    std::string ppm = "P6\n13 7\n255\n";
    // The casts keep the low byte, which gives each channel its own pattern, so swapped channels
    // or flipped rows show up. Pixel (1, 2) is 33, 77, 27.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ppm += {char(x * 19 + y * 7), char(y * 37 + x * 3), char(x * y * 11 + 5)};
    std::string const source = dir.write("source.ppm", ppm);
    std::string const palette_source = dir.path.string() + "/palette.ppm";
    // Reduces the picture to at most 50 colours for the 8-bit netpbm cases, which store a palette.
    test_support::run_command("pnmquant 50 " + source + " > " + palette_source + " 2>/dev/null");

    struct case_t {
        char const* name;
        std::string command; // writes %s
        int header_size, bits;
        // Set for the 16-bit files, where decoders may widen the few stored bits differently.
        // Green of the 5-6-5 file is compared at five bits too.
        bool five_bit; // compare at 5-bit precision
    };
    std::string const im = "convert-im6.q16 " + source + " ";
    case_t const cases[] = {
        {"im-core-8", im + "-type Palette BMP2:%s", 12, 8, false},
        {"im-core-24", im + "-type TrueColor BMP2:%s", 12, 24, false},
        {"im-info-8", im + "-type Palette -compress None BMP3:%s", 40, 8, false},
        {"im-info-24", im + "-type TrueColor BMP3:%s", 40, 24, false},
        {"im-info-32", im + "-type TrueColorAlpha -define bmp3:alpha=true BMP3:%s", 40, 32, false},
        {"im-v5-8", im + "-type Palette -compress None BMP:%s", 124, 8, false},
        {"im-v5-16-565", im + "-define bmp:subtype=RGB565 BMP:%s", 124, 16, true},
        {"im-v5-16-555", im + "-define bmp:subtype=RGB555 BMP:%s", 124, 16, true},
        {"im-v5-24", im + "-type TrueColor BMP:%s", 124, 24, false},
        {"im-v5-32", im + "-type TrueColorAlpha BMP:%s", 124, 32, false},
        {"netpbm-core-8", "ppmtobmp -os2 -bpp 8 " + palette_source + " > %s 2>/dev/null", 12, 8, false},
        {"netpbm-core-24", "ppmtobmp -os2 -bpp 24 " + source + " > %s 2>/dev/null", 12, 24, false},
        {"netpbm-info-8", "ppmtobmp -bpp 8 " + palette_source + " > %s 2>/dev/null", 40, 8, false},
        {"netpbm-info-24", "ppmtobmp -bpp 24 " + source + " > %s 2>/dev/null", 40, 24, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const file = dir.path.string() + "/" + c.name + ".bmp";
        std::string command = c.command;
        // Puts the path in place of the first %s only, so a command must contain exactly one.
        command.replace(command.find("%s"), 2, file);
        test_support::run_command(command);
        std::ifstream in(file, std::ios::binary);
        std::string const bytes{std::istreambuf_iterator<char>(in), {}};
        // The header checks below read up to byte 28, and a tool that failed may have left no file
        // or an empty one.
        ASSERT_GT(bytes.size(), 30u);
        // Make sure the tool wrote the variant this case is meant to cover.
        EXPECT_EQ(std::uint8_t(bytes[14]), c.header_size);
        // The depth follows the 14-byte file header, the header's size field, the width, the
        // height and the plane count. With 2-byte sizes that is 14 + 4 + 2 + 2 + 2 = 24, with
        // 4-byte sizes 28.
        EXPECT_EQ(std::uint8_t(bytes[c.header_size == 12 ? 24 : 28]), c.bits);

        // The expected pixels come from the BMP itself and not from the source picture, since a
        // palette or 16 bits may already have changed the colours when the file was written.
        std::string const rgb =
            test_support::run_command("convert-im6.q16 " + file + " -depth 8 rgb:- 2>/dev/null");
        // Guards the indexing below: 3 * 13 * 7 = 273 bytes, three per pixel, row by row from the
        // top.
        ASSERT_EQ(rgb.size(), std::size_t(3 * w * h));
        image const m = decode_bmp(bytes);
        ASSERT_EQ(m.bounds(), (box<int, 2>{{0, 0}, {w, h}}));
        // Dropping three bits leaves the upper five, so 0x84 and 0x87 both compare as 16.
        int const shift = c.five_bit ? 3 : 0;
        int mismatches = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned int const p = m(x, y);
                // Read as unsigned, because a plain char above 0x7F could be negative and would
                // not match.
                unsigned char const* e = reinterpret_cast<unsigned char const*>(&rgb[3 * (x + w * y)]);
                unsigned int const ours[3] = {p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF};
                // The counter moves only on a mismatch, so at most five are printed per file. The
                // first one already fails the test.
                for (int k = 0; k < 3; ++k)
                    if ((ours[k] >> shift) != unsigned(e[k] >> shift) && mismatches++ < 5)
                        ADD_FAILURE() << "pixel (" << x << ", " << y << ") channel " << k << ": " << ours[k]
                                      << " vs " << int(e[k]);
            }
        // The top byte is transparency and has to be 0 even for the files written with an alpha
        // channel.
        for (unsigned int p : m)
            ASSERT_EQ(p >> 24, 0u) << "opaque";
    }
}
