/*
 * Pins the hex, base64 and SHA-512 helpers with literal byte strings, round trips and the output
 * of the coreutils commands. Tests that need a command skip themselves when it is not installed.
 * Bad characters are checked through data_error_text, which returns the description of the
 * data_error it catches, while malformed UTF-8 surfaces as the UTF-8 library's own exceptions. The
 * tests share no state.
 */
#include "util/base64.hpp"
#include "util/hex.hpp"
#include "util/sha512.hpp"

#include "expect_error.hpp"
#include "sample_bytes.hpp"

#include <gtest/gtest.h>

#include <utf8.h>

#include <map>

using namespace std::string_literals;

namespace {

// utf8::append throws for surrogates, so callers must leave them out. U+FF26 becomes the three
// bytes EF BC A6.
std::string utf8_of(std::initializer_list<uint32_t> code_points) {
    std::string s;
    for (auto cp : code_points)
        utf8::append(static_cast<char32_t>(cp), std::back_inserter(s));
    return s;
}

} // namespace

TEST(hex, encodes_lower_case_pairs) {
    EXPECT_EQ(tavrenk::hex_encode(""), "");
    EXPECT_EQ(tavrenk::hex_encode("\x00\xff\x1a"s), "00ff1a");
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(tavrenk::hex_decode(tavrenk::hex_encode(all)), all);
}

TEST(hex, decodes_digits_and_look_alikes) {
    struct row {
        std::string text;
        std::string bytes;
    } const rows[] = {
        {"", ""},
        {"00FF1a", "\x00\xff\x1a"s},
        {"O1", "\x01"},
        {"lI", "\x11"},
        {"!|", "\x11"},
        {utf8_of({0xFF26, 0xFF46}), "\xff"}, // full-width F, f
        {utf8_of({0x0664, 0x0662}), "\x42"}, // Arabic-Indic four, two
        {utf8_of({0xFF26, '0'}), "\xf0"},    // forms may mix within a pair
        {utf8_of({0x00B9, 0x2079}), "\x19"}, // superscript one, nine
        {utf8_of({0x2080, 0x2089}), "\x09"}, // subscript zero, nine
        {utf8_of({0x24B6, 0x24D5}), "\xaf"}, // circled A, f
        {utf8_of({0x249C, 0x24A1}), "\xaf"}, // parenthesised a, f
        {utf8_of({0x0412, 0x03C2}), "\xbc"}, // Cyrillic ve, Greek final sigma
        {utf8_of({0x04E9, 0x2097}), "\x01"}, // Cyrillic barred o, subscript l
        {utf8_of({0x1C50, 0x1C59}), "\x09"}, // Ol Chiki zero, nine
    };
    for (auto const& r : rows)
        EXPECT_EQ(tavrenk::hex_decode(r.text), r.bytes) << r.text;
}

// Every accepted code point lies in the Basic Multilingual Plane; count how many map to each value.
TEST(hex, digit_table_has_the_documented_shape) {
    std::map<int, int> per_value;
    for (uint32_t cp = 0; cp < 0x10000; ++cp) {
        // Surrogates cannot be encoded: utf8_of would throw an exception that the data_error
        // handler below does not catch.
        if (cp >= 0xD800 && cp < 0xE000) continue;
        try {
            // The fixed '0' leaves the tested digit in the high four bits: 'A' gives 0xA0, and
            // 0xA0 >> 4 is 10. Without the unsigned cast, 0xF0 could turn negative and be counted
            // under -1.
            auto const byte = tavrenk::hex_decode(utf8_of({cp, '0'}));
            ++per_value[static_cast<unsigned char>(byte[0]) >> 4];
        } catch (tavrenk::data_error const&) {
        }
    }
    // The counts add up to 393 accepted code points; adding or dropping a look-alike in the
    // decoder changes them.
    std::map<int, int> const expected = {{0, 44},  {1, 42}, {2, 31},  {3, 31}, {4, 31},  {5, 31},
                                         {6, 31},  {7, 31}, {8, 31},  {9, 31}, {10, 12}, {11, 12},
                                         {12, 10}, {13, 7}, {14, 11}, {15, 7}};
    EXPECT_EQ(per_value, expected);
}

TEST(hex, refuses_what_is_not_a_digit_pair) {
    // Well-formed characters that are not digits give a data_error, and white space is not
    // skipped, even between pairs.
    for (std::string text : {"0 1", "0x1F", "0g", "00\n11", "\t0"})
        EXPECT_EQ(test::data_error_text([&] { tavrenk::hex_decode(text); }), "Illegal hex digit") << text;
    EXPECT_THROW(tavrenk::hex_decode("abc"), utf8::not_enough_room);
    EXPECT_THROW(tavrenk::hex_decode("0\xEF\xBC"), utf8::not_enough_room); // cut-off sequence
    // The literals here are split because a hex escape takes in every hex digit that follows:
    // \xFF0 would be one oversized escape.
    EXPECT_THROW(tavrenk::hex_decode("\xFF"
                                     "0"),
                 utf8::invalid_utf8);
    EXPECT_THROW(tavrenk::hex_decode("\xC0\xB0"
                                     "0"),
                 utf8::invalid_utf8); // overlong "0"
    EXPECT_THROW(tavrenk::hex_decode("\xED\xA0\x80"
                                     "0"),
                 utf8::invalid_code_point); // surrogate
}

TEST(base64, matches_coreutils_line_by_line) {
    if (!test_support::have_tool("base64")) GTEST_SKIP() << "base64 not installed";
    // A 64-character line holds 48 bytes, so 47, 48 and 49 lie around the first line break and 96
    // fills two lines exactly.
    for (std::size_t size : {0, 1, 2, 3, 47, 48, 49, 96, 1000, 4099}) {
        auto const bytes = test::sample_bytes(size, false, static_cast<unsigned>(size));
        auto const ours = tavrenk::base64_encode(bytes);
        EXPECT_EQ(ours, test::pipe_through("base64 -w 64", bytes)) << size;
        EXPECT_EQ(tavrenk::base64_decode(ours), bytes) << size;
    }
    EXPECT_EQ(tavrenk::base64_encode("foobar"), "Zm9vYmFy\n");
}

// Missing or repeated padding, line breaks inside a group and the URL-safe - and _ are accepted.
// In "-_8=" the characters carry 62, 63 and 60, whose bits join to FB FF. A lone Z holds six bits,
// too few for a byte, and yields nothing.
TEST(base64, decodes_leniently) {
    struct row {
        std::string text;
        std::string bytes;
    } const rows[] = {
        {"", ""},
        {"Zm9v", "foo"},
        {"Zm9v\n", "foo"},
        {"Zm8=", "fo"},
        {"Zm8", "fo"},
        {"Zm8=\n=\n", "fo"},
        {"Zm9v\nYmFy\n", "foobar"},
        {"+/8=", "\xfb\xff"},
        {"-_8=", "\xfb\xff"},
        {"Z", ""},
        {"Zg==", "f"},
        {"Zm\n9v", "foo"},
    };
    for (auto const& r : rows)
        EXPECT_EQ(tavrenk::base64_decode(r.text), r.bytes) << r.text;
}

TEST(base64, refuses_foreign_characters) {
    struct row {
        std::string text;
        // Part of the name of the throwing function: decode_value for a bad character among the
        // data, base64_decode for more data or a space after the padding.
        char const* thrower;
    } const rows[] = {
        {"Zm8=Zg==", "base64_decode"}, {"Zm9v\r\n", "decode_value"}, {" Zm9v", "decode_value"},
        {"Zm\t9v", "decode_value"},    {"Zm9v\x80", "decode_value"}, {"Zm8=\n \n", "base64_decode"},
    };
    for (auto const& r : rows) {
        std::string function;
        EXPECT_EQ(test::data_error_text([&] { tavrenk::base64_decode(r.text); }, &function),
                  "Illegal base64 character")
            << r.text;
        EXPECT_NE(function.find(r.thrower), std::string::npos) << function;
    }
}

TEST(sha512, matches_sha512sum) {
    if (!test_support::have_tool("sha512sum")) GTEST_SKIP() << "sha512sum not installed";
    // Padding takes at least 17 bytes of a 128-byte block, so 111 is the longest message that fits
    // one block and 112 needs a second.
    for (std::size_t size : {0, 3, 111, 112, 128, 100000}) {
        auto const bytes = test::sample_bytes(size, false, 7);
        auto const digest = tavrenk::sha512(bytes);
        EXPECT_EQ(tavrenk::hex_encode(std::string(digest.begin(), digest.end())),
                  test::pipe_through("sha512sum", bytes).substr(0, 128))
            << size;
    }
}

TEST(sha512, two_parts_hash_as_their_concatenation) {
    auto const abc = tavrenk::sha512("abc");
    EXPECT_EQ(tavrenk::hex_encode(std::string(abc.begin(), abc.begin() + 4)), "ddaf35a1");
    EXPECT_EQ(tavrenk::sha512("ab", "c"), abc);
    EXPECT_EQ(tavrenk::sha512("", "abc"), abc);
    EXPECT_EQ(tavrenk::sha512("abc", ""), abc);
    auto const big = test::sample_bytes(1000);
    // 333 is 2 * 128 + 77, so the second part starts in the middle of a block.
    EXPECT_EQ(tavrenk::sha512(big.substr(0, 333), big.substr(333)), tavrenk::sha512(big));
}
