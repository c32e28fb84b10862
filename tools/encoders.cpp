/*
 * Turns an image into the bytes of an encoded file, returned as a string. Two of the formats copy
 * the pixels into a two-dimensional array and leave the encoding to the tavrenk library, while BMP
 * is written field by field here.
 */
#include "tools/encoders.hpp"

#include "util/bin_ostream.hpp"
#include "util/image.hpp"
#include "util/t5p.hpp"

#include <algorithm>
#include <sstream>

namespace tools {

namespace {

tavrenk::multi_array<unsigned int, 2> to_array(image const& img) {
    tavrenk::multi_array<unsigned int, 2> a({{0, 0}, {img.width, img.height}});
    // Copies as many values as the image holds, so the pixel list must not exceed width * height.
    std::copy(img.pixels.begin(), img.pixels.end(), a.begin());
    return a;
}

} // namespace

std::string t5p_bytes(image const& img) {
    return tavrenk::encode_t5p(to_array(img));
}

std::string bitmap_bytes(image const& img) {
    return tavrenk::encode_bitmap(to_array(img));
}

// The engine reads BMP files but writes none, so the icon's writer is here.
std::string bmp_bytes(image const& img) {
    // Pixel data starts after the 14-byte file header and the 108-byte info header, at 122. With
    // four bytes per pixel, rows need no padding: a 2x2 image has 16 data bytes and a file size of
    // 138.
    std::uint32_t const header = 108, offset = 14 + header;
    std::uint32_t const data = static_cast<std::uint32_t>(img.width * img.height * 4);
    std::ostringstream bytes;
    tavrenk::bin_ostream out(bytes);
    out.write_bytes("BM");
    out.write_u32_le(offset + data);
    out.write_u32_le(0);
    out.write_u32_le(offset);
    out.write_u32_le(header);
    out.write_i32_le(img.width);
    out.write_i32_le(img.height); // bottom-up rows
    out.write_u16_le(1);
    out.write_u16_le(32);
    out.write_u32_le(3); // bit fields
    out.write_u32_le(data);
    out.write_u32_le(2835);
    out.write_u32_le(2835);
    out.write_u32_le(0);
    out.write_u32_le(0);
    for (std::uint32_t const mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
        out.write_u32_le(mask);
    out.write_u32_le(0x73524742);           // sRGB colour space
    out.write_bytes(std::string(48, '\0')); // end points and gamma, unused for sRGB
    // A positive height promises the bottom row first, so rows are written in reverse.
    for (int y = img.height - 1; y >= 0; --y)
        for (int x = 0; x < img.width; ++x) {
            std::uint32_t const p = img.pixels[static_cast<std::size_t>(y * img.width + x)];
            // Inverts the top byte, since BMP alpha means opacity: 0 becomes 255.
            out.write_u32_le((255 - (p >> 24)) << 24 | (p & 0xFFFFFF));
        }
    return bytes.str();
}

} // namespace tools
