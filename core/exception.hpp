#pragma once

#include "core/log.hpp"

#include <boost/exception/error_info.hpp>
#include <boost/exception/exception.hpp>
#include <boost/exception/info.hpp>
#include <boost/throw_exception.hpp>

#include <exception>
#include <string>

namespace tavrenk {

struct file_name_info_tag;
struct error_description_info_tag;
struct stream_pos_info_tag;
struct line_info_tag;
struct column_info_tag;

using file_name_info = boost::error_info<file_name_info_tag, std::string>;
using error_description_info = boost::error_info<error_description_info_tag, std::string>;
using stream_pos_info = boost::error_info<stream_pos_info_tag, int>;
using line_info = boost::error_info<line_info_tag, int>;
using column_info = boost::error_info<column_info_tag, int>;

// Details travel as error infos; throw with BOOST_THROW_EXCEPTION so the site is recorded.
class exception : public boost::exception, public std::exception {};

class error : public exception {
public:
    error() = default;
    explicit error(std::string const& description) { *this << error_description_info(description); }
    template <class Arg, class... Args>
    error(std::string const& format_string, Arg const& arg, Args const&... args) {
        *this << error_description_info(tavrenk::format(format_string, arg, args...));
    }

    std::string to_string() const;
    void log(log_level level) const noexcept;
};

class data_error : public error {
public:
    using error::error;
};

class parse_error : public data_error {
public:
    parse_error() = default;
    parse_error(std::string const& file_name, int line, int column, std::string const& description);
    parse_error(std::string const& file_name, int stream_pos, std::string const& description);
};

class serialization_error : public data_error {
public:
    using data_error::data_error;
};

class file_not_found : public error {
public:
    explicit file_not_found(std::string const& file_name) { *this << file_name_info(file_name); }
    char const* what() const noexcept override { return "file not found"; }
};

// A request to end the program without an error report.
class quit_exception : public exception {};

// Reports the exception being handled at err; false when it was a quit request.
bool log_current_exception();

// Throws a tavrenk::error carrying SDL's last error text.
[[noreturn]] void raise_sdl_error();

} // namespace tavrenk
