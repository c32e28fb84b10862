/*
 * Writes documents as lead-byte elements and reads them back in order. The encoder ignores
 * container counts, since one end marker closes arrays and objects alike. The decoder peeks at a
 * lead byte to classify the next element, and a read, begin, end or skip call then consumes it.
 * String references depend on the literals met before them, so a document has to be walked from
 * its start.
 */
#include "core/qser/tvss.hpp"

#include "core/exception.hpp"

namespace tavrenk::qser {

namespace lead = detail::lead;

namespace {

// Lead bytes outside every row are not elements of a document. 0xC0-0xCF count as integers, whose
// reading then fails.
constexpr detail::lead_range<element_type> element_types[] = {
    {0x00, 0x9F, element_type::integer}, {0xA0, 0xAF, element_type::string},
    {0xC0, 0xCF, element_type::integer}, {0xE0, 0xE0, element_type::string},
    {0xF0, 0xF0, element_type::null},    {0xF1, 0xF2, element_type::boolean},
    {0xF3, 0xF3, element_type::array},   {0xF4, 0xF4, element_type::object},
    {0xFF, 0xFF, element_type::none},
};

} // namespace

void tvss_encoder::write_string(qstring const& s) {
    output_.write_string(s, lead::string_literal, lead::string_reference);
}

void tvss_encoder::write_float(double) {
    BOOST_THROW_EXCEPTION(serialization_error("Floating-point values cannot be written to a tvss document"));
}

void tvss_encoder::begin_object(int) {
    output_.put(lead::object);
}

void tvss_encoder::end_object() {
    output_.put(lead::end);
}

void tvss_encoder::begin_array(int) {
    output_.put(lead::array);
}

void tvss_encoder::end_array() {
    output_.put(lead::end);
}

tvss_decoder::tvss_decoder(std::string const& data) : tvss_reader(data) {
    // Done here and not in the base constructor, because a mismatch calls the virtual fail, which
    // has an implementation only once the base is built.
    read_signature();
}

element_type tvss_decoder::get_element_type() const {
    // Both the end of the data and the end marker 0xFF come back as none, which is what stops a
    // loop over a container.
    auto const next = peek();
    if (next < 0) return element_type::none;
    auto const type = detail::kind_of(element_types, next);
    if (!type) fail("Invalid tvss element");
    return *type;
}

long long tvss_decoder::read_int() {
    ++element_count_;
    return tvss_reader::read_int();
}

unsigned long long tvss_decoder::read_uint() {
    ++element_count_;
    return tvss_reader::read_uint();
}

std::string tvss_decoder::read_string() {
    ++element_count_;
    // A reference counts its number as an element of its own.
    if (peek() == lead::string_reference) ++element_count_;
    return tvss_reader::read_string(lead::string_literal, lead::string_reference);
}

bool tvss_decoder::read_bool() {
    ++element_count_;
    auto const b = read_byte();
    if (b != lead::false_value && b != lead::true_value) fail("Not a boolean.");
    return b == lead::true_value;
}

void tvss_decoder::begin_object() {
    ++element_count_;
    read_lead(lead::object, "Not an object.");
}

void tvss_decoder::end_object() {
    ++element_count_;
    read_lead(lead::end, "Not an end marker.");
}

void tvss_decoder::begin_array() {
    ++element_count_;
    read_lead(lead::array, "Not an array.");
}

void tvss_decoder::end_array() {
    ++element_count_;
    read_lead(lead::end, "Not an end marker.");
}

void tvss_decoder::skip_element() {
    ++element_count_;
    auto const b = read_byte();
    if (b <= 0x7F) return;
    // Up to 0xDF the low nibble gives the payload length: 0x83 drops three more bytes, while 0xA3
    // reads a three-byte literal.
    if (b <= 0xDF) {
        // Literals keep their numbers even when skipped, so later references still resolve.
        if ((b & 0xF0) == lead::string_literal)
            read_literal(b);
        else
            skip_bytes(read_length(b));
        return;
    }
    // A reference is followed by its number as a separate element, so skipping takes both and
    // counts two, as read_string does.
    if (b <= 0xEF) return nested([this] { skip_element(); });
    if (b <= lead::true_value) return;
    if (b > lead::object) fail("Invalid byte in stream.");
    nested([this] {
        // The loop also ends when the data runs out; reading the end marker below then fails.
        while (get_element_type() != element_type::none)
            skip_element();
    });
    ++element_count_;
    read_lead(lead::end, "Missing end marker.");
}

void tvss_decoder::fail(std::string const& message) const {
    parse_error e;
    e << stream_pos_info(position()) << line_info(element_count_) << error_description_info(message);
    BOOST_THROW_EXCEPTION(e);
}

} // namespace tavrenk::qser
