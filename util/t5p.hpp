#pragma once

#include "util/multi_array.hpp"

#include <cstdint>
#include <string>

namespace tavrenk {

class bin_istream;
class bin_ostream;

// t5p pixels: bit 15 transparent, else red in bits 10-14, green 5-9 and blue 0-4.
constexpr unsigned int expand_5_to_8(unsigned int v) {
    return v * 255 / 31;
}

constexpr unsigned int t5p_to_pixel(std::uint16_t v) {
    if (v & 0x8000) return 0xFF000000u;
    return expand_5_to_8(v >> 10 & 31) << 16 | expand_5_to_8(v >> 5 & 31) << 8 | expand_5_to_8(v & 31);
}

// Anything not fully opaque becomes transparent; opaque colours keep their top 5 bits.
constexpr std::uint16_t pixel_to_t5p(unsigned int p) {
    if (p >> 24) return 0x8000;
    return std::uint16_t((p & 0xFF) >> 3 | (p >> 8 & 0xFF) >> 3 << 5 | (p >> 16 & 0xFF) >> 3 << 10);
}

// Reads one image and leaves the stream just after it, so images stored back to back can be
// read in turn.
multi_array<unsigned int, 2> decode_t5p(bin_istream& in);
// The bytes must hold exactly one image.
multi_array<unsigned int, 2> decode_t5p(std::string const& bytes);

std::string encode_t5p(multi_array<unsigned int, 2> const& image);
void encode_t5p(multi_array<unsigned int, 2> const& image, bin_ostream& out);

} // namespace tavrenk
