/*
 * Feeds arbitrary bytes to the BMP decoder, takes a parse_error as a rejected file and checks the
 * top byte of each pixel that does get decoded. The seeds cover 4-bit and 8-bit palettes, 16-bit
 * pixels and 32-bit pixels with colour masks.
 */
#include "util/bmp.hpp"
#include "core/exception.hpp"
#include "support/fuzz_target.hpp"
#include "tests/util/bmp_file.hpp"

std::vector<fuzz::seed> fuzz::fuzz_seeds() {
    using test_support::bmp_file;
    using test_support::le;
    // BMP rows are padded to four bytes: three 8-bit indices are followed by one zero byte, a
    // 16-bit pixel by two. The explicit length 8 is needed because the pixel string starts with a
    // zero byte, and the negative height means rows stored from the top down.
    return {{"palette8.bmp", bmp_file{.width = 3,
                                      .height = 2,
                                      .bits = 8,
                                      .colors_used = 3,
                                      .extra = le(0xFF0000, 4) + le(0x00FF00, 4) + le(0x0000FF, 4),
                                      .pixels = std::string("\0\1\2\0\2\1\0\0", 8)}
                                 .bytes()},
            {"rgb555.bmp",
             bmp_file{.width = 1, .height = -2, .bits = 16, .pixels = le(0x7C00, 4) + le(0x03E0, 4)}.bytes()},
            {"bitfields.bmp", bmp_file{.width = 1,
                                       .bits = 32,
                                       .compression = 3,
                                       .extra = le(0xFF000000, 4) + le(0xFF0000, 4) + le(0xFF00, 4),
                                       .pixels = le(0x11223344, 4)}
                                  .bytes()},
            {"nibbles4.bmp", bmp_file{.width = 2,
                                      .bits = 4,
                                      .colors_used = 2,
                                      .extra = le(0, 4) + le(0xFFFFFF, 4),
                                      .pixels = le(0x10, 4)}
                                 .bytes()}};
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    try {
        auto const image = tavrenk::decode_bmp(fuzz::bytes_of(data, size));
        for (unsigned int pixel : image)
            fuzz::check(pixel >> 24 == 0, "every BMP pixel is opaque");
    } catch (tavrenk::parse_error const&) {
    }
    return 0;
}
