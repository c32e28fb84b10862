// The compact document codec: byte-exact forms both ways, and damaged input with exact failures.
#include "core/qser/tvss.hpp"

#include "serialization/tvss_support.hpp"
#include "support/tools.hpp"

#include <gtest/gtest.h>

#include <boost/smart_ptr/intrusive_ptr.hpp>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace tvss_test;
using tavrenk::qstring;
using tavrenk::qser::element_type;
using tavrenk::qser::tvss_decoder;
using tavrenk::qser::tvss_encoder;

// The signature is 12 bytes long, so the first byte in `values` sits at position 12. The failure
// positions in the damaged input table count from the start of the signature.
std::string doc(std::initializer_list<int> values) {
    return signature() + bytes(values);
}

std::string ff(int n) {
    return std::string(static_cast<std::size_t>(n), '\xFF');
}

// Cuts off the 12 signature bytes. `result()` can be asked for in the middle of writing, so this
// also works while a container is still open.
std::string body_of(tvss_encoder& e) {
    return e.result().substr(12);
}

struct int_row {
    long long value;
    std::string bytes;
};

TEST(tvss_document, signed_integers_both_ways) {
    // Values 0 to 127 are their own single byte. Larger ones have a lead byte of 0x80 plus the
    // number of bytes that follow, highest byte first: 256 is 0x82 0x01 0x00. Negative values use
    // 0x90 plus the count and store -1 - value, so -1 needs no bytes at all and -257 stores 256 as
    // 0x92 0x01 0x00. That mapping lets LLONG_MIN fit, since it stores 2^63 - 1.
    int_row const rows[] = {
        {0, bytes({0x00})},
        {127, bytes({0x7F})},
        {128, bytes({0x81, 0x80})},
        {255, bytes({0x81, 0xFF})},
        {256, bytes({0x82, 0x01, 0x00})},
        {-1, bytes({0x90})},
        {-2, bytes({0x91, 0x01})},
        {-128, bytes({0x91, 0x7F})},
        {-129, bytes({0x91, 0x80})},
        {-256, bytes({0x91, 0xFF})},
        {-257, bytes({0x92, 0x01, 0x00})},
        {LLONG_MAX, bytes({0x88, 0x7F}) + ff(7)},
        {LLONG_MIN, bytes({0x98, 0x7F}) + ff(7)},
    };
    for (auto const& row : rows) {
        tvss_encoder e;
        e.write_int(row.value);
        EXPECT_EQ(test_support::hex(body_of(e)), test_support::hex(row.bytes)) << row.value;
        // The decoder is given the row's own bytes, not the encoder's output, so a mistake shared
        // by both sides cannot cancel out.
        tvss_decoder d(signature() + row.bytes);
        EXPECT_EQ(d.get_element_type(), element_type::integer);
        EXPECT_EQ(d.read_int(), row.value);
        // At the end of the data the type is `none` and nothing is thrown, which also shows that
        // the read consumed exactly the bytes of the row.
        EXPECT_EQ(d.get_element_type(), element_type::none) << row.value;
    }
}

TEST(tvss_document, unsigned_integers_both_ways) {
    struct row_t {
        unsigned long long value;
        std::string bytes;
    };
    // The last two rows lie above LLONG_MAX. With the top bit of the eight bytes set, 2^63 is
    // readable here, while `read_int` refuses the same bytes in the damaged input table.
    row_t const rows[] = {
        {127, bytes({0x7F})},
        {128, bytes({0x81, 0x80})},
        {1ull << 63, bytes({0x88, 0x80}) + std::string(7, '\0')},
        {~0ull, bytes({0x88}) + ff(8)},
    };
    for (auto const& row : rows) {
        tvss_encoder e;
        e.write_uint(row.value);
        EXPECT_EQ(test_support::hex(body_of(e)), test_support::hex(row.bytes)) << row.value;
        EXPECT_EQ(tvss_decoder(signature() + row.bytes).read_uint(), row.value);
    }
}

// Forms no encoder writes but every reader accepts.
TEST(tvss_document, reads_non_canonical_integers) {
    // A low nibble of 15 means that the byte count follows as an integer of its own, which may use
    // the long form again. In 0x8F 0x8F 0x01 0x02 0x01 0x00 the inner length is 1, the one byte it
    // covers gives 2, and the two bytes after that give 256. Leading zero bytes are allowed, a
    // count of zero means a stored 0, and 0x9F 0x01 0x00 is therefore -1 - 0.
    int_row const rows[] = {
        {0, bytes({0x80})},
        {256, bytes({0x8F, 0x02, 0x01, 0x00})},
        {256, bytes({0x8F, 0x8F, 0x01, 0x02, 0x01, 0x00})},
        {5, bytes({0x83, 0x00, 0x00, 0x05})},
        {-1, bytes({0x9F, 0x01, 0x00})},
        {-1, bytes({0x90})},
    };
    for (auto const& row : rows) {
        EXPECT_EQ(tvss_decoder(signature() + row.bytes).read_int(), row.value);
        // `read_uint` throws on the negative forms, so only the other rows are read both ways.
        if (row.value >= 0) {
            EXPECT_EQ(tvss_decoder(signature() + row.bytes).read_uint(),
                      static_cast<unsigned long long>(row.value));
        }
    }
}

TEST(tvss_document, strings_both_ways) {
    std::string const s14(14, 'n'), s15(15, 'f'), s200(200, 't');
    struct row_t {
        std::vector<std::string> texts;
        std::string bytes;
    };
    // Up to 14 bytes the length sits in the low nibble of 0xA0; from 15 on the lead byte is 0xAF
    // and the length follows as an integer, so 200 becomes 0x81 0xC8. A text seen before is
    // written as 0xE0 and its number, counting distinct strings from 0. The empty string takes a
    // number too, and the short string between the two long ones does not disturb number 0.
    row_t const rows[] = {
        {{"a", "b", "a"}, bytes({0xA1, 'a', 0xA1, 'b', 0xE0, 0x00})},
        {{"", ""}, bytes({0xA0, 0xE0, 0x00})},
        {{s14}, bytes({0xAE}) + s14},
        {{s15}, bytes({0xAF, 0x0F}) + s15},
        {{s200, s14, s200}, bytes({0xAF, 0x81, 0xC8}) + s200 + bytes({0xAE}) + s14 + bytes({0xE0, 0x00})},
    };
    for (auto const& row : rows) {
        tvss_encoder e;
        for (auto const& text : row.texts)
            e.write_string(text);
        EXPECT_EQ(test_support::hex(body_of(e)), test_support::hex(row.bytes));
        tvss_decoder d(signature() + row.bytes);
        for (auto const& text : row.texts) {
            // A reference reports the type `string` as well, so a caller need not know whether a
            // text is spelled out or repeated.
            EXPECT_EQ(d.get_element_type(), element_type::string);
            EXPECT_EQ(d.read_string(), text);
        }
        EXPECT_EQ(d.get_element_type(), element_type::none);
    }
}

TEST(tvss_document, object_and_markers_both_ways) {
    // The sizes given to `begin_object` and `begin_array` leave no trace in the bytes: 0xF4 and
    // 0xF3 stand alone, and 0xFF closes either container. A member name is an ordinary string
    // element ahead of its value.
    tvss_encoder e;
    e.begin_object(1);
    e.write_string(qstring("x"));
    e.write_int(1);
    e.end_object();
    e.begin_array(-1);
    e.write_null();
    e.write_bool(false);
    e.write_bool(true);
    e.end_array();
    auto const expected = bytes({0xF4, 0xA1, 'x', 0x01, 0xFF, 0xF3, 0xF0, 0xF1, 0xF2, 0xFF});
    // The reading half below works on `e.result()`, so wrong bytes end the test here.
    ASSERT_EQ(test_support::hex(body_of(e)), test_support::hex(expected));

    tvss_decoder d(e.result());
    EXPECT_EQ(d.get_element_type(), element_type::object);
    d.begin_object();
    EXPECT_EQ(d.read_string(), "x");
    EXPECT_EQ(d.read_int(), 1);
    // At an end marker the type is `none`, just as at the end of the data. The marker stays
    // unread, and `end_object` must consume it before the array behind it can be seen.
    EXPECT_EQ(d.get_element_type(), element_type::none);
    d.end_object();
    EXPECT_EQ(d.get_element_type(), element_type::array);
    d.begin_array();
    EXPECT_EQ(d.get_element_type(), element_type::null);
    // Asking for the type does not consume the null, so it has to be skipped to reach the
    // booleans.
    d.skip_element();
    EXPECT_EQ(d.get_element_type(), element_type::boolean);
    EXPECT_FALSE(d.read_bool());
    EXPECT_TRUE(d.read_bool());
    d.end_array();
    EXPECT_EQ(d.get_element_type(), element_type::none);
    // End markers count as elements and type queries do not: four for the object with its name,
    // value and marker, five for the array with its three values and marker.
    EXPECT_EQ(d.element_count(), 9);
}

TEST(tvss_document, empty_document_is_the_signature) {
    tvss_encoder e;
    EXPECT_EQ(e.result(), signature());
    tvss_decoder d(signature());
    EXPECT_EQ(d.get_element_type(), element_type::none);
}

TEST(tvss_document, result_leaves_containers_open) {
    tvss_encoder e;
    e.begin_array(3);
    // No end marker is added for the caller, and taking the result does not stop further writing
    // into the same array.
    EXPECT_EQ(body_of(e), bytes({0xF3}));
    e.write_int(7);
    EXPECT_EQ(body_of(e), bytes({0xF3, 0x07}));
}

TEST(tvss_document, packed_lengths) {
    struct row_t {
        unsigned long n;
        std::string bytes;
    };
    row_t const rows[] = {{0, bytes({0xA0})},
                          {14, bytes({0xAE})},
                          {15, bytes({0xAF, 0x0F})},
                          {300, bytes({0xAF, 0x82, 0x01, 0x2C})}};
    for (auto const& row : rows) {
        tvss_encoder e;
        // The first argument supplies the high nibble and the length goes into the low one, or
        // behind a low nibble of 15. For 300 that gives 0xAF, then the integer 0x82 0x01 0x2C.
        e.write_packed(0xA0, row.n);
        EXPECT_EQ(body_of(e), row.bytes) << row.n;
    }
    tvss_encoder e;
    // With `true` the number is stored as given behind a 0x90 lead byte, and the one-byte form is
    // not used: 5 becomes 0x91 0x05, which reads back as -1 - 5 = -6.
    e.write_uint(0, true);
    e.write_uint(5, true);
    EXPECT_EQ(body_of(e), bytes({0x90, 0x91, 0x05}));
}

TEST(tvss_document, writing_a_float_is_refused) {
    tvss_encoder e;
    std::string message;
    try {
        e.write_float(1.5);
    } catch (tavrenk::serialization_error const& error) {
        // If nothing is thrown, `message` stays empty and the comparison below fails. The result
        // is compared as well, because a refused write must leave no lead byte behind.
        message = *boost::get_error_info<tavrenk::error_description_info>(error);
    }
    EXPECT_EQ(message, "Floating-point values cannot be written to a tvss document");
    EXPECT_EQ(e.result(), signature());
}

// One letter per lead byte, a line per high nibble: i integer, s string, n null, b boolean, a array,
// o object, e none, x not an element.
TEST(tvss_document, element_type_of_every_lead_byte) {
    // The first ten lines cover 0x00 to 0x9F. The type is judged by the lead byte alone: 0xC5
    // counts as an integer here although `read_int` rejects it, and of the 0xE0 line only 0xE0
    // itself is a string.
    std::string const expected = repeated("iiiiiiiiiiiiiiii", 10) + "ssssssssssssssss"
                                                                    "xxxxxxxxxxxxxxxx"
                                                                    "iiiiiiiiiiiiiiii"
                                                                    "xxxxxxxxxxxxxxxx"
                                                                    "sxxxxxxxxxxxxxxx"
                                                                    "nbbaoxxxxxxxxxxe";
    // Indexed by the numeric value of `element_type`, so this order must follow the enumeration:
    // null is 0 and none is 6.
    std::string const letters = "nbisaoe";
    for (int b = 0; b < 256; ++b) {
        tvss_decoder d(doc({b}));
        // Stays 'x' when the type query throws, which is how an invalid lead byte is recorded.
        char got = 'x';
        try {
            got = letters[static_cast<std::size_t>(d.get_element_type())];
        } catch (tavrenk::parse_error const&) {
        }
        EXPECT_EQ(got, expected[static_cast<std::size_t>(b)]) << "lead byte " << b;
    }
}

// A string inside a skipped container must still take its number. Here "k" is passed over within
// the array, and the reference to number 0 has to find it afterwards.
TEST(tvss_document, skipping_keeps_string_numbers) {
    tvss_decoder d(doc({0xF3, 0xA1, 'k', 0xFF, 0xE0, 0x00}));
    d.skip_element();
    EXPECT_EQ(d.read_string(), "k");
    // The array, its element and its end marker, then the reference and its number.
    EXPECT_EQ(d.element_count(), 5);
}

TEST(tvss_document, skips_every_kind_of_element) {
    auto const data = doc({0x05, 0x82, 0x01, 0x00, 0xC2, 0x01, 0x02, 0xA2, 'h',  'i',  0xE0,
                           0x00, 0xF0, 0xF1, 0xF4, 0xA1, 'k',  0xF3, 0xFF, 0xFF, 0xE0, 0x01});
    tvss_decoder d(data);
    // The eight elements are 5, the two-byte integer, the 0xC2 integer, "hi", the reference to it,
    // null, false, and the object with its nested array. "hi" took number 0 and "k" number 1, so
    // the final reference gives "k".
    for (int i = 0; i < 8; ++i)
        d.skip_element();
    EXPECT_EQ(d.get_element_type(), element_type::string);
    EXPECT_EQ(d.read_string(), "k");
    // The position includes the signature, so equality with the full size means that no byte was
    // left over or read twice.
    EXPECT_EQ(d.position(), static_cast<int>(data.size()));
}

TEST(tvss_document, helpers_read_lengths_and_integers) {
    // The caller reads the lead byte and passes it on. `read_length` uses the low nibble only, so
    // 0xA5 gives 5 and 0x8F takes its length from the next integer, 300.
    tvss_decoder d(doc({0xA5, 0x8F, 0x82, 0x01, 0x2C, 0x82, 0x01, 0x00}));
    EXPECT_EQ(d.read_length(d.read_byte()), 5u);
    EXPECT_EQ(d.read_length(d.read_byte()), 300u);
    EXPECT_EQ(d.read_uint(d.read_byte()), 256u);
}

// `expected` holds the message, the position in bytes and the number of elements begun when the
// failure is raised. A failure in the constructor has a count of 0.
struct damaged_row {
    char const* name;
    std::string data;
    std::function<void(tvss_decoder&)> read;
    failure expected;
};

// Repeats a read on one decoder, so that a row can fail on a later element after earlier ones have
// succeeded.
template <class Op> std::function<void(tvss_decoder&)> times(int n, Op op) {
    return [n, op](tvss_decoder& d) {
        for (int i = 0; i < n; ++i)
            op(d);
    };
}

// For rows where constructing the decoder already throws, because the signature is checked there.
void nothing(tvss_decoder&) {}
void get_type(tvss_decoder& d) {
    d.get_element_type();
}
void read_int(tvss_decoder& d) {
    d.read_int();
}
void read_uint(tvss_decoder& d) {
    d.read_uint();
}
void read_string(tvss_decoder& d) {
    d.read_string();
}
void skip(tvss_decoder& d) {
    d.skip_element();
}

// Chains whose every length is again in the long-length form, `levels` deep; the value is 1.
std::string long_length_chain(int levels) {
    // Each 0x01 is the length of the next one out, and the last is the value. One level gives 0x8F
    // 0x01 0x01: a long form, a length of 1, the value 1.
    return std::string(static_cast<std::size_t>(levels), '\x8F') +
           std::string(static_cast<std::size_t>(levels) + 1, '\x01');
}

std::string nested_arrays(int levels) {
    return std::string(static_cast<std::size_t>(levels), '\xF3') + ff(levels);
}

// "Missing end marker." has no row: skipping a container stops only at an end marker or at the end of
// the data, where the failure is the missing byte.
TEST(tvss_document, damaged_input_fails_exactly) {
    auto const sig = signature();
    // Behind 0x80 these make the eight-byte number 2^63, one more than either sign can store in a
    // `long long`.
    auto const zeros = std::string(7, '\0');
    // A type query fails at position 12 with no element counted, while a read has already taken
    // the lead byte and fails at 13 with a count of 1. An element is counted before its byte is
    // fetched, so the unclosed array reports 3 for the array, the integer and the missing element.
    // A string's length is checked before its text is consumed: the short string fails at 13, not
    // at the end of the data. The huge lengths guard that check against overflow.
    std::vector<damaged_row> const rows = {
        {"short signature", sig.substr(0, 11), nothing, {"Attempt to read past end of stream.", 11, 0}},
        {"wrong first byte", "u" + sig.substr(1), nothing, {"Failed to find tvss signature", 1, 0}},
        {"wrong sixth byte",
         sig.substr(0, 5) + "\n" + sig.substr(6),
         nothing,
         {"Failed to find tvss signature", 6, 0}},
        {"unknown lead byte", doc({0xB5}), get_type, {"Invalid tvss element", 12, 0}},
        {"reserved lead byte", doc({0xF5}), get_type, {"Invalid tvss element", 12, 0}},
        {"integer from 0xC5", doc({0xC5}), read_int, {"Not an integer.", 13, 1}},
        {"nine bytes", doc({0x89}), read_int, {"Integer out of range.", 13, 1}},
        {"nine bytes, long form", doc({0x8F, 0x09}), read_uint, {"Integer out of range.", 14, 1}},
        {"negative below 64 bits",
         doc({0x98, 0x80}) + zeros,
         read_int,
         {"Negative integer out of range.", 21, 1}},
        {"positive above 63 bits",
         doc({0x88, 0x80}) + zeros,
         read_int,
         {"Positive integer out of range.", 21, 1}},
        {"negative unsigned", doc({0x90}), read_uint, {"Negative integer in unsigned context.", 13, 1}},
        {"negative length", doc({0x8F, 0x90}), read_uint, {"Negative integer in unsigned context.", 14, 1}},
        {"integer as string", doc({0x01}), read_string, {"Not a string.", 13, 1}},
        {"0xB1 as string", doc({0xB1, 'a'}), read_string, {"Not a string.", 13, 1}},
        {"third of two strings",
         doc({0xA1, 'a', 0xA1, 'b', 0xE0, 0x02}),
         times(3, read_string),
         {"Invalid string reference.", 18, 4}},
        {"null as boolean", doc({0xF0}), [](auto& d) { d.read_bool(); }, {"Not a boolean.", 13, 1}},
        {"array as object", doc({0xF3}), [](auto& d) { d.begin_object(); }, {"Not an object.", 13, 1}},
        {"object as array", doc({0xF4}), [](auto& d) { d.begin_array(); }, {"Not an array.", 13, 1}},
        {"integer as array end", doc({0x00}), [](auto& d) { d.end_array(); }, {"Not an end marker.", 13, 1}},
        {"null as object end", doc({0xF0}), [](auto& d) { d.end_object(); }, {"Not an end marker.", 13, 1}},
        {"skip at end marker", doc({0xFF}), skip, {"Invalid byte in stream.", 13, 1}},
        {"skip 0xF7", doc({0xF7}), skip, {"Invalid byte in stream.", 13, 1}},
        {"skip into 0xF5", doc({0xF3, 0xF5}), skip, {"Invalid tvss element", 13, 1}},
        {"unclosed array", doc({0xF3, 0x01}), skip, {"Attempt to read past end of stream.", 14, 3}},
        {"missing integer byte", doc({0x81}), read_int, {"Attempt to read past end of stream.", 13, 1}},
        {"short string", doc({0xA3, 'a'}), read_string, {"Attempt to read past end of stream.", 13, 1}},
        {"string of 2^64-1 bytes",
         doc({0xAF, 0x88}) + ff(8),
         read_string,
         {"Attempt to read past end of stream.", 22, 1}},
        {"string of 2^31-1 bytes",
         doc({0xAF, 0x84, 0x7F, 0xFF, 0xFF, 0xFF, 'a'}),
         read_string,
         {"Attempt to read past end of stream.", 18, 1}},
        {"string of 2^31 bytes",
         doc({0xAF, 0x84, 0x80, 0x00, 0x00, 0x00}),
         read_string,
         {"Attempt to read past end of stream.", 18, 1}},
        {"skip 2^64-1 bytes",
         doc({0xBF, 0x88}) + ff(8),
         skip,
         {"Attempt to read past end of stream.", 22, 1}},
        {"skip integer of 2^64-1 bytes",
         doc({0x8F, 0x88}) + ff(8),
         skip,
         {"Attempt to read past end of stream.", 22, 1}},
        {"integer of 2^64-1 bytes", doc({0x8F, 0x88}) + ff(8), read_int, {"Integer out of range.", 22, 1}},
        {"skip reference to a long string",
         doc({0xE5, 0xAF, 0x88}) + ff(8),
         skip,
         {"Attempt to read past end of stream.", 23, 2}},
        {"1,001 nested arrays", sig + nested_arrays(1001), skip, {"Nesting too deep.", 1013, 1001}},
        {"1,001 long lengths", sig + long_length_chain(1001), read_uint, {"Nesting too deep.", 1013, 1}},
        {"1,001 references",
         sig + std::string(1001, '\xE0') + bytes({0}),
         skip,
         {"Nesting too deep.", 1013, 1001}},
    };
    for (auto const& row : rows)
        EXPECT_EQ(failure_of([&] {
                      // Constructed inside the callable, so that a bad signature is caught and
                      // compared like any later failure.
                      tvss_decoder d(row.data);
                      row.read(d);
                  }),
                  row.expected)
            << row.name;
}

TEST(tvss_document, nesting_of_1000_levels_reads) {
    // The deepest nesting allowed; the damaged input table shows 1,001 failing. The 1,000 lead
    // bytes and 1,000 end markers make the 2,000 elements.
    tvss_decoder arrays(signature() + nested_arrays(1000));
    arrays.skip_element();
    EXPECT_EQ(arrays.get_element_type(), element_type::none);
    EXPECT_EQ(arrays.element_count(), 2000);

    EXPECT_EQ(tvss_decoder(signature() + long_length_chain(1000)).read_uint(), 1u);

    // Each 0xE0 takes the element behind it as its number, so references nest like containers and
    // fall under the same limit.
    tvss_decoder references(signature() + std::string(1000, '\xE0') + bytes({0}));
    references.skip_element();
    EXPECT_EQ(references.get_element_type(), element_type::none);
}

TEST(tvss_document, decoders_are_held_by_intrusive_pointer) {
    // Both objects are used and released through their base class pointers, so reading, writing
    // and destruction all have to work without the concrete type.
    boost::intrusive_ptr<tavrenk::qser::decoder> d(new tvss_decoder(doc({0x05})));
    boost::intrusive_ptr<tavrenk::qser::encoder> e(new tvss_encoder);
    e->write_int(d->read_int());
    EXPECT_EQ(e->result(), doc({0x05}));
}

} // namespace
