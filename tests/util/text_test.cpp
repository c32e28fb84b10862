/*
 * Checks the text helpers: turning bytes of several encodings into UTF-8 with plain line feeds,
 * converting to and from wide strings, indenting, and rounding to 32 bits. The byte conversion
 * picks the encoding by the byte order mark. It is lenient with bad UTF-8, which it logs and
 * passes on, but throws on bad UTF-16, and the wide conversions throw on malformed input too.
 */
#include "util/text.hpp"

#include "support/log_recorder.hpp"
#include "support/tools.hpp"

#include <gtest/gtest.h>

#include <boost/math/policies/error_handling.hpp>
#include <utf8.h>

using test_support::hex;

TEST(as_utf8, bytes_to_text) {
    using namespace std::string_literals;
    struct row {
        // Literals are split after some hex escapes because a following letter such as A or b
        // would be read as another hex digit. The `s` suffix keeps zero bytes.
        std::string bytes;
        std::string text;
        char const* logged; // the text the invalid-UTF-8 message carries, if any
    };
    // Just one leading mark is removed, so a second one stays as text. An odd last byte of UTF-16
    // is dropped. CR LF is taken as one line end before a lone CR is, so "\r\r\n\n" makes three.
    // The last row shows that the log carries the text with its line ends still unchanged.
    row const rows[] = {
        {"\xEF\xBB\xBF"
         "A",
         "A", nullptr},
        {"\xEF\xBB\xBF", "", nullptr},
        {"\xEF\xBB\xBF\xEF\xBB\xBF", "\xEF\xBB\xBF", nullptr},
        {"\xEF\xBB", "\xEF\xBB", "\xEF\xBB"},
        {"\xFF\xFE"
         "A\0\r\0\n\0"s,
         "A\n", nullptr},
        {"\xFE\xFF\0A\0B"s, "AB", nullptr},
        {"\xFE\xFF\0A\0"s, "A", nullptr},
        {"\xFF\xFE", "", nullptr},
        {"\xFE\xFF\xD8\x34\xDD\x1E", "\xF0\x9D\x84\x9E", nullptr},
        {"a\r\nb\rc\r", "a\nb\nc\n", nullptr},
        {"\r", "\n", nullptr},
        {"\r\r\n\n", "\n\n\n", nullptr},
        {"", "", nullptr},
        {"a\xFF"
         "b",
         "a\xFF"
         "b",
         "a\xFF"
         "b"},
        {"\xC0\x80", "\xC0\x80", "\xC0\x80"},
        {"\xED\xA0\x80\r\n", "\xED\xA0\x80\n", "\xED\xA0\x80\r\n"},
    };
    for (auto const& r : rows) {
        // A fresh recorder for each row keeps messages of earlier rows out of the comparison.
        test_support::log_recorder rec;
        EXPECT_EQ(hex(tavrenk::as_utf8(r.bytes)), hex(r.text)) << hex(r.bytes);
        std::vector<std::string> expected_log;
        if (r.logged) expected_log.push_back("err Invalid utf8: "s + r.logged);
        EXPECT_EQ(rec.messages, expected_log) << hex(r.bytes);
    }
}

TEST(as_utf8, malformed_utf16_throws) {
    using namespace std::string_literals;
    // In turn: a high surrogate followed by a plain letter, a low surrogate alone, and a high
    // surrogate at the end of the input.
    for (auto const& bytes : {"\xFF\xFE\x00\xD8"
                              "A\0"s,
                              "\xFF\xFE\x00\xDC"s, "\xFE\xFF\xD8\x00"s})
        EXPECT_THROW(tavrenk::as_utf8(bytes), utf8::invalid_utf16) << hex(bytes);
}

// UTF-16 of either byte order, made by iconv, comes back as the text it was made from.
TEST(as_utf8, utf16_from_iconv) {
    if (!test_support::have_tool("iconv")) GTEST_SKIP() << "iconv not installed";
    std::string const text =
        "Brellam sagt: \xC3\xA9t\xC3\xA9, \xE2\x82\xAC 5, \xF0\x9D\x84\x9E\r\nzweite Zeile\r";
    test_support::temp_dir dir;
    auto const source = dir.write("source.txt", text);
    struct row {
        // The names with an explicit byte order make iconv leave out the mark, so the test puts it
        // in front itself.
        char const* encoding;
        std::string mark;
    };
    for (auto const& r : {row{"UTF-16LE", "\xFF\xFE"}, row{"UTF-16BE", "\xFE\xFF"}}) {
        auto const utf16 =
            test_support::run_command(std::string("iconv -f UTF-8 -t ") + r.encoding + " " + source);
        // Let iconv read the marked bytes too, so both byte orders are checked by it.
        auto const marked = dir.write("marked.txt", r.mark + utf16);
        EXPECT_EQ(test_support::run_command("iconv -f UTF-16 -t UTF-8 " + marked), text) << r.encoding;
        test_support::log_recorder rec;
        EXPECT_EQ(tavrenk::as_utf8(r.mark + utf16),
                  "Brellam sagt: \xC3\xA9t\xC3\xA9, \xE2\x82\xAC 5, \xF0\x9D\x84\x9E\nzweite Zeile\n")
            << r.encoding;
        EXPECT_TRUE(rec.messages.empty()) << r.encoding;
    }
}

TEST(text, wide_strings) {
    EXPECT_EQ(tavrenk::as_utf8(std::wstring(L"\u00E9\U0001D11E")), "\xC3\xA9\xF0\x9D\x84\x9E");
    EXPECT_EQ(tavrenk::as_utf8(std::wstring()), "");
    EXPECT_EQ(tavrenk::utf8_to_wstring("\xC3\xA9\xF0\x9D\x84\x9E"), std::wstring(L"\u00E9\U0001D11E"));
    EXPECT_EQ(tavrenk::utf8_to_wstring(""), std::wstring());
    EXPECT_THROW(tavrenk::as_utf8(std::wstring(1, static_cast<wchar_t>(0xD800))), utf8::invalid_code_point);
    // 0x110000 is one past the last code point, and the cast keeps it only where `wchar_t` has 32
    // bits.
    EXPECT_THROW(tavrenk::as_utf8(std::wstring(1, static_cast<wchar_t>(0x110000))), utf8::invalid_code_point);
    // The three failures differ: a sequence cut short, an overlong form of zero, and an encoded
    // surrogate.
    EXPECT_THROW(tavrenk::utf8_to_wstring("\xC3"), utf8::not_enough_room);
    EXPECT_THROW(tavrenk::utf8_to_wstring("\xC0\x80"), utf8::invalid_utf8);
    EXPECT_THROW(tavrenk::utf8_to_wstring("\xED\xA0\x80"), utf8::invalid_code_point);
}

TEST(text, indent) {
    struct row {
        char const* text;
        int n;
        // Empty lines are indented as well, and so is an empty text, but nothing follows a final
        // line feed.
        char const* expected;
    };
    for (auto const& r : {row{"a\nb", 2, "  a\n  b"}, row{"a\n", 2, "  a\n"}, row{"", 3, "   "},
                          row{"\n\n", 1, " \n \n"}, row{"a\nb\n", 0, "a\nb\n"}})
        EXPECT_EQ(tavrenk::indent(r.text, r.n), r.expected) << r.text << " " << r.n;
    EXPECT_THROW(tavrenk::indent("a", -1), std::length_error);
}

TEST(text, lround) {
    struct row {
        double x;
        std::int32_t expected;
    };
    // Halves go away from zero. 0.49999999999999994 is the largest double below 0.5; adding 0.5 to
    // it would round to 1.0, so a simple floor(x + 0.5) would give 1.
    for (auto const& r :
         {row{2.5, 3}, row{-2.5, -3}, row{0.49999999999999994, 0}, row{-0.5, -1}, row{1e9, 1000000000},
          row{2147483647.4, 2147483647}, row{-2147483648.4, -2147483647 - 1}})
        EXPECT_EQ(tavrenk::lround(r.x), r.expected) << r.x;
    // The range applies to the rounded result: 2147483647.4 is accepted above, while 2147483647.5
    // would round to 2147483648 and is refused.
    for (double x : {std::nan(""), HUGE_VAL, -HUGE_VAL, 2147483647.5, -2147483648.5, 1e10})
        EXPECT_THROW(tavrenk::lround(x), boost::math::rounding_error) << x;
}
