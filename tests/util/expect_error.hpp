#pragma once

#include "core/exception.hpp"

#include <gtest/gtest.h>

#include <boost/exception/get_error_info.hpp>

#include <string>

namespace test {

// The description of the data_error that call throws, or a failure when it throws none.
template <class Call> std::string data_error_text(Call&& call, std::string* function = nullptr) {
    try {
        call();
    } catch (tavrenk::data_error const& e) {
        if (function) *function = *boost::get_error_info<boost::throw_function>(e);
        auto const* text = boost::get_error_info<tavrenk::error_description_info>(e);
        return text ? *text : "<no description>";
    }
    ADD_FAILURE() << "no data_error thrown";
    return {};
}

} // namespace test
