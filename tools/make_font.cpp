// Converts a console font (PSF 1 or 2 with a Unicode table, gzip-compressed)
// into 256 glyphs of rows of bytes, bit 0 of a byte its leftmost pixel. For
// an 8x8 font that is the game's "default.fnt"; larger ones serve the
// lettering of title pictures. Code points are Latin-1; the control codes
// get the classic console symbols; anything the font lacks stays blank.
#include "tools/canvas.hpp"

#include <boost/iostreams/copy.hpp>
#include <boost/iostreams/filter/gzip.hpp>
#include <boost/iostreams/filtering_stream.hpp>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

// Turns a gzip-compressed console font into a flat block of 256 bitmaps. main hands the unpacked
// bytes to convert, which has parse build a map from code point to glyph, then looks up each of
// the 256 codes and copies its rows with the bits mirrored. The parsed font holds offsets rather
// than pixels, so parse and convert must work on the same string. Errors travel as exceptions to
// main, and the output is written only once the whole conversion has succeeded.
std::string gunzip(std::string const& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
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

// Expects a code from 0 to 255. The result 0 means "leave blank" and is what code 0 and the range
// 0x80 to 0x9F give; 3 gives 0x2665, while 65 stays 65.
std::uint32_t code_point(int code) {
    if (code < 32) return control_symbols[static_cast<std::size_t>(code)];
    if (code == 127) return 0x2302;
    if (code >= 0x80 && code < 0xA0) return 0;
    return static_cast<std::uint32_t>(code);
}

// The default width of 8 is what a PSF1 font keeps, since its header states only a height.
// first_glyph and glyph_bytes locate the bitmaps inside the file's data.
struct psf {
    std::size_t width = 8, height = 0, glyphs = 0, glyph_bytes = 0, first_glyph = 0;
    std::map<std::uint32_t, std::size_t> glyph_of; // code point -> glyph
};

// Reads the header and the Unicode table of a PSF1 or PSF2 font.
psf parse(std::string const& data) {
    // at() makes a truncated file throw instead of reading past the end, and the cast keeps bytes
    // above 0x7F from turning negative.
    auto byte = [&](std::size_t i) -> std::uint32_t { return static_cast<unsigned char>(data.at(i)); };
    auto u32 = [&](std::size_t i) {
        return byte(i) | byte(i + 1) << 8 | byte(i + 2) << 16 | byte(i + 3) << 24;
    };
    psf f;
    std::size_t pos = 0;
    if (data.size() >= 4 && byte(0) == 0x36 && byte(1) == 0x04) {
        if (!(byte(2) & 2)) throw std::runtime_error("the font has no Unicode table");
        f.glyphs = (byte(2) & 1) ? 512 : 256;
        // Rows are one byte wide here, so the height is also the size of a glyph in bytes.
        f.height = f.glyph_bytes = byte(3);
        f.first_glyph = 4;
        pos = f.first_glyph + f.glyphs * f.glyph_bytes;
        for (std::size_t g = 0; g < f.glyphs; ++g)
            for (bool sequence = false;;) {
                std::uint32_t const u = byte(pos) | byte(pos + 1) << 8;
                pos += 2;
                if (u == 0xFFFF) break;
                // After 0xFFFE come sequences of several characters, which have no single code
                // point; they are skipped until 0xFFFF ends this glyph's list.
                sequence = sequence || u == 0xFFFE;
                // emplace keeps the first glyph when a code point is listed twice.
                if (!sequence) f.glyph_of.emplace(u, g);
            }
        return f;
    }
    if (data.size() < 32 || u32(0) != 0x864AB572u) throw std::runtime_error("not a PSF font");
    if (!(u32(12) & 1)) throw std::runtime_error("the font has no Unicode table");
    f.first_glyph = u32(8);
    f.glyphs = u32(16);
    f.glyph_bytes = u32(20);
    f.height = u32(24);
    f.width = u32(28);
    pos = f.first_glyph + f.glyphs * f.glyph_bytes;
    for (std::size_t g = 0; g < f.glyphs; ++g)
        for (bool sequence = false;;) {
            // This table is UTF-8. 0xFF and 0xFE never occur in UTF-8, so they can mark the end of
            // a list and the start of a sequence.
            std::uint32_t u = byte(pos++);
            if (u == 0xFF) break;
            if (u == 0xFE) {
                sequence = true;
                continue;
            }
            // The lead byte tells how many continuation bytes follow, each adding six bits: E2 98
            // BA has two, and 2, 0x18 and 0x3A join to 0x263A.
            int extra = u >= 0xF0 ? 3 : u >= 0xE0 ? 2 : u >= 0xC0 ? 1 : 0;
            u &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
            for (; extra > 0; --extra)
                u = u << 6 | (byte(pos++) & 0x3F);
            if (!sequence) f.glyph_of.emplace(u, g);
        }
    return f;
}

std::string convert(std::string const& data, std::size_t width, std::size_t height) {
    psf const f = parse(data);
    if (f.width != width || f.height != height)
        throw std::runtime_error("the font's glyphs are " + std::to_string(f.width) + "x" +
                                 std::to_string(f.height));
    // Rounds up to whole bytes: a width of 8 takes one byte per row, 9 or 16 take two.
    std::size_t const row_bytes = (width + 7) / 8;
    std::string out(256 * height * row_bytes, '\0');
    for (int code = 0; code < 256; ++code) {
        auto const it = f.glyph_of.find(code_point(code));
        // Zero is tested on its own because the font may itself map code point 0 to a glyph.
        // Skipped codes keep the zero bytes out was filled with.
        if (code_point(code) == 0 || it == f.glyph_of.end()) continue;
        for (std::size_t i = 0; i < height * row_bytes; ++i) {
            // Console fonts put the leftmost pixel in the top bit.
            unsigned const msb_first =
                static_cast<unsigned char>(data.at(f.first_glyph + it->second * f.glyph_bytes + i));
            // Mirrors the byte, so 0xC0, the two leftmost pixels, becomes 0x03.
            unsigned lsb_first = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (msb_first & (0x80u >> bit)) lsb_first |= 1u << bit;
            out[static_cast<std::size_t>(code) * height * row_bytes + i] = static_cast<char>(lsb_first);
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    std::size_t width = 0, height = 0;
    if (argc != 4 || std::sscanf(argv[3], "%zux%zu", &width, &height) != 2) {
        std::cerr << "usage: make_font <console font .psf.gz> <output> <glyph width>x<glyph height>\n";
        return 2;
    }
    try {
        tools::write_file(argv[2], convert(gunzip(argv[1]), width, height));
    } catch (std::exception const& e) {
        std::cerr << "make_font: " << e.what() << '\n';
        return 1;
    }
}
