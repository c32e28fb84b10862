#include "tools/encoders.hpp"

#include "util/image.hpp"
#include "util/t5p.hpp"

#include <algorithm>

namespace tools {

namespace {

void put16le(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8 & 0xFF);
}

void put32le(std::string& s, std::uint32_t v) {
    put16le(s, v & 0xFFFF);
    put16le(s, v >> 16);
}

tavrenk::multi_array<unsigned int, 2> to_array(image const& img) {
    tavrenk::multi_array<unsigned int, 2> a({{0, 0}, {img.width, img.height}});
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
    std::uint32_t const header = 108, offset = 14 + header;
    std::uint32_t const data = static_cast<std::uint32_t>(img.width * img.height * 4);
    std::string s = "BM";
    put32le(s, offset + data);
    put32le(s, 0);
    put32le(s, offset);
    put32le(s, header);
    put32le(s, static_cast<std::uint32_t>(img.width));
    put32le(s, static_cast<std::uint32_t>(img.height)); // bottom-up rows
    put16le(s, 1);
    put16le(s, 32);
    put32le(s, 3); // bit fields
    put32le(s, data);
    put32le(s, 2835);
    put32le(s, 2835);
    put32le(s, 0);
    put32le(s, 0);
    for (std::uint32_t const mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
        put32le(s, mask);
    put32le(s, 0x73524742); // sRGB colour space
    s.append(48, '\0');     // end points and gamma, unused for sRGB
    for (int y = img.height - 1; y >= 0; --y)
        for (int x = 0; x < img.width; ++x) {
            std::uint32_t const p = img.pixels[static_cast<std::size_t>(y * img.width + x)];
            put32le(s, (255 - (p >> 24)) << 24 | (p & 0xFFFFFF));
        }
    return s;
}

} // namespace tools
