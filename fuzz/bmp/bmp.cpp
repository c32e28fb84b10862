#include "util/bmp.hpp"
#include "core/exception.hpp"
#include "support/fuzz_target.hpp"

#include <initializer_list>

namespace {

std::string le(std::uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s += char(v >> (8 * i));
    return s;
}

// A bottom-up BMP with a 40-byte header and the given palette; rows are padded to 4 bytes.
std::string bmp(int width, int height, int bits, std::initializer_list<std::uint32_t> palette,
                std::string const& pixels) {
    std::uint32_t const offset = 14 + 40 + 4 * std::uint32_t(palette.size());
    std::string s = "BM" + le(offset + std::uint32_t(pixels.size()), 4) + le(0, 4) + le(offset, 4);
    s += le(40, 4) + le(std::uint32_t(width), 4) + le(std::uint32_t(height), 4) + le(1, 2) + le(bits, 2);
    s += le(0, 4) + le(std::uint32_t(pixels.size()), 4) + le(2835, 4) + le(2835, 4);
    s += le(std::uint32_t(palette.size()), 4) + le(0, 4);
    for (auto entry : palette)
        s += le(entry, 4);
    return s + pixels;
}

} // namespace

std::vector<fuzz::seed> fuzz::fuzz_seeds() {
    return {
        {"palette8.bmp", bmp(3, 2, 8, {0xFF0000, 0x00FF00, 0x0000FF}, std::string("\0\1\2\0\2\1\0\0", 8))},
        {"rgb555.bmp", bmp(1, 2, 16, {}, std::string("\x00\x7C\0\0\xE0\x03\0\0", 8))},
        {"nibbles4.bmp", bmp(2, 1, 4, {0, 0xFFFFFF}, std::string("\x10\0\0\0", 4))}};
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
