// Byte forms of the generated pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// Engine pixels (0xTTRRGGBB) row by row, top row first.
struct image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

// The bank's t5p images and quintash bitmaps, through the engine's encoders.
std::string t5p_bytes(image const& img);
std::string bitmap_bytes(image const& img);
// A 32-bit BMP with an alpha mask, as SDL and common viewers read it.
std::string bmp_bytes(image const& img);

} // namespace tools
