/*
 * Turns byte strings into base64 text and back, keeping no state between calls. The encoder looks
 * values up in a table while the decoder works them out from character ranges, so the two must
 * agree.
 */
#include "util/base64.hpp"

#include "core/exception.hpp"

#include <cstdint>

namespace tavrenk {
namespace {

char const alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

uint8_t decode_value(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c - 'A');
    if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 26);
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0' + 52);
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    BOOST_THROW_EXCEPTION(data_error("Illegal base64 character"));
}

} // namespace

std::string base64_encode(std::string const& bytes) {
    std::size_t const groups = (bytes.size() + 2) / 3;
    std::string text;
    text.reserve(groups * 4 + groups / 16 + 1);
    // Bytes past the end read as zero, which fills up the last group.
    auto byte = [&](std::size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u; };
    for (std::size_t g = 0; g < groups; ++g) {
        std::size_t const i = g * 3;
        uint32_t const bits = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        std::size_t const present = std::min<std::size_t>(3, bytes.size() - i);
        // A group of n bytes gives n + 1 characters and then padding: the single byte 65 becomes
        // "QQ==".
        for (std::size_t k = 0; k < 4; ++k)
            text.push_back(k <= present ? alphabet[(bits >> (18 - 6 * k)) & 63] : '=');
        if (g % 16 == 15) text.push_back('\n');
    }
    if (groups % 16 != 0) text.push_back('\n');
    return text;
}

std::string base64_decode(std::string const& text) {
    std::string bytes;
    uint32_t accumulator = 0;
    unsigned pending = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char const c = text[i];
        if (c == '\n') continue;
        if (c == '=') {
            for (++i; i < text.size(); ++i)
                if (text[i] != '=' && text[i] != '\n')
                    BOOST_THROW_EXCEPTION(data_error("Illegal base64 character"));
            break;
        }
        // Older bits fall off the top of the unsigned accumulator, which does no harm because they
        // have already been written out.
        accumulator = accumulator << 6 | decode_value(c);
        // pending counts bits not yet written and goes 0, 6, 4, 2, 0 over four characters. Bits
        // left over at the end are dropped.
        if (pending < 2) {
            pending += 6;
        } else {
            bytes.push_back(static_cast<char>(accumulator >> (pending - 2)));
            pending -= 2;
        }
    }
    return bytes;
}

} // namespace tavrenk
