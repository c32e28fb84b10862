// The compact object-graph codec: byte-exact forms both ways, and damaged input with exact failures.
#include "core/serialization/tvss.hpp"

#include "serialization/tvss_support.hpp"
#include "support/tools.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace tvss_test;
using tavrenk::qstring;
using tavrenk::serialization_detail::tvss_decoder;
using tavrenk::serialization_detail::tvss_encoder;

// A graph of type "t" up to its content.
std::string header() {
    // After the signature, 0xF3 opens the top-level array, 0xA1 't' is a one-byte string with the
    // document type, and 0x81 0x8A is an integer in one byte, 0x8A = 138, the version.
    return signature() + bytes({0xF3, 0xA1, 't', 0x81, 0x8A});
}

// The closing 0xFF is not added, so a test that needs the end marker must list it in the content.
std::string graph(std::initializer_list<int> content) {
    return header() + bytes(content);
}

// The encoder writes the header when it is constructed, so cutting off that many bytes leaves just
// what the test wrote. Works before finish(), in which case no end marker is included.
std::string content_of(tvss_encoder& e) {
    return e.result().substr(header().size());
}

// The first 0xFF closes the object opened by 0xF6 and the second closes the top-level array. The
// pointer back to the object is 0xE3 0x00, a reference to object 0, which is how a cycle is
// written without repeating the object.
TEST(tvss_graph, worked_example_both_ways) {
    tvss_encoder e(qstring("t"));
    write_worked_example(e);
    auto const expected =
        graph({0xF6, 0xA1, 'A', 0xB1, 'x', 0x01, 0xB4, 's', 'e', 'l', 'f', 0xE3, 0x00, 0xFF, 0xFF});
    ASSERT_EQ(test_support::hex(e.result()), test_support::hex(expected));

    tvss_decoder d(expected, qstring("t"));
    read_worked_example(d, 5); // objects carry no number in the bytes
}

TEST(tvss_graph, empty_document) {
    tvss_encoder e(qstring("t"));
    e.finish();
    // finish() adds one 0xFF, which closes the array that the header opened.
    EXPECT_EQ(e.result(), header() + bytes({0xFF}));
    tvss_decoder d(e.result(), qstring("t"));
    EXPECT_EQ(d.get_version(), 138);
    EXPECT_TRUE(d.is_end());
    d.finish();
}

// Strings, member names and static names have their own lead bytes, for literals (0xA, 0xB, 0xC in
// the high nibble) and for references (0xE0, 0xE1, 0xE2), but enter one table in order of first
// appearance. The header's "t" is number 0, "k" becomes 1 and "s" becomes 2. So "k" written as a
// string after it was a member name is 0xE0 0x01, and "s" as kind 1, a member name, is 0xE1 0x02.
TEST(tvss_graph, string_kinds_share_one_numbering) {
    tvss_encoder e(qstring("t"));
    e.write_field_name(qstring("k"));
    e.write_string(qstring("k"));
    e.write_static_name(qstring("s"));
    e.write_static_name(qstring("t"));
    e.write_string_of_kind(qstring("s"), 1);
    EXPECT_EQ(content_of(e), bytes({0xB1, 'k', 0xE0, 0x01, 0xC1, 's', 0xE2, 0x00, 0xE1, 0x02}));

    tvss_decoder d(e.result(), qstring("t"));
    EXPECT_TRUE(d.is_field_name());
    EXPECT_FALSE(d.is_string());
    EXPECT_EQ(d.read_field_name(), qstring("k"));
    EXPECT_TRUE(d.is_string());
    EXPECT_EQ(d.read_string(), qstring("k"));
    EXPECT_TRUE(d.is_static_name());
    EXPECT_EQ(d.read_static_name(), qstring("s"));
    EXPECT_EQ(d.read_static_name(), qstring("t"));
    EXPECT_EQ(d.read_string_of_kind(1), qstring("s"));
}

TEST(tvss_graph, peeking_a_member_name_leaves_the_string_table) {
    // After the peek the table holds "t" and "k" only, so number 2 does not exist yet.
    tvss_decoder d(graph({0xB1, 'k', 0xE1, 0x01, 0xE1, 0x02}), qstring("t"));
    // Peeking twice shows that the position stays put as well. If a peek entered "k" into the
    // table, the last reference in the data would find an entry instead of failing.
    EXPECT_EQ(d.peek_field_name(), qstring("k"));
    EXPECT_EQ(d.peek_field_name(), qstring("k"));
    EXPECT_EQ(d.read_field_name(), qstring("k"));
    EXPECT_EQ(d.read_field_name(), qstring("k"));
    // 23 is the end of the data: 17 header bytes and the 6 bytes of content, since the reference
    // number is read before it is checked.
    EXPECT_EQ(failure_of([&] { d.read_field_name(); }), (failure{"Invalid string reference.", 23}));
}

// Values up to 0x7F are their own byte. Larger ones get 0x80 plus the count of bytes that follow,
// high byte first, so 200 is 0x81 0xC8. Negative ones use 0x90 and hold -1 - n: -129 gives 128,
// hence 0x91 0x80. write_bytes puts out plain integers with no count in front, which is why 5 and
// 200 are read back one by one with read_int.
TEST(tvss_graph, scalars_and_bytes) {
    tvss_encoder e(qstring("t"));
    e.write_null();
    e.write_bool(true);
    e.write_bool(false);
    e.write_uint(~0ull);
    e.write_int(-129);
    unsigned char const raw[] = {5, 200};
    e.write_bytes(raw, 2);
    e.begin_array();
    e.end_array();
    EXPECT_EQ(content_of(e), bytes({0xF0, 0xF2, 0xF1, 0x88}) + std::string(8, '\xFF') +
                                 bytes({0x91, 0x80, 0x05, 0x81, 0xC8, 0xF3, 0xFF}));

    tvss_decoder d(e.result(), qstring("t"));
    d.read_null();
    EXPECT_TRUE(d.read_bool());
    EXPECT_FALSE(d.read_bool());
    EXPECT_EQ(d.read_uint(), ~0ull);
    EXPECT_EQ(d.read_int(), -129);
    EXPECT_EQ(d.read_int(), 5);
    EXPECT_EQ(d.read_int(), 200);
    EXPECT_TRUE(d.is_array());
    d.begin_array();
    d.end_array();

    // The integer whose lead byte 0x82 the caller has taken already.
    tvss_decoder rest(graph({0x01, 0x00}), qstring("t"));
    EXPECT_EQ(rest.read_uint(0x82), 256u);
    // No end marker was written; is_end also holds where the data runs out.
    EXPECT_TRUE(rest.is_end());
}

// Comparing bits keeps 0.0 and -0.0 apart, which == would not. NaNs are equal to each other
// whatever their payload, because the format has one code for them and == would reject them all.
bool same_double(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

double const infinity = std::numeric_limits<double>::infinity();

TEST(tvss_graph, doubles_both_ways) {
    struct row_t {
        double value;
        std::string bytes;
    };
    // Finite nonzero values are 0xE4 or 0xE5 for the sign, then the exponent and the fraction
    // below the leading 1, both as integers. The fraction's bytes are reversed: its highest bits
    // sit in the last byte. 1.5 is binary 1.1, so exponent 0 and 0x80, written 0x81 0x80; -2.5 is
    // -1.01 times 2, so exponent 1 and 0x40. Subnormals are normalized too: the smallest double
    // has exponent -1074 = -1 - 1073, written 0x92 0x04 0x31.
    row_t const rows[] = {
        {0.0, bytes({0xF9})},
        {-0.0, bytes({0xFA})},
        {infinity, bytes({0xF7})},
        {-infinity, bytes({0xF8})},
        {std::numeric_limits<double>::quiet_NaN(), bytes({0xFB})},
        {1.0, bytes({0xE4, 0x00, 0x00})},
        {1.5, bytes({0xE4, 0x00, 0x81, 0x80})},
        {-0.75, bytes({0xE5, 0x90, 0x81, 0x80})},
        {3.0, bytes({0xE4, 0x01, 0x81, 0x80})},
        {-2.5, bytes({0xE5, 0x01, 0x40})},
        {std::ldexp(1.0, -1074), bytes({0xE4, 0x92, 0x04, 0x31, 0x00})},
        {std::ldexp(1.0, -1022), bytes({0xE4, 0x92, 0x03, 0xFD, 0x00})},
        {std::numeric_limits<double>::max(),
         bytes({0xE4, 0x82, 0x03, 0xFF, 0x87, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
    };
    for (auto const& row : rows) {
        tvss_encoder e(qstring("t"));
        e.write_float(row.value);
        EXPECT_EQ(test_support::hex(content_of(e)), test_support::hex(row.bytes)) << row.value;
        tvss_decoder d(e.result(), qstring("t"));
        EXPECT_TRUE(d.is_float());
        EXPECT_TRUE(same_double(d.read_float(), row.value)) << row.value;
    }
}

TEST(tvss_graph, reads_raw_and_out_of_range_doubles) {
    auto const zeros = std::string(6, '\0');
    // The ends of the signed 64-bit range: 2^63 - 1 here, and -1 - (2^63 - 1) = -2^63 below. Any
    // sum that the decoder formed with them unchecked could overflow.
    auto const max_exponent = bytes({0x88, 0x7F}) + std::string(7, '\xFF');
    auto const min_exponent = bytes({0x98, 0x7F}) + std::string(7, '\xFF');
    struct row_t {
        std::string bytes;
        double value;
    };
    // 0xE8 precedes the eight bytes of an IEEE double, high byte first. Among the other forms, 64
    // one bits in the fraction round up to 2.0. The exponent 2^32 has to give infinity; cut to 32
    // bits it would be 0 and the value 1.0. Exponent -1075 with no fraction is exactly half the
    // smallest double and rounds to the even neighbour, zero, while a fraction of 1/256 takes it
    // past the half and up to 2^-1074.
    row_t const rows[] = {
        {bytes({0xE8, 0x3F, 0xF8}) + zeros, 1.5},
        {bytes({0xE8, 0x7F, 0xF0}) + zeros, infinity},
        {bytes({0xE8, 0xFF, 0xF0}) + zeros, -infinity},
        {bytes({0xE8, 0x80, 0x00}) + zeros, -0.0},
        {bytes({0xE8, 0x00, 0x00}) + std::string(5, '\0') + bytes({0x01}), std::ldexp(1.0, -1074)},
        {bytes({0xE8, 0x7F, 0xF8}) + zeros, std::numeric_limits<double>::quiet_NaN()},
        {bytes({0xE8, 0xFF, 0xF0}) + std::string(5, '\0') + bytes({0x01}),
         std::numeric_limits<double>::quiet_NaN()},
        {bytes({0xE8, 0x7F, 0xEF}) + std::string(6, '\xFF'), std::numeric_limits<double>::max()},
        // A fraction in more bytes than needed, and one whose bits run below a double's precision.
        {bytes({0xE4, 0x00, 0x80}), 1.0},
        {bytes({0xE4, 0x00, 0x88, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}), 1.0 + 1.0 / 256},
        {bytes({0xE4, 0x00, 0x88}) + std::string(8, '\xFF'), 2.0},
        // Exponents beyond the double range give the infinity or zero they stand for.
        {bytes({0xE4}) + max_exponent + bytes({0x00}), infinity},
        {bytes({0xE5}) + max_exponent + bytes({0x00}), -infinity},
        {bytes({0xE4}) + min_exponent + bytes({0x00}), 0.0},
        {bytes({0xE5}) + min_exponent + bytes({0x00}), -0.0},
        {bytes({0xE4, 0x85, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00}), infinity},
        {bytes({0xE4, 0x82, 0x04, 0x00, 0x00}), infinity},
        {bytes({0xE4, 0x92, 0x04, 0x32, 0x00}), 0.0},
        {bytes({0xE4, 0x92, 0x04, 0x32, 0x01}), std::ldexp(1.0, -1074)},
    };
    for (auto const& row : rows) {
        tvss_decoder d(header() + row.bytes, qstring("t"));
        EXPECT_TRUE(d.is_float()) << test_support::hex(row.bytes);
        EXPECT_TRUE(same_double(d.read_float(), row.value)) << test_support::hex(row.bytes);
        // The read has to consume the whole form, including fraction bytes too low to change the
        // value.
        EXPECT_TRUE(d.is_end());
    }
}

// One letter per lead byte, a line per high nibble, for the predicate that holds: n null, S static name,
// r object reference, o object, a array, f member name, s string, i integer, b boolean, d floating point,
// e end, x none.
TEST(tvss_graph, predicates_of_every_lead_byte) {
    // Ten rows of integers cover 0x00 to 0x9F, followed by one row for each high nibble from 0xA
    // to 0xF, 256 letters in all. Lead bytes are classed here without regard to whether the value
    // can be read: 0x89 counts as an integer although read_int rejects it.
    std::string const expected = repeated("iiiiiiiiiiiiiiii", 10) + "ssssssssssssssss"
                                                                    "ffffffffffffffff"
                                                                    "SSSSSSSSSSSSSSSS"
                                                                    "xxxxxxxxxxxxxxxx"
                                                                    "sfSrddxxdxxxxxxx"
                                                                    "nbbaxxodddddxxxe";
    using predicate = bool (tvss_decoder::*)();
    std::pair<char, predicate> const predicates[] = {
        {'n', &tvss_decoder::is_null},       {'S', &tvss_decoder::is_static_name},
        {'r', &tvss_decoder::is_object_ref}, {'o', &tvss_decoder::is_object},
        {'a', &tvss_decoder::is_array},      {'f', &tvss_decoder::is_field_name},
        {'s', &tvss_decoder::is_string},     {'i', &tvss_decoder::is_int},
        {'b', &tvss_decoder::is_bool},       {'d', &tvss_decoder::is_float},
        {'e', &tvss_decoder::is_end},
    };
    // Collects the letters of all predicates that hold, so two that overlap on a lead byte give
    // two letters and fail the comparison with one.
    auto holding = [&](tvss_decoder& d) {
        std::string letters;
        for (auto const& [letter, is] : predicates)
            if ((d.*is)()) letters += letter;
        return letters.empty() ? std::string("x") : letters;
    };
    for (int b = 0; b < 256; ++b) {
        tvss_decoder d(graph({b}), qstring("t"));
        EXPECT_EQ(holding(d), std::string(1, expected[static_cast<std::size_t>(b)])) << "lead byte " << b;
        // Predicates only look: after all eleven of them the position is still at the start of the
        // content.
        EXPECT_EQ(d.position(), static_cast<int>(header().size()));
    }
    tvss_decoder at_end(header(), qstring("t"));
    // With no byte left, is_end is the one predicate that holds, so a loop that runs until is_end
    // stops on truncated data too. The missing marker is noticed by finish() or end_array().
    EXPECT_EQ(holding(at_end), "e");
}

// 0x8F says that the byte count is itself an integer that follows, so each one nests a level
// deeper. With one level the bytes are 8F 01 01: a count of 1, then the value byte 1. Each further
// level adds a lead byte in front and a value byte at the back, and every count and the final
// result are 1.
std::string long_length_chain(int levels) {
    return std::string(static_cast<std::size_t>(levels), '\x8F') +
           std::string(static_cast<std::size_t>(levels) + 1, '\x01');
}

// The deepest chain that is accepted; the table of damaged input has the same chain with 1001
// levels, which fails.
TEST(tvss_graph, nesting_of_1000_levels_reads) {
    tvss_decoder d(header() + long_length_chain(1000), qstring("t"));
    EXPECT_EQ(d.read_uint(), 1u);
    EXPECT_TRUE(d.is_end());
}

// One damaged document: the bytes, the read that must fail on them, and the exact message and
// position expected.
struct damaged_row {
    char const* name;
    std::string data;
    std::function<void(tvss_decoder&)> read;
    failure expected;
};

// For rows whose failure has to come from the decoder's constructor, which reads the signature,
// type and version.
void nothing(tvss_decoder&) {}

TEST(tvss_graph, damaged_input_fails_exactly) {
    auto const sig = signature();
    // The position just after the first content byte. A wrong lead byte is reported there, since
    // the position in a failure lies behind the last byte taken.
    auto const p = static_cast<int>(header().size()) + 1;
    auto const zeros = std::string(7, '\0');
    auto const ff8 = std::string(8, '\xFF');
    // Offsets from p show how far the decoder got. A lead byte of 0x89 fails at p, before its nine
    // bytes are looked for, but a value out of range fails after its last byte: 0x88 0x80 and
    // seven zeros is 2^63, one more than read_int can return, at p + 8. Lengths of 2^64-1 must
    // fail without wrapping around when added to a position. The 1,001 levels fail right after the
    // last 0x8F, at p + 1000, before any count is read.
    std::vector<damaged_row> const rows = {
        {"short signature", sig.substr(0, 11), nothing, {"Attempt to read past end of stream.", 11}},
        {"wrong signature", "T" + sig.substr(1), nothing, {"Failed to find tvss signature", 1}},
        {"no top-level array", sig + bytes({0xF4}), nothing, {"Not an array.", 13}},
        {"other document type",
         sig + bytes({0xF3, 0xA1, 'u', 0x81, 0x8A}),
         nothing,
         {"serialization id mismatch", 15}},
        {"type as member name", sig + bytes({0xF3, 0xB1, 't', 0x81, 0x8A}), nothing, {"Not a string.", 14}},
        {"missing version",
         sig + bytes({0xF3, 0xA1, 't'}),
         nothing,
         {"Attempt to read past end of stream.", 15}},
        {"version beyond int",
         sig + bytes({0xF3, 0xA1, 't', 0x85, 0x01, 0x00, 0x00, 0x00, 0x00}),
         nothing,
         {"Integer out of range.", 21}},
        {"other member name",
         graph({0xB1, 'y'}),
         [](auto& d) { d.expect_field_name(qstring("x")); },
         {"unexpected field name:x", p + 1}},
        {"boolean as null", graph({0xF1}), [](auto& d) { d.read_null(); }, {"Not null.", p}},
        {"integer as object reference",
         graph({0x00}),
         [](auto& d) { d.read_object_ref(); },
         {"Not an object reference.", p}},
        {"object number beyond int",
         graph({0xE3, 0x84, 0x80, 0x00, 0x00, 0x00}),
         [](auto& d) { d.read_object_ref(); },
         {"Integer out of range.", p + 5}},
        {"document object as inline object",
         graph({0xF4}),
         [](auto& d) { d.begin_object(0); },
         {"Not an inline object.", p}},
        {"object as float",
         graph({0xF6}),
         [](auto& d) { d.read_float(); },
         {"Not a floating point value.", p}},
        {"unused float lead byte",
         graph({0xE6}),
         [](auto& d) { d.read_float(); },
         {"Not a floating point value.", p}},
        {"missing fraction",
         graph({0xE4, 0x00}),
         [](auto& d) { d.read_float(); },
         {"Attempt to read past end of stream.", p + 1}},
        {"short raw float",
         graph({0xE8, 0x3F, 0xF8, 0x00}),
         [](auto& d) { d.read_float(); },
         {"Attempt to read past end of stream.", p + 3}},
        {"negative fraction",
         graph({0xE4, 0x00, 0x90}),
         [](auto& d) { d.read_float(); },
         {"Negative integer in unsigned context.", p + 2}},
        {"integer from 0xC5", graph({0xC5}), [](auto& d) { d.read_int(); }, {"Not an integer.", p}},
        {"nine bytes", graph({0x89}), [](auto& d) { d.read_int(); }, {"Integer out of range.", p}},
        {"negative below 64 bits",
         graph({0x98, 0x80}) + zeros,
         [](auto& d) { d.read_int(); },
         {"Negative integer out of range.", p + 8}},
        {"positive above 63 bits",
         graph({0x88, 0x80}) + zeros,
         [](auto& d) { d.read_int(); },
         {"Positive integer out of range.", p + 8}},
        {"negative unsigned",
         graph({0x90}),
         [](auto& d) { d.read_uint(); },
         {"Negative integer in unsigned context.", p}},
        {"member-name reference as string",
         graph({0xE1, 0x00}),
         [](auto& d) { d.read_string(); },
         {"Not a string.", p}},
        {"string literal as static name",
         graph({0xA1, 's'}),
         [](auto& d) { d.read_static_name(); },
         {"Not a string.", p}},
        {"peek at a string value",
         graph({0xA1, 's'}),
         [](auto& d) { d.peek_field_name(); },
         {"Not a string.", p}},
        {"reference past the table",
         graph({0xE0, 0x01}),
         [](auto& d) { d.read_string(); },
         {"Invalid string reference.", p + 1}},
        {"null as boolean", graph({0xF0}), [](auto& d) { d.read_bool(); }, {"Not a boolean.", p}},
        {"object as array", graph({0xF6}), [](auto& d) { d.begin_array(); }, {"Not an array.", p}},
        {"integer as object end", graph({0x00}), [](auto& d) { d.end_object(); }, {"Not an end marker.", p}},
        {"integer as array end", graph({0x00}), [](auto& d) { d.end_array(); }, {"Not an end marker.", p}},
        {"unfinished document",
         header(),
         [](auto& d) { d.finish(); },
         {"Attempt to read past end of stream.", p - 1}},
        {"member name of 2^64-1 bytes",
         graph({0xBF, 0x88}) + ff8,
         [](auto& d) { d.read_field_name(); },
         {"Attempt to read past end of stream.", p + 9}},
        {"exponent of 2^64-1 bytes",
         graph({0xE4, 0x8F, 0x88}) + ff8,
         [](auto& d) { d.read_float(); },
         {"Integer out of range.", p + 10}},
        {"1,001 long lengths",
         header() + long_length_chain(1001),
         [](auto& d) { d.read_uint(); },
         {"Nesting too deep.", p + 1000}},
    };
    for (auto const& row : rows)
        EXPECT_EQ(failure_of([&] {
                      // Constructed inside the lambda so that failures in the header are caught in
                      // the same way as those of the read.
                      tvss_decoder d(row.data, qstring("t"));
                      row.read(d);
                  }),
                  row.expected)
            << row.name;
}

} // namespace
