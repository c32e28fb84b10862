/*
 * Writes and reads documents through an encoder or decoder picked at construction, so the
 * operators here are the same for both formats. Writing goes begin_document, content,
 * end_document, result; reading mirrors it, and begin_document has to come first because type and
 * version are the first two elements of the outer array. Single values pass straight to the codec,
 * while a whole value tree is walked recursively: by value_writer on the way out, by read_value
 * and read_container on the way in. transcode links a decoder to an encoder without building a
 * tree.
 */
#include "core/qser/document.hpp"

#include "core/exception.hpp"
#include "core/nesting_limit.hpp"
#include "core/qser/json.hpp"
#include "core/qser/tvss.hpp"

#include <climits>
#include <vector>

namespace tavrenk::qser {

namespace {

// Writes a value tree depth first; containers apply the same visitor to their children, so out_
// must outlive the whole walk.
class value_writer : public boost::static_visitor<> {
public:
    explicit value_writer(encoder& out) : out_(out) {}
    void operator()(dummy_t) const { out_.write_null(); }
    void operator()(bool b) const { out_.write_bool(b); }
    void operator()(long long v) const { out_.write_int(v); }
    void operator()(qstring const& s) const { out_.write_string(s); }
    void operator()(value_array const& a) const {
        out_.begin_array(static_cast<int>(a.size()));
        for (auto const& v : a)
            boost::apply_visitor(*this, v);
        out_.end_array();
    }
    void operator()(value_object const& o) const {
        out_.begin_object(static_cast<int>(o.size()));
        // json_encoder tells keys from values only by their turn, so each member is its key and
        // then exactly one value.
        for (auto const& [key, v] : o) {
            out_.write_string(key);
            boost::apply_visitor(*this, v);
        }
        out_.end_object();
    }

private:
    encoder& out_;
};

} // namespace

ostream::ostream(encodings::type encoding)
    : encoder_(encoding == encodings::json ? static_cast<encoder*>(new json_encoder) : new tvss_encoder) {}

void ostream::begin_document(qstring type, int version) {
    type_ = type;
    version_ = version;
    // The number of elements is not known before end_document, hence -1.
    encoder_->begin_array(-1);
    encoder_->write_string(type);
    encoder_->write_int(version);
}

void ostream::end_document() {
    encoder_->end_array();
}

ostream& ostream::operator<<(std::string const& s) {
    return *this << qstring(s);
}

ostream& ostream::operator<<(qstring const& s) {
    encoder_->write_string(s);
    return *this;
}

ostream& ostream::operator<<(char const* s) {
    return *this << qstring(s);
}

ostream& ostream::operator<<(bool b) {
    encoder_->write_bool(b);
    return *this;
}

ostream& ostream::operator<<(boost::none_t) {
    encoder_->write_null();
    return *this;
}

ostream& ostream::operator<<(value const& v) {
    boost::apply_visitor(value_writer(*encoder_), v);
    return *this;
}

istream::istream(std::string const& data) {
    if (data.empty()) return;
    if (data[0] == 't')
        decoder_ = new tvss_decoder(data);
    else
        decoder_ = new json_decoder(data);
}

decoder& istream::reader() const {
    if (!decoder_) {
        parse_error e;
        e << error_description_info("Attempt to read past end of stream.");
        BOOST_THROW_EXCEPTION(e);
    }
    return *decoder_;
}

void istream::begin_document(qstring expected_type) {
    auto& in = reader();
    in.begin_array();
    type_ = qstring(in.read_string());
    auto const version = in.read_int();
    // Checked before the cast, which would otherwise turn 4294967297 into version 1.
    if (version < INT_MIN || version > INT_MAX) in.fail("Number out of range");
    version_ = static_cast<int>(version);
    // An empty expected_type accepts any document. On a mismatch type_ and version_ already hold
    // what was read.
    if (!expected_type.empty() && expected_type != type_) in.fail("Invalid document type.");
}

void istream::end_document() {
    auto& in = reader();
    // Lets a caller stop reading early: whatever it left, nested containers too, is skipped so
    // that the end of the array comes next.
    while (in.get_element_type() != element_type::none)
        in.skip_element();
    in.end_array();
}

istream& istream::operator>>(bool& b) {
    b = reader().read_bool();
    return *this;
}

istream& istream::operator>>(std::string& s) {
    s = qstring(reader().read_string()).str();
    return *this;
}

istream& istream::operator>>(qstring& s) {
    s = qstring(reader().read_string());
    return *this;
}

istream& istream::operator>>(boost::none_t) {
    auto& in = reader();
    // skip_element takes an element of any kind, so the type has to be tested first.
    if (in.get_element_type() != element_type::null) in.fail("Expected null.");
    in.skip_element();
    return *this;
}

istream& istream::operator>>(value& v) {
    int depth = 0;
    read_value(v, depth);
    return *this;
}

void istream::read_value(value& v, int& depth) {
    auto& in = reader();
    auto const type = in.get_element_type();
    if (type == element_type::array || type == element_type::object) {
        // Counts this container until its reading ends, also when an exception ends it. The 1000th
        // nested container is still read, the 1001st fails.
        nesting_level const level(depth);
        if (level.too_deep()) in.fail(nesting_too_deep);
        return read_container(v, type == element_type::object, depth);
    }
    switch (type) {
    case element_type::null:
        in.skip_element();
        v = dummy_t();
        break;
    case element_type::boolean:
        v = in.read_bool();
        break;
    case element_type::integer:
        v = in.read_int();
        break;
    case element_type::string:
        v = qstring(in.read_string());
        break;
    default:
        in.fail("Expected value.");
    }
}

void istream::read_container(value& v, bool object, int& depth) {
    auto& in = *decoder_;
    if (object) {
        value_object o;
        in.begin_object();
        while (in.get_element_type() != element_type::none) {
            qstring const key(in.read_string());
            // Reads into the map's own slot, so a repeated key keeps its last value: {"a": 1, "a":
            // 2} gives 2.
            read_value(o[key], depth);
        }
        in.end_object();
        // Assigned only when complete, so a failure inside leaves v as it was.
        v = std::move(o);
    } else {
        value_array a;
        in.begin_array();
        while (in.get_element_type() != element_type::none)
            read_value(a.emplace_back(), depth);
        in.end_array();
        v = std::move(a);
    }
}

std::string transcode(std::string const& data, encodings::type to) {
    istream source(data);
    ostream target(to);
    auto& in = source.reader();
    auto& out = *target.encoder_;
    // One entry per open container, true for an object. This stack replaces recursion, so deep
    // input costs heap and not call stack.
    std::vector<bool> objects;
    for (;;) {
        switch (in.get_element_type()) {
        case element_type::null:
            in.skip_element();
            out.write_null();
            break;
        case element_type::boolean:
            out.write_bool(in.read_bool());
            break;
        case element_type::integer:
            out.write_int(in.read_int());
            break;
        case element_type::string:
            out.write_string(qstring(in.read_string()));
            break;
        case element_type::array:
            objects.push_back(false);
            in.begin_array();
            out.begin_array(-1);
            break;
        case element_type::object:
            objects.push_back(true);
            in.begin_object();
            out.begin_object(-1);
            break;
        case element_type::none:
            // none means the end of the innermost open container or, with nothing open, the end of
            // the work. For {"a": [1]} it comes three times: it closes the array, closes the
            // object, then returns.
            if (objects.empty()) return target.result();
            if (objects.back()) {
                in.end_object();
                out.end_object();
            } else {
                in.end_array();
                out.end_array();
            }
            objects.pop_back();
        }
    }
}

} // namespace tavrenk::qser
