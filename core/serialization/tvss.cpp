/*
 * Turns an object graph into a run of elements that each open with a lead byte, and reads it back.
 * The encoder hands lead bytes and payloads to output_; the decoder's reads have to follow the
 * same order, and its is_ tests look up the next byte in element_kinds so that a caller can choose
 * the matching read. Both constructors handle the header, an array opening with the document type
 * and the version, and the graph follows as further elements of that array.
 */
#include "core/serialization/tvss.hpp"

#include "core/exception.hpp"
#include "util/portable_float.hpp"

#include <boost/endian/conversion.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tavrenk::serialization_detail {

namespace lead {
using namespace qser::detail::lead;
inline constexpr unsigned char object_reference = 0xE3;
inline constexpr unsigned char positive_float = 0xE4;
inline constexpr unsigned char negative_float = 0xE5;
inline constexpr unsigned char raw_float = 0xE8;
inline constexpr unsigned char inline_object = 0xF6;
inline constexpr unsigned char plus_infinity = 0xF7;
inline constexpr unsigned char minus_infinity = 0xF8;
// Zero has no leading one bit, so it cannot take the exponent and fraction form and gets a lead
// byte for each sign.
inline constexpr unsigned char plus_zero = 0xF9;
inline constexpr unsigned char minus_zero = 0xFA;
inline constexpr unsigned char not_a_number = 0xFB;
} // namespace lead

namespace {

enum class next_kind {
    null,
    static_name,
    object_ref,
    object,
    array,
    field_name,
    string,
    integer,
    boolean,
    real,
    end
};

// The is_ tests rest on this table, so a new lead byte needs a range here besides its constant
// above.
constexpr qser::detail::lead_range<next_kind> element_kinds[] = {
    {0x00, 0x9F, next_kind::integer},     {0xA0, 0xAF, next_kind::string},
    {0xB0, 0xBF, next_kind::field_name},  {0xC0, 0xCF, next_kind::static_name},
    {0xE0, 0xE0, next_kind::string},      {0xE1, 0xE1, next_kind::field_name},
    {0xE2, 0xE2, next_kind::static_name}, {0xE3, 0xE3, next_kind::object_ref},
    {0xE4, 0xE5, next_kind::real},        {0xE8, 0xE8, next_kind::real},
    {0xF0, 0xF0, next_kind::null},        {0xF1, 0xF2, next_kind::boolean},
    {0xF3, 0xF3, next_kind::array},       {0xF6, 0xF6, next_kind::object},
    {0xF7, 0xFB, next_kind::real},        {0xFF, 0xFF, next_kind::end},
};

// Exponents beyond these give infinity or zero whatever the fraction, so clamping changes no result and
// keeps the exponent within an int.
constexpr long long min_float_exponent = -1100;
constexpr long long max_float_exponent = 1100;

// Whether the next byte, -1 at the end, starts an element of the kind.
bool starts(int next, next_kind kind) {
    return qser::detail::kind_of(element_kinds, next) == kind;
}

// Literals of successive kinds lie 16 apart, like the ranges at 0xA0, 0xB0 and 0xC0 in
// element_kinds, which leaves 16 lead values for each kind.
unsigned char literal_tag(int kind) {
    return static_cast<unsigned char>(lead::string_literal + 16 * kind);
}

unsigned char reference_lead(int kind) {
    return static_cast<unsigned char>(lead::string_reference + kind);
}

} // namespace

tvss_encoder::tvss_encoder(qstring const& doc_type) {
    // The array is still open when the constructor returns, so whatever is written next joins it.
    // The decoder's constructor reads these three in the same order.
    begin_array();
    write_string(doc_type);
    write_uint(tvss_graph_version);
}

void tvss_encoder::write_string_of_kind(qstring const& s, int kind) {
    output_.write_string(s, literal_tag(kind), reference_lead(kind));
}

void tvss_encoder::write_field_name(qstring const& name) {
    write_string_of_kind(name, 1);
}

void tvss_encoder::write_string(qstring const& s) {
    write_string_of_kind(s, 0);
}

void tvss_encoder::write_static_name(qstring const& name) {
    write_string_of_kind(name, 2);
}

// Finite values as a binary exponent and the fraction bits below the leading one, byte-reversed so
// that the trailing zero bytes of short fractions fall away.
void tvss_encoder::write_float(double x) {
    decomposed_float const d(x);
    switch (d.kind) {
    case decomposed_float::not_a_number:
        output_.put(lead::not_a_number);
        return;
    case decomposed_float::zero:
        output_.put(d.negative ? lead::minus_zero : lead::plus_zero);
        return;
    case decomposed_float::infinite:
        output_.put(d.negative ? lead::minus_infinity : lead::plus_infinity);
        return;
    default:
        output_.put(d.negative ? lead::negative_float : lead::positive_float);
        output_.write_int(d.exponent);
        // A mantissa of 0x8000000000000000 is reversed to 0x80, a small number, where the
        // unreversed value would need all 64 bits. read_float reverses it again.
        output_.write_uint(boost::endian::endian_reverse(d.mantissa), false);
    }
}

void tvss_encoder::write_object_ref(int number) {
    output_.put(lead::object_reference);
    output_.write_int(number);
}

// The number is dropped here and reaches the stream only through write_object_ref. The class id
// goes out as an ordinary string value, which is why the decoder's begin_object fetches it with
// read_string.
void tvss_encoder::begin_object(int, qstring const& class_id) {
    output_.put(lead::inline_object);
    write_string(class_id);
}

// Objects and arrays share one end marker, so the order of the caller's calls alone decides which
// of them a marker closes.
void tvss_encoder::end_object() {
    output_.put(lead::end);
}

void tvss_encoder::begin_array() {
    output_.put(lead::array);
}

void tvss_encoder::end_array() {
    output_.put(lead::end);
}

tvss_decoder::tvss_decoder(std::string const& data, qstring doc_type) : tvss_reader(data) {
    read_signature();
    begin_array();
    if (read_string() != doc_type) fail("serialization id mismatch");
    version_ = read_small_int();
}

qstring tvss_decoder::read_string_of_kind(int kind) {
    // The qualifier is needed because this class's own read_string() hides the two-argument one of
    // tvss_reader.
    return tvss_reader::read_string(literal_tag(kind), reference_lead(kind));
}

void tvss_decoder::expect_field_name(qstring const& expected) {
    // The name is consumed before it is compared, so members have to be asked for in the order
    // they were written.
    if (read_field_name() != expected) fail("unexpected field name:" + expected.str());
}

qstring tvss_decoder::read_field_name() {
    return read_string_of_kind(1);
}

qstring tvss_decoder::peek_field_name() {
    auto const start = here();
    auto name = read_field_name();
    rewind(start);
    return name;
}

qstring tvss_decoder::read_string() {
    return read_string_of_kind(0);
}

qstring tvss_decoder::read_static_name() {
    return read_string_of_kind(2);
}

bool tvss_decoder::read_bool() {
    auto const b = read_byte();
    if (b != lead::false_value && b != lead::true_value) fail("Not a boolean.");
    return b == lead::true_value;
}

long long tvss_decoder::read_int() {
    // Unqualified, the call would find this override and recurse without end.
    return tvss_reader::read_int();
}

unsigned long long tvss_decoder::read_uint() {
    return tvss_reader::read_uint();
}

// Integers are not converted: a lead byte such as 0x05 falls to the default case and fails.
double tvss_decoder::read_float() {
    auto const b = read_byte();
    switch (b) {
    case lead::positive_float:
    case lead::negative_float: {
        // An exponent of 5000 becomes 1100, still past the largest finite double, and the
        // narrowing to int32_t below keeps its value.
        auto const exponent = std::clamp(tvss_reader::read_int(), min_float_exponent, max_float_exponent);
        auto const fraction = boost::endian::endian_reverse(tvss_reader::read_uint());
        return decomposed_float(b == lead::negative_float, static_cast<int32_t>(exponent), fraction)
            .compose();
    }
    case lead::raw_float: {
        uint64_t pattern = 0;
        // The first byte ends up highest: 0x3F, 0xF0 and six zero bytes build 0x3FF0000000000000.
        for (int i = 0; i < 8; ++i)
            pattern = pattern << 8 | read_byte();
        return decode_double(pattern);
    }
    case lead::plus_infinity:
        return std::numeric_limits<double>::infinity();
    case lead::minus_infinity:
        return -std::numeric_limits<double>::infinity();
    case lead::plus_zero:
        return 0.0;
    case lead::minus_zero:
        return -0.0;
    case lead::not_a_number:
        return std::numeric_limits<double>::quiet_NaN();
    default:
        fail("Not a floating point value.");
    }
}

void tvss_decoder::fail(std::string const& message) const {
    parse_error e;
    e << stream_pos_info(position()) << error_description_info(message);
    BOOST_THROW_EXCEPTION(e);
}

void tvss_decoder::read_null() {
    read_lead(lead::null, "Not null.");
}

int tvss_decoder::read_object_ref() {
    read_lead(lead::object_reference, "Not an object reference.");
    return read_small_int();
}

qstring tvss_decoder::begin_object(int) {
    read_lead(lead::inline_object, "Not an inline object.");
    return read_string();
}

void tvss_decoder::end_object() {
    read_lead(lead::end, "Not an end marker.");
}

void tvss_decoder::begin_array() {
    read_lead(lead::array, "Not an array.");
}

void tvss_decoder::end_array() {
    read_lead(lead::end, "Not an end marker.");
}

bool tvss_decoder::is_null() {
    return starts(peek(), next_kind::null);
}

bool tvss_decoder::is_static_name() {
    return starts(peek(), next_kind::static_name);
}

bool tvss_decoder::is_object_ref() {
    return starts(peek(), next_kind::object_ref);
}

bool tvss_decoder::is_object() {
    return starts(peek(), next_kind::object);
}

bool tvss_decoder::is_array() {
    return starts(peek(), next_kind::array);
}

bool tvss_decoder::is_field_name() {
    return starts(peek(), next_kind::field_name);
}

bool tvss_decoder::is_string() {
    return starts(peek(), next_kind::string);
}

bool tvss_decoder::is_int() {
    return starts(peek(), next_kind::integer);
}

bool tvss_decoder::is_bool() {
    return starts(peek(), next_kind::boolean);
}

bool tvss_decoder::is_float() {
    return starts(peek(), next_kind::real);
}

bool tvss_decoder::is_end() {
    // Running out of bytes also counts as the end, so a loop that reads until is_end stops on a
    // document cut short. end_object and end_array still ask for the marker itself.
    return peek() < 0 || starts(peek(), next_kind::end);
}

} // namespace tavrenk::serialization_detail
