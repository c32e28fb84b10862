#pragma once
// Helpers shared by the tests of the document and object-graph codecs.

#include "core/exception.hpp"
#include "core/qser/tvss_core.hpp"
#include "core/serialization/codec.hpp"

#include <gtest/gtest.h>

#include <boost/exception/get_error_info.hpp>

#include <initializer_list>
#include <ostream>
#include <string>

namespace tvss_test {

inline std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

inline std::string signature() {
    auto const& sig = tavrenk::qser::detail::tvss_signature;
    return {sig.begin(), sig.end()};
}

inline std::string repeated(std::string const& piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

// What a parse_error carried; -1 for a tag it lacks.
struct failure {
    std::string message;
    int position = -1;
    int line = -1;
    bool operator==(failure const&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, failure const& f) {
    return out << '"' << f.message << "\" at " << f.position << ", line " << f.line;
}

template <class Call> failure failure_of(Call&& call) {
    try {
        call();
    } catch (tavrenk::parse_error const& e) {
        auto const* message = boost::get_error_info<tavrenk::error_description_info>(e);
        auto const* position = boost::get_error_info<tavrenk::stream_pos_info>(e);
        auto const* line = boost::get_error_info<tavrenk::line_info>(e);
        return {message ? *message : "<none>", position ? *position : -1, line ? *line : -1};
    }
    return {"<no parse_error>"};
}

// The documented example: a document holding one object of class A with a member x equal to 1 and a
// member self referring to the object itself.
inline void write_worked_example(tavrenk::serialization_detail::encoder& e) {
    using tavrenk::qstring;
    e.begin_object(0, qstring("A"));
    e.write_field_name(qstring("x"));
    e.write_int(1);
    e.write_field_name(qstring("self"));
    e.write_object_ref(0);
    e.end_object();
    e.finish();
}

// Reads the example back, checking each element's predicate first; the reader expects the object to
// have the given number.
inline void read_worked_example(tavrenk::serialization_detail::decoder& d, int number) {
    using tavrenk::qstring;
    EXPECT_EQ(d.get_version(), 138);
    EXPECT_TRUE(d.is_object());
    EXPECT_EQ(d.begin_object(number), qstring("A"));
    EXPECT_EQ(d.peek_field_name(), qstring("x"));
    d.expect_field_name(qstring("x"));
    EXPECT_TRUE(d.is_int());
    EXPECT_EQ(d.read_int(), 1);
    EXPECT_EQ(d.read_field_name(), qstring("self"));
    EXPECT_TRUE(d.is_object_ref());
    EXPECT_EQ(d.read_object_ref(), 0);
    EXPECT_TRUE(d.is_end());
    d.end_object();
    EXPECT_TRUE(d.is_end());
    d.finish();
    EXPECT_TRUE(d.is_end());
}

} // namespace tvss_test
