// Converts an 8x8 console font (PSF with a Unicode table, gzip-compressed)
// into the game's "default.fnt": 256 glyphs of 8 row bytes, bit 0 of a row
// the leftmost pixel. Code points are Latin-1; the control codes get the
// classic console symbols; anything the font lacks stays blank.
#include "tools/canvas.hpp"

#include <boost/iostreams/copy.hpp>
#include <boost/iostreams/filter/gzip.hpp>
#include <boost/iostreams/filtering_stream.hpp>

#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

std::string gunzip(std::string const& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    boost::iostreams::filtering_istream in;
    in.push(boost::iostreams::gzip_decompressor());
    in.push(file);
    std::ostringstream out;
    boost::iostreams::copy(in, out);
    return out.str();
}

// Console symbols of the control codes 1 to 31 and of 127.
constexpr std::array<std::uint16_t, 32> control_symbols{
    0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

std::uint32_t code_point(int code) {
    if (code < 32)
        return control_symbols[static_cast<std::size_t>(code)];
    if (code == 127)
        return 0x2302;
    if (code >= 0x80 && code < 0xA0)
        return 0;
    return static_cast<std::uint32_t>(code);
}

std::string convert(std::string const& psf) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(psf.at(i)); };
    if (psf.size() < 4 || byte(0) != 0x36 || byte(1) != 0x04)
        throw std::runtime_error("not a PSF1 font");
    int const mode = byte(2), height = byte(3);
    std::size_t const glyphs = (mode & 1) ? 512 : 256;
    if (height != 8 || !(mode & 2))
        throw std::runtime_error("need an 8x8 font with a Unicode table");
    std::map<std::uint32_t, std::size_t> glyph_of;
    std::size_t pos = 4 + glyphs * 8;
    for (std::size_t g = 0; g < glyphs; ++g) {
        bool sequence = false;
        for (;;) {
            std::uint32_t const u = byte(pos) | byte(pos + 1) << 8;
            pos += 2;
            if (u == 0xFFFF)
                break;
            if (u == 0xFFFE)
                sequence = true;
            else if (!sequence)
                glyph_of.emplace(u, g);
        }
    }
    std::string out(2048, '\0');
    for (int code = 0; code < 256; ++code) {
        auto const it = glyph_of.find(code_point(code));
        if (code_point(code) == 0 || it == glyph_of.end())
            continue;
        for (std::size_t row = 0; row < 8; ++row) {
            unsigned const msb_first = byte(4 + it->second * 8 + row);
            unsigned lsb_first = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (msb_first & (0x80u >> bit))
                    lsb_first |= 1u << bit;
            out[static_cast<std::size_t>(code) * 8 + row] = static_cast<char>(lsb_first);
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_font <console font .psf.gz> <output default.fnt>\n";
        return 2;
    }
    try {
        tools::write_file(argv[2], convert(gunzip(argv[1])));
    } catch (std::exception const& e) {
        std::cerr << "make_font: " << e.what() << '\n';
        return 1;
    }
}
