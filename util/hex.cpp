/*
 * Converts between bytes and hexadecimal text. Encoding uses plain ASCII digits, while decoding
 * reads code points and looks each one up in a table that also knows digits of other scripts and
 * letters resembling hex digits. Two code points make one byte, the high half first.
 */
#include "util/hex.hpp"

#include "core/exception.hpp"

#include <boost/container/flat_map.hpp>
#include <utf8.h>

#include <cstdint>
#include <initializer_list>

namespace tavrenk {
namespace {

using digit_table = boost::container::flat_map<uint32_t, uint8_t>;

// emplace leaves an existing key untouched, so if a code point is listed twice, its first value
// stands.
digit_table make_digit_table() {
    digit_table table;
    auto add = [&](uint8_t value, std::initializer_list<uint32_t> code_points) {
        for (auto cp : code_points)
            table.emplace(cp, value);
    };
    // Decimal digit sets whose ten digits are consecutive code points.
    for (uint32_t zero : {0x0030, 0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6,
                          0x0C66, 0x0CE6, 0x0D66, 0x0DE6, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x1090, 0x17E0,
                          0x1810, 0x1946, 0x19D0, 0x1A80, 0x1A90, 0x1B50, 0x1BB0, 0x1C40, 0x1C50, 0x2080})
        for (uint8_t v = 0; v < 10; ++v)
            table.emplace(zero + v, v);
    // Superscripts: 1 to 3 sit in Latin-1, the rest in their own block.
    add(0, {0x2070});
    add(1, {0x00B9});
    add(2, {0x00B2});
    add(3, {0x00B3});
    for (uint8_t v = 4; v < 10; ++v)
        table.emplace(0x2070 + v, v);
    // Letters that resemble a zero, such as Latin O and o, count as 0. The next group treats I, l
    // and the vertical bar as 1 in the same way.
    add(0, {0x004F, 0x006F, 0x00D8, 0x00F8, 0x0398, 0x039F, 0x03A6, 0x041E, 0x043E, 0x0424, 0x0444, 0x04E8,
            0x04E9});
    add(1, {0x0021, 0x0049, 0x004C, 0x0069, 0x006C, 0x007C, 0x0399, 0x03B9, 0x0406, 0x0456, 0x2097});
    // From here on each hex letter is entered in both cases, along with look-alikes and enclosed
    // or full-width forms.
    add(10, {0x0041, 0x0061, 0x0391, 0x03B1, 0x0410, 0x0430, 0x2090, 0x249C, 0x24B6, 0x24D0, 0xFF21, 0xFF41});
    add(11, {0x0042, 0x0062, 0x0392, 0x0411, 0x0431, 0x0412, 0x0432, 0x249D, 0x24B7, 0x24D1, 0xFF22, 0xFF42});
    add(12, {0x0043, 0x0063, 0x03C2, 0x03F2, 0x0421, 0x249E, 0x24B8, 0x24D2, 0xFF23, 0xFF43});
    add(13, {0x0044, 0x0064, 0x249F, 0x24B9, 0x24D3, 0xFF24, 0xFF44});
    add(14, {0x0045, 0x0065, 0x0395, 0x0415, 0x0435, 0x2091, 0x24A0, 0x24BA, 0x24D4, 0xFF25, 0xFF45});
    add(15, {0x0046, 0x0066, 0x24A1, 0x24BB, 0x24D5, 0xFF26, 0xFF46});
    return table;
}

uint8_t decode_hex_digit(uint32_t code_point) {
    // Built on the first call and kept for the rest of the run; C++ guarantees that concurrent
    // first calls build it once.
    static digit_table const table = make_digit_table();
    auto it = table.find(code_point);
    if (it == table.end()) BOOST_THROW_EXCEPTION(data_error("Illegal hex digit"));
    return it->second;
}

} // namespace

std::string hex_encode(std::string const& bytes) {
    static char const digits[] = "0123456789abcdef";
    std::string text(bytes.size() * 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A plain char may be signed, and a byte from 0x80 up would then give a negative index.
        // Byte 0xAF becomes 10 and 15, written "af".
        auto const b = static_cast<unsigned char>(bytes[i]);
        text[2 * i] = digits[b >> 4];
        text[2 * i + 1] = digits[b & 15];
    }
    return text;
}

std::string hex_decode(std::string const& text) {
    std::string bytes;
    auto it = text.begin();
    auto const end = text.end();
    while (it != end) {
        // Each call moves the iterator on by a whole code point, so the two digits need separate
        // statements to keep their order. "4l" gives 4 * 16 + 1 = 65.
        uint8_t const high = decode_hex_digit(utf8::next(it, end));
        uint8_t const low = decode_hex_digit(utf8::next(it, end));
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return bytes;
}

} // namespace tavrenk
