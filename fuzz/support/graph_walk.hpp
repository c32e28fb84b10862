/*
 * Turns a serialized object graph into a flat list of elements, and such a list back into encoded
 * bytes, so that two readings can be compared by plain equality. walk asks the decoder what comes
 * next and records one element per step; write plays a list into whichever encoder it is given.
 * Nesting lives in the order of the list alone: an end element closes the innermost open object or
 * array, and both functions keep a stack to know which of the two that is.
 */
#pragma once
// Walks an object graph of the document type "fuzz" by its decoder's predicates, and writes what was
// walked again: the fuzz targets of both object-graph forms share this.

#include "core/serialization/codec.hpp"
#include "support/fuzz_target.hpp"

#include <boost/intrusive_ptr.hpp>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

namespace fuzz::graph {

namespace sd = tavrenk::serialization_detail;

enum class kind { field, string, static_name, integer, boolean, real, null, object_ref, object, array, end };

// Fields that a kind does not use keep their defaults, so the defaulted equality still works on
// them. number holds an integer, a boolean as 0 or 1, a float's bit pattern or an object's index.
struct element {
    kind what;
    long long number = 0;
    tavrenk::qstring text{};
    bool operator==(element const&) const = default;
};

inline tavrenk::qstring const doc_type("fuzz");

// Floats are kept as their bit pattern, every NaN as one.
inline long long pattern(double x) {
    // -1 has every bit set, which is itself a NaN pattern, so no ordinary float can be mistaken
    // for the marker. Zero and minus zero have different patterns and so compare as different.
    return std::isnan(x) ? -1 : std::bit_cast<long long>(x);
}

inline element name(kind k, char const* s) {
    return {k, 0, tavrenk::qstring(s)};
}

inline element real(double x) {
    return {kind::real, pattern(x)};
}

inline std::vector<element> walk(sd::decoder& d) {
    std::vector<element> read;
    std::vector<kind> open;
    // Objects are numbered from 0 in the order they open; an object_ref of 0 therefore means the
    // first one.
    int objects = 0;
    for (std::size_t index = 0;; ++index) {
        if (d.is_end()) {
            if (open.empty()) break;
            open.back() == kind::object ? d.end_object() : d.end_array();
            read.push_back({kind::end});
            open.pop_back();
        } else if (d.is_field_name()) {
            // Odd steps peek before they read and even steps do not, so reading is tried both
            // ways. An empty peek is accepted.
            auto const peeked = index % 2 ? d.peek_field_name() : tavrenk::qstring();
            read.push_back({kind::field, 0, d.read_field_name()});
            check(index % 2 == 0 || peeked.empty() || read.back().text == peeked,
                  "a peeked name is the name read");
        } else if (d.is_string()) {
            read.push_back({kind::string, 0, d.read_string()});
        } else if (d.is_static_name()) {
            read.push_back({kind::static_name, 0, d.read_static_name()});
        } else if (d.is_int()) {
            read.push_back({kind::integer, d.read_int()});
        } else if (d.is_bool()) {
            read.push_back({kind::boolean, d.read_bool()});
        } else if (d.is_float()) {
            read.push_back(real(d.read_float()));
        } else if (d.is_object_ref()) {
            read.push_back({kind::object_ref, d.read_object_ref()});
        } else if (d.is_object()) {
            read.push_back({kind::object, objects, d.begin_object(objects)});
            ++objects;
            open.push_back(kind::object);
        } else if (d.is_array()) {
            d.begin_array();
            read.push_back({kind::array});
            open.push_back(kind::array);
        } else {
            // A null, or no element at all, which read_null refuses as documented.
            d.read_null();
            read.push_back({kind::null});
        }
    }
    d.finish();
    return read;
}

// The elements through the encoder, closed with finish.
inline std::string write(sd::encoder& e, std::vector<element> const& elements) {
    std::vector<kind> open;
    for (auto const& el : elements) {
        switch (el.what) {
        case kind::field:
            e.write_field_name(el.text);
            break;
        case kind::string:
            e.write_string(el.text);
            break;
        case kind::static_name:
            e.write_static_name(el.text);
            break;
        case kind::integer:
            e.write_int(el.number);
            break;
        case kind::boolean:
            e.write_bool(el.number != 0);
            break;
        case kind::real:
            e.write_float(el.number == -1 ? NAN : std::bit_cast<double>(el.number));
            break;
        case kind::null:
            e.write_null();
            break;
        case kind::object_ref:
            e.write_object_ref(static_cast<int>(el.number));
            break;
        case kind::object:
            e.begin_object(static_cast<int>(el.number), el.text);
            open.push_back(kind::object);
            break;
        case kind::array:
            e.begin_array();
            open.push_back(kind::array);
            break;
        case kind::end:
            // The list must be balanced: an end with nothing open would read the back of an empty
            // stack.
            open.back() == kind::object ? e.end_object() : e.end_array();
            open.pop_back();
            break;
        }
    }
    e.finish();
    return e.result();
}

} // namespace fuzz::graph
