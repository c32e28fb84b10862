#pragma once
// Builds BMP files in memory for the tests and the fuzz seeds.

#include <cstdint>
#include <string>

namespace test_support {

inline std::string le(std::uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s += char(v >> (8 * i));
    return s;
}

// A BMP file: the headers, then `extra` (masks, palette), then the pixel rows as given.
struct bmp_file {
    std::uint32_t header_size = 40;
    std::int32_t width = 1, height = 1;
    int bits = 24;
    std::uint32_t compression = 0, colors_used = 0;
    std::string extra{}, pixels{};
    std::int64_t offset = -1; // default: right after `extra`

    std::string bytes() const {
        std::string info = le(header_size, 4);
        if (header_size == 12) {
            info += le(width, 2) + le(height, 2) + le(1, 2) + le(bits, 2);
        } else {
            info += le(width, 4) + le(height, 4) + le(1, 2) + le(bits, 2) + le(compression, 4) + le(0, 4) +
                    le(2835, 4) + le(2835, 4) + le(colors_used, 4) + le(0, 4);
            info.resize(header_size, '\0');
        }
        std::uint32_t const at = offset >= 0 ? std::uint32_t(offset) : 14 + header_size + extra.size();
        std::string const body = info + extra;
        return "BM" + le(14 + body.size() + pixels.size(), 4) + le(0, 4) + le(at, 4) + body + pixels;
    }
};

} // namespace test_support
