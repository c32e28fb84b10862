#pragma once
// Helpers shared by the tests of the two tvss codecs.

#include "core/exception.hpp"
#include "core/qser/tvss_core.hpp"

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

} // namespace tvss_test
