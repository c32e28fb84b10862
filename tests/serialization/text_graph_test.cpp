// The object-graph text form: exact text from the encoder, hand-written text read by the decoder, and
// damaged text refused at the right token.
#include "core/serialization/text.hpp"

#include "serialization/tvss_support.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace {

using tavrenk::qstring;
using tavrenk::serialization_detail::text_decoder;
using tavrenk::serialization_detail::text_encoder;
using tvss_test::failure;
using tvss_test::failure_of;

std::string const header = "[\n  't',\n  138,\n";

// Nothing closes the document here, so content that is read through finish() must bring its own
// "]".
text_decoder decoder_of(std::string const& content) {
    return text_decoder(header + content, qstring("t"));
}

TEST(text_graph, worked_example_both_ways) {
    text_encoder e(qstring("t"));
    tvss_test::write_worked_example(e);
    std::string const expected = "[\n"
                                 "  't',\n"
                                 "  138,\n"
                                 "  &0 \"A\"(\n"
                                 "    :x 1,\n"
                                 "    :self *0,\n"
                                 "  ),\n"
                                 "],\n";
    // Stops the test on a mismatch, because the decoder below is given the expected text.
    ASSERT_EQ(e.result(), expected);

    text_decoder d(expected, qstring("t"));
    tvss_test::read_worked_example(d, 0);
}

TEST(text_graph, empty_document) {
    text_encoder e(qstring("t"));
    e.finish();
    EXPECT_EQ(e.result(), header + "],\n");
    text_decoder d(e.result(), qstring("t"));
    EXPECT_EQ(d.get_version(), 138);
    // With no elements, the closing bracket comes straight after the version, and that already
    // counts as the end.
    EXPECT_TRUE(d.is_end());
    d.finish();
}

TEST(text_graph, every_kind_of_element_and_its_layout) {
    text_encoder e(qstring("t"));
    e.write_field_name(qstring("list"));
    e.begin_array();
    e.write_null();
    e.write_bool(true);
    e.write_bool(false);
    e.write_int(-5);
    e.write_uint(~0ull);
    unsigned char const raw[] = {0, 255};
    // In this form bytes are written as plain integers, one element each, so 0 and 255 come back
    // through read_int() below.
    e.write_bytes(raw, 2);
    // Static names stand in double quotes and strings in single quotes, which is how the decoder
    // tells them apart. Here the double quote inside the name has to be escaped.
    e.write_static_name(qstring("st\"a"));
    e.end_array();
    e.write_field_name(qstring("empty"));
    e.write_string(qstring(""));
    EXPECT_EQ(e.result(), header + "  :list [\n"
                                   "    null,\n"
                                   "    true,\n"
                                   "    false,\n"
                                   "    -5,\n"
                                   "    18446744073709551615,\n"
                                   "    0,\n"
                                   "    255,\n"
                                   "    \"st\\\"a\",\n"
                                   "  ],\n"
                                   "  :empty '',\n");

    // The text was taken before any finish(), so the closing bracket is added by hand.
    text_decoder d(e.result() + "],\n", qstring("t"));
    EXPECT_EQ(d.read_field_name(), qstring("list"));
    EXPECT_TRUE(d.is_array());
    d.begin_array();
    EXPECT_TRUE(d.is_null());
    d.read_null();
    // The predicates look at the next element without consuming it, so the read after each one
    // still finds it.
    EXPECT_TRUE(d.is_bool());
    EXPECT_TRUE(d.read_bool());
    EXPECT_FALSE(d.read_bool());
    EXPECT_TRUE(d.is_int());
    EXPECT_EQ(d.read_int(), -5);
    EXPECT_EQ(d.read_uint(), ~0ull);
    EXPECT_EQ(d.read_int(), 0);
    EXPECT_EQ(d.read_int(), 255);
    EXPECT_TRUE(d.is_static_name());
    EXPECT_FALSE(d.is_string());
    EXPECT_EQ(d.read_static_name(), qstring("st\"a"));
    // True at the bracket closing the inner array, not only at the end of the document.
    EXPECT_TRUE(d.is_end());
    d.end_array();
    d.expect_field_name(qstring("empty"));
    EXPECT_TRUE(d.is_string());
    EXPECT_FALSE(d.is_static_name());
    EXPECT_EQ(d.read_string(), qstring(""));
    d.finish();
}

TEST(text_graph, escapes_bytes_and_reads_every_byte_back) {
    text_encoder e(qstring("t"));
    // The last byte is not ASCII and is written as a byte escape, so the output remains plain
    // ASCII.
    e.write_string(qstring("'\\\n\xE9"));
    EXPECT_EQ(e.result(), header + "  '\\'\\\\\\n\\Xe9',\n");

    std::string all;
    // The counter is an int because an 8-bit one would never reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    // Braces are needed: with parentheses this line would declare a function taking a qstring
    // named all. Using the bytes as the document id tests the header's quoting too.
    text_encoder every{qstring(all)};
    every.write_string(qstring(all));
    every.write_static_name(qstring(all));
    every.finish();
    text_decoder d(every.result(), qstring(all));
    EXPECT_EQ(d.read_string().str(), all);
    EXPECT_EQ(d.read_static_name().str(), all);
    d.finish();
}

TEST(text_graph, doubles) {
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const inf = std::numeric_limits<double>::infinity();
    struct row {
        double x;
        char const* text;
    } const rows[] = {
        {0.1, "0.10000000000000001"},
        {1e300, "1.0000000000000001e+300"},
        {-2.5, "-2.5"},
        {0.0, "0"},
        {-0.0, "-0"},
        {5e-324, "4.9406564584124654e-324"},
        {inf, "inf"},
        {-inf, "-inf"},
        {nan, "nan"},
        {-nan, "-nan"},
    };
    for (auto const& r : rows) {
        text_encoder e(qstring("t"));
        e.write_float(r.x);
        EXPECT_EQ(e.result(), header + "  " + r.text + ",\n") << r.text;
        auto d = decoder_of(std::string(r.text) + ",");
        EXPECT_TRUE(d.is_float()) << r.text;
        auto const back = d.read_float();
        // A NaN is only checked to be a NaN. Other values are compared bit by bit, because ==
        // would accept 0 in place of -0.
        if (std::isnan(r.x))
            EXPECT_TRUE(std::isnan(back)) << r.text;
        else
            EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(r.x)) << r.text;
    }
    EXPECT_FALSE(decoder_of("0.5").is_int());
    // An integer also counts as a float. It has to, since 0.0 is written as "0" with no decimal
    // point.
    EXPECT_TRUE(decoder_of("5").is_float());
}

TEST(text_graph, hand_written_separators_and_comments) {
    // The same object with commas, with colons as separators, and with a comment. Separators may
    // be missing before a closing bracket or present after the last one.
    for (std::string const content : {"&0 \"A\"( :x 1, :self *0 ) ]", "&0 \"A\"(:x 1: :self *0:): ]:",
                                      "# a comment\n&0 \"A\"(\n :x 1, # another\n:self *0,),],"}) {
        auto d = decoder_of(content);
        EXPECT_EQ(d.begin_object(0), qstring("A")) << content;
        d.expect_field_name(qstring("x"));
        EXPECT_EQ(d.read_int(), 1);
        d.expect_field_name(qstring("self"));
        EXPECT_EQ(d.read_object_ref(), 0);
        d.end_object();
        d.finish();
    }
    // Without a comma the member name's colon is taken as the separator.
    auto d = decoder_of("1 :x 2");
    d.read_int();
    EXPECT_EQ(failure_of([&] { d.read_field_name(); }), (failure{"expected symbol ':'", -1, 4}));
}

TEST(text_graph, peeking_member_names) {
    auto d = decoder_of(":x 1, 5, : 7");
    EXPECT_EQ(d.peek_field_name(), qstring("x"));
    EXPECT_EQ(d.read_field_name(), qstring("x"));
    // The name has been consumed and a value comes next; an empty string means there is no member
    // name here.
    EXPECT_EQ(d.peek_field_name(), qstring(""));
    EXPECT_EQ(d.read_int(), 1);
    EXPECT_EQ(d.peek_field_name(), qstring(""));
    EXPECT_EQ(d.read_int(), 5);
    EXPECT_EQ(d.peek_field_name(), qstring(""));
    // A lone colon counts as a field name although its peeked name is empty, so an empty peek does
    // not prove that no field follows.
    EXPECT_TRUE(d.is_field_name());
}

TEST(text_graph, predicates_at_the_end_of_the_input) {
    // The input stops right after the version. Most predicates then answer calmly, but the two
    // that examine quotes throw, so test is_end() before calling them.
    text_decoder d("[ 't' 138", qstring("t"));
    EXPECT_TRUE(d.is_end());
    EXPECT_FALSE(d.is_null());
    EXPECT_FALSE(d.is_int());
    EXPECT_FALSE(d.is_float());
    EXPECT_FALSE(d.is_bool());
    EXPECT_FALSE(d.is_object());
    EXPECT_EQ(failure_of([&] { d.is_string(); }).message, "Access past end of line");
    EXPECT_EQ(failure_of([&] { d.is_static_name(); }).message, "Access past end of line");
    EXPECT_EQ(failure_of([&] { d.finish(); }).message, "expected symbol ']'");
}

TEST(text_graph, failures) {
    using call = std::function<void(text_decoder&)>;
    struct row {
        std::string content;
        call act;
        failure expected;
    } const rows[] = {
        {"&3 \"A\"(", [](auto& d) { d.begin_object(2); }, {"Invalid object number", -1, 4}},
        {"&4294967296 \"A\"(", [](auto& d) { d.begin_object(0); }, {"Invalid object number", -1, 4}},
        {"*2147483648,", [](auto& d) { d.read_object_ref(); }, {"Integer out of range.", -1, 4}},
        {":y 1", [](auto& d) { d.expect_field_name(qstring("x")); }, {"unexpected field name: x", -1, 4}},
        {":two-part 1",
         [](auto& d) {
             // The name ends at the hyphen, so this read succeeds with "two", and the number read
             // next meets "-part".
             d.read_field_name();
             d.read_int();
         },
         {"expected number", -1, 4}},
        {"'s'", [](auto& d) { d.read_static_name(); }, {"expected string", -1, 4}},
        {"\"s\"", [](auto& d) { d.read_string(); }, {"expected single quote string", -1, 4}},
        {"maybe", [](auto& d) { d.read_bool(); }, {"expected keyword 'false'", -1, 4}},
        {"nil", [](auto& d) { d.read_null(); }, {"expected keyword 'null'", -1, 4}},
        {"'\\ud800'", [](auto&) {}, {"Invalid code point", -1, -1}},
    };
    for (auto const& r : rows)
        EXPECT_EQ(failure_of([&] {
                      // The decoder is built inside the checked call because the bad code point is
                      // already refused during construction; that row's act does nothing.
                      auto d = decoder_of(r.content);
                      r.act(d);
                  }),
                  r.expected)
            << r.content;

    EXPECT_EQ(failure_of([] { text_decoder("[ 'u' 138 ]", qstring("t")); }),
              (failure{"serialization id mismatch", -1, 1}));
    EXPECT_EQ(failure_of([] { text_decoder("[ 't' 2147483648 ]", qstring("t")); }),
              (failure{"Integer out of range.", -1, 1}));
    EXPECT_EQ(failure_of([] { text_decoder("", qstring("t")); }).message, "expected symbol '['");
}

} // namespace
