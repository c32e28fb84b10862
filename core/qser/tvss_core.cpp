/*
 * Stores integers up to 127 as the byte itself, and other integers and strings as a lead byte,
 * whose low nibble holds a length, followed by the payload. Writer and reader each list the string
 * literals in order of appearance; a reference is an index into that list, so both must grow in
 * step. The reader checks how many bytes are left before it moves its position, and reports
 * failures through the decoder's fail, which does not return.
 */
#include "core/qser/tvss_core.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace tavrenk::qser::detail {

namespace {

// Zero has no significant bytes, so -1, stored as magnitude 0, becomes the lone lead byte 0x90.
int significant_bytes(unsigned long long m) {
    int n = 0;
    for (; m != 0; m >>= 8)
        ++n;
    return n;
}

} // namespace

tvss_writer::tvss_writer() : output_(tvss_signature.begin(), tvss_signature.end()) {}

void tvss_writer::write_packed(unsigned char tag, unsigned long long n) {
    // Nibble 15 marks the long form, hence the limit of 14: a 20-byte literal tagged 0xA0 starts
    // with 0xAF 0x14.
    if (n <= 14) {
        put(static_cast<unsigned char>(tag | n));
        return;
    }
    put(tag | lead::long_length);
    write_uint(n, false);
}

void tvss_writer::write_uint(unsigned long long m, bool negative) {
    if (m <= 127 && !negative) {
        put(static_cast<unsigned char>(m));
        return;
    }
    int const n = significant_bytes(m);
    write_packed(negative ? lead::negative_int : lead::unsigned_int, static_cast<unsigned long long>(n));
    for (int i = n - 1; i >= 0; --i)
        put(static_cast<unsigned char>(m >> (8 * i)));
}

void tvss_writer::write_int(long long v) {
    // ~v is -v-1, which fits even for the lowest value, where -v would overflow: -5 is stored as
    // 4, giving 0x91 0x04.
    if (v < 0)
        write_uint(static_cast<unsigned long long>(~v), true);
    else
        write_uint(static_cast<unsigned long long>(v), false);
}

void tvss_writer::write_string(qstring const& s, unsigned char literal_tag, unsigned char reference_lead) {
    // An existing entry is left alone by emplace, so it->second is the number of the first
    // occurrence.
    auto const [it, added] = indices_.emplace(s, static_cast<int>(strings_.size()));
    if (!added) {
        put(reference_lead);
        write_int(it->second);
        return;
    }
    strings_.push_back(s);
    write_packed(literal_tag, s.size());
    output_ += s.str();
}

tvss_reader::tvss_reader(std::string const& data)
    : end_(static_cast<int>(std::min<std::size_t>(data.size(), INT_MAX))), input_(data) {}

void tvss_reader::read_signature() {
    for (unsigned char const expected : tvss_signature)
        if (read_byte() != expected) fail("Failed to find tvss signature");
}

void tvss_reader::require(unsigned long long n) {
    // Comparing with what is left avoids adding a huge n to position_, and keeps the callers'
    // later casts of n to int in range.
    if (n > static_cast<unsigned long long>(end_ - position_)) fail("Attempt to read past end of stream.");
}

unsigned char tvss_reader::read_byte() {
    require(1);
    return static_cast<unsigned char>(input_[position_++]);
}

void tvss_reader::read_lead(unsigned char expected, std::string const& message) {
    if (read_byte() != expected) fail(message);
}

unsigned long long tvss_reader::read_length(unsigned char lead) {
    if ((lead & lead::long_length) != lead::long_length) return lead & 0x0F;
    // The length element may have a long length of its own, so a run of 0x8F bytes recurses once
    // per byte until nested refuses.
    return nested([this] { return read_uint(); });
}

unsigned long long tvss_reader::read_uint(unsigned char lead) {
    if (lead <= 0x7F) return lead;
    // The mask admits both 0x80 and 0x90 leads; the result is the bare magnitude, and the caller
    // handles the sign.
    if ((lead & 0xE0) != lead::unsigned_int) fail("Not an integer.");
    auto const n = read_length(lead);
    if (n >= 9) fail("Integer out of range.");
    unsigned long long m = 0;
    for (auto i = n; i > 0; --i)
        m = m << 8 | read_byte();
    return m;
}

unsigned long long tvss_reader::read_uint() {
    auto const lead = read_byte();
    if ((lead & 0xF0) == lead::negative_int) fail("Negative integer in unsigned context.");
    return read_uint(lead);
}

long long tvss_reader::read_int() {
    auto const lead = read_byte();
    auto const m = read_uint(lead);
    bool const negative = (lead & 0xF0) == lead::negative_int;
    // One limit serves both signs, as ~INT64_MAX is INT64_MIN.
    if (m > static_cast<unsigned long long>(INT64_MAX))
        fail(negative ? "Negative integer out of range." : "Positive integer out of range.");
    return negative ? ~static_cast<long long>(m) : static_cast<long long>(m);
}

int tvss_reader::read_small_int() {
    auto const v = read_int();
    if (v < INT_MIN || v > INT_MAX) fail("Integer out of range.");
    return static_cast<int>(v);
}

qstring tvss_reader::read_string(unsigned char literal_tag, unsigned char reference_lead) {
    auto const lead = read_byte();
    if (lead == reference_lead) {
        auto const n = read_uint();
        if (n >= strings_.size()) fail("Invalid string reference.");
        return strings_[n];
    }
    if ((lead & 0xF0) != literal_tag) fail("Not a string.");
    return read_literal(lead);
}

qstring tvss_reader::read_literal(unsigned char lead) {
    auto const n = read_length(lead);
    require(n);
    strings_.emplace_back(input_.substr(static_cast<std::size_t>(position_), n));
    position_ += static_cast<int>(n);
    return strings_.back();
}

void tvss_reader::skip_bytes(unsigned long long n) {
    require(n);
    position_ += static_cast<int>(n);
}

void tvss_reader::rewind(mark m) {
    position_ = m.position;
    // Literals read since the mark are dropped, so that reading them again gives them the same
    // numbers.
    strings_.resize(m.strings);
}

} // namespace tavrenk::qser::detail
