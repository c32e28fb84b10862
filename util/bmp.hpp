#pragma once

#include "util/multi_array.hpp"

#include <string>

namespace tavrenk {

// Uncompressed and bit-field BMP files of 8, 15, 16, 24 and 32 bits per pixel; other depths
// decode as opaque black. Alpha is not read: every pixel is opaque.
multi_array<unsigned int, 2> decode_bmp(std::string const& bytes);
// BMP is read only: this gives an empty string.
std::string encode_bmp(multi_array<unsigned int, 2> const& image);

} // namespace tavrenk
