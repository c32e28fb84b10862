#pragma once

#include "core/nesting_limit.hpp"
#include "core/qstring.hpp"

#include <boost/unordered_map.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The byte layer shared by the document form and the object-graph form: the signature, integers,
// string literals with back-references, and the one-byte markers. Each form builds its own codec on it.
namespace tavrenk::qser::detail {

inline constexpr std::array<unsigned char, 12> tvss_signature{0x74, 0x76, 0x73, 0x73, 0x00, 0x0D,
                                                              0x0A, 0x1A, 0x0A, 0xFF, 0x71, 0x3D};

namespace lead {
inline constexpr unsigned char unsigned_int = 0x80;
inline constexpr unsigned char negative_int = 0x90;
inline constexpr unsigned char string_literal = 0xA0;
inline constexpr unsigned char string_reference = 0xE0;
inline constexpr unsigned char null = 0xF0;
inline constexpr unsigned char false_value = 0xF1;
inline constexpr unsigned char true_value = 0xF2;
inline constexpr unsigned char array = 0xF3;
inline constexpr unsigned char object = 0xF4;
inline constexpr unsigned char end = 0xFF;
// The length nibble that announces a separate length element.
inline constexpr unsigned char long_length = 0x0F;
} // namespace lead

// A run of lead bytes that start elements of one kind.
template <class Kind> struct lead_range {
    unsigned char first;
    unsigned char last;
    Kind kind;
};

// The kind of element the byte `next` starts by the table; none for a byte outside every row or for -1,
// the end of the data.
template <class Kind, std::size_t N>
constexpr std::optional<Kind> kind_of(lead_range<Kind> const (&table)[N], int next) {
    for (auto const& row : table)
        if (next >= row.first && next <= row.last) return row.kind;
    return std::nullopt;
}

class tvss_writer {
public:
    tvss_writer();

    void put(unsigned char byte) { output_.push_back(static_cast<char>(byte)); }
    // A lead byte carrying n in its low nibble, or the long-length form for n above 14.
    void write_packed(unsigned char tag, unsigned long long n);
    // An integer element for the magnitude m; a negative one stands for -m-1.
    void write_uint(unsigned long long m, bool negative);
    void write_int(long long v);
    // The first occurrence of s as a literal with the given tag, every later one as the reference
    // lead byte and the literal's number. All tags share one numbering.
    void write_string(qstring const& s, unsigned char literal_tag, unsigned char reference_lead);

    std::string const& bytes() const { return output_; }

private:
    std::string output_;
    std::vector<qstring> strings_;
    boost::unordered_map<qstring, int> indices_;
};

// The operations both encoders write alike, over the interface each of them implements.
template <class Interface> class tvss_encoding : public Interface {
public:
    void write_bool(bool b) override { output_.put(b ? lead::true_value : lead::false_value); }
    void write_null() override { output_.put(lead::null); }
    void write_int(long long v) override { output_.write_int(v); }
    void write_uint(unsigned long long v) override { output_.write_uint(v, false); }
    // Everything written so far, signature included; open containers stay open.
    std::string result() override { return output_.bytes(); }

    void write_packed(unsigned char tag, unsigned long n) { output_.write_packed(tag, n); }
    void write_uint(unsigned long long m, bool negative) { output_.write_uint(m, negative); }

protected:
    tvss_writer output_;
};

// The reading half. Every failure goes through the owning decoder's `fail`.
class tvss_reader {
public:
    int position() const { return position_; }

protected:
    explicit tvss_reader(std::string const& data);
    ~tvss_reader() = default;
    tvss_reader(tvss_reader const&) = delete;
    tvss_reader& operator=(tvss_reader const&) = delete;

    [[noreturn]] virtual void fail(std::string const& message) const = 0;

    void read_signature();
    // The next byte without taking it, or -1 at the end of the data.
    int peek() const { return position_ < end_ ? static_cast<unsigned char>(input_[position_]) : -1; }
    unsigned char read_byte();
    // Takes the next byte and fails with message unless it is the expected one.
    void read_lead(unsigned char expected, std::string const& message);
    unsigned long long read_length(unsigned char lead);
    unsigned long long read_uint(unsigned char lead);
    unsigned long long read_uint();
    long long read_int();
    // A number the caller keeps in an int.
    int read_small_int();
    qstring read_string(unsigned char literal_tag, unsigned char reference_lead);
    // The literal whose lead byte has been read: interned and numbered.
    qstring read_literal(unsigned char lead);
    void skip_bytes(unsigned long long n);

    // Runs body one nesting level deeper, failing past the limit.
    template <class Body> decltype(auto) nested(Body&& body) {
        nesting_level const level(depth_);
        if (level.too_deep()) fail(nesting_too_deep);
        return body();
    }

    struct mark {
        int position;
        std::size_t strings;
    };
    mark here() const { return {position_, strings_.size()}; }
    void rewind(mark m);

private:
    void require(unsigned long long n);

    int position_ = 0;
    // Positions are ints, so bytes beyond the largest int are never reached.
    int end_;
    std::string input_;
    std::vector<qstring> strings_;
    int depth_ = 0;
};

} // namespace tavrenk::qser::detail
