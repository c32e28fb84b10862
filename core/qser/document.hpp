#pragma once

#include "core/qser/codec.hpp"
#include "core/qstring.hpp"

#include <boost/container/vector.hpp>
#include <boost/none.hpp>
#include <boost/smart_ptr/intrusive_ptr.hpp>
#include <boost/unordered_map.hpp>
#include <boost/variant.hpp>

#include <concepts>
#include <string>

// Documents: one top-level array holding the document's type and version, then its content, in the
// compact tvss form or in JSON-like text.
namespace tavrenk::qser {

namespace encodings {
// Any value other than json selects the compact form.
enum type { tvss = 0, json = 1 };
} // namespace encodings

// The null of a document value.
struct dummy_t {
    friend bool operator==(dummy_t, dummy_t) { return true; }
};

// A whole document element: null, boolean, integer, string, array or object (members in no order).
using value = boost::make_recursive_variant<dummy_t, bool, long long, qstring,
                                            boost::container::vector<boost::recursive_variant_>,
                                            boost::unordered_map<qstring, boost::recursive_variant_>>::type;
using value_array = boost::container::vector<value>;
using value_object = boost::unordered_map<qstring, value>;

class ostream {
public:
    explicit ostream(encodings::type encoding);

    void begin_document(qstring type, int version);
    void end_document();
    // The document written so far.
    std::string result() const { return encoder_->result(); }

    ostream& operator<<(std::string const& s);
    ostream& operator<<(qstring const& s);
    // A null pointer writes the empty string.
    ostream& operator<<(char const* s);
    ostream& operator<<(bool b);
    ostream& operator<<(boost::none_t);
    ostream& operator<<(value const& v);
    template <std::signed_integral T> ostream& operator<<(T v) {
        encoder_->write_int(v);
        return *this;
    }
    template <std::unsigned_integral T> ostream& operator<<(T v) {
        encoder_->write_uint(v);
        return *this;
    }

private:
    friend std::string transcode(std::string const& data, encodings::type to);

    boost::intrusive_ptr<encoder> encoder_;
    qstring type_;
    int version_ = 0;
};

class istream {
public:
    // The compact form when the data begins with its signature's first letter, text otherwise. Every read
    // of empty data fails with "Attempt to read past end of stream.".
    explicit istream(std::string const& data);

    // Reads the type and version; fails unless the type is the expected one, when one is given.
    void begin_document(qstring expected_type);
    // Skips what is left of the content and reads the end of the top-level array.
    void end_document();
    qstring const& type() const { return type_; }
    int version() const { return version_; }

    istream& operator>>(bool& b);
    istream& operator>>(std::string& s);
    istream& operator>>(qstring& s);
    // The next element must be null.
    istream& operator>>(boost::none_t);
    istream& operator>>(value& v);

private:
    friend std::string transcode(std::string const& data, encodings::type to);
    decoder& reader() const;
    void read_value(value& v, int& depth);
    void read_container(value& v, bool object, int& depth);

    boost::intrusive_ptr<decoder> decoder_;
    qstring type_;
    int version_ = 0;
};

// The document re-encoded element by element; what follows the top-level elements is dropped.
std::string transcode(std::string const& data, encodings::type to);

} // namespace tavrenk::qser
