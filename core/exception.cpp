/*
 * Turns exceptions into log text and raises SDL failures as exceptions. Errors collect their
 * details as attached Boost values, which the diagnostic text then lists.
 */
#include "core/exception.hpp"

#include <boost/exception/diagnostic_information.hpp>

#include <SDL.h>

namespace tavrenk {

std::string error::to_string() const {
    return boost::diagnostic_information(*this, true);
}

// Failures while formatting or logging are swallowed, since an exception leaving a noexcept
// function ends the program.
void error::log(log_level level) const noexcept {
    try {
        tavrenk::log(level, to_string());
    } catch (...) {
    }
}

parse_error::parse_error(std::string const& file_name, int line, int column, std::string const& description) {
    *this << file_name_info(file_name) << line_info(line) << column_info(column)
          << error_description_info(description);
}

parse_error::parse_error(std::string const& file_name, int stream_pos, std::string const& description) {
    *this << file_name_info(file_name) << stream_pos_info(stream_pos) << error_description_info(description);
}

bool log_current_exception() {
    try {
        // Rethrows the exception being handled, so this may only be called from within a catch
        // block; elsewhere it terminates the program.
        throw;
    } catch (quit_exception const&) {
        return false;
    } catch (error const& e) {
        e.log(log_level::err);
    } catch (boost::exception const& e) {
        // Comes before std::exception so that exceptions of both kinds keep their Boost details.
        log(log_level::err, "%s", boost::diagnostic_information(e, true));
    } catch (std::exception const& e) {
        log(log_level::err, "%s", e.what());
    } catch (...) {
        log(log_level::err, std::string("<unknown exception>"));
    }
    return true;
}

void raise_sdl_error() {
    BOOST_THROW_EXCEPTION(error(std::string(SDL_GetError())));
}

} // namespace tavrenk
