/*
 * Checks what the exception classes carry, how they are related and what log_current_exception
 * makes of each kind. Details such as file name, line and description travel as Boost error infos,
 * which the tests read back by type. For logging, report throws, catches and logs in one go and
 * returns the result together with the captured error output.
 */
#include "core/exception.hpp"
#include "support/tools.hpp"

#include <gtest/gtest.h>

#include <boost/exception/get_error_info.hpp>
#include <boost/format/exceptions.hpp>

#include <SDL.h>

#include <sstream>

using test_support::capture_cerr;

namespace {

// log_current_exception takes no argument and looks at the exception being handled, so it has to
// be called inside the catch block. The text is copied out while the capture object still exists.
template <class Throw> std::pair<bool, std::string> report(Throw&& thrower) {
    capture_cerr c;
    bool result = false;
    try {
        thrower();
    } catch (...) {
        result = tavrenk::log_current_exception();
    }
    return {result, c.buffer.str()};
}

// A named function, since the macro records where it throws and the first test looks for this name
// in the text.
void throw_missing() {
    BOOST_THROW_EXCEPTION(tavrenk::file_not_found("saved3"));
}

} // namespace

TEST(exception, family_and_what) {
    try {
        throw_missing();
        FAIL();
    } catch (tavrenk::error const& e) {
        // The general text stays the same for any file; the name itself is kept in the attached
        // info.
        EXPECT_STREQ(e.what(), "file not found");
        EXPECT_EQ(*boost::get_error_info<tavrenk::file_name_info>(e), "saved3");
        auto const text = e.to_string();
        EXPECT_NE(text.find("exception_test.cpp"), std::string::npos);
        EXPECT_NE(text.find("throw_missing"), std::string::npos);
        EXPECT_NE(text.find("tavrenk::file_not_found"), std::string::npos);
        EXPECT_NE(text.find("file not found"), std::string::npos);
        EXPECT_NE(text.find("[tavrenk::file_name_info_tag*] = saved3"), std::string::npos) << text;
    }
    static_assert(std::is_base_of_v<tavrenk::data_error, tavrenk::parse_error>);
    static_assert(std::is_base_of_v<tavrenk::data_error, tavrenk::serialization_error>);
    static_assert(std::is_base_of_v<tavrenk::error, tavrenk::data_error>);
    // Quitting stands outside the error family, so a handler for tavrenk::error doesn't catch it.
    static_assert(!std::is_base_of_v<tavrenk::error, tavrenk::quit_exception>);
    static_assert(std::is_base_of_v<std::exception, tavrenk::exception>);
}

TEST(exception, constructors_attach_their_infos) {
    tavrenk::data_error formatted("Invalid sha512 checksum on file %s", "level3");
    EXPECT_EQ(*boost::get_error_info<tavrenk::error_description_info>(formatted),
              "Invalid sha512 checksum on file level3");
    // The number of arguments picks the form: two numbers are line and column, one is a position
    // in the stream. An info that wasn't attached reads back as a null pointer, whereas an empty
    // file name is still attached.
    tavrenk::parse_error located("", 12, 4, "bad token");
    EXPECT_EQ(*boost::get_error_info<tavrenk::file_name_info>(located), "");
    EXPECT_EQ(*boost::get_error_info<tavrenk::line_info>(located), 12);
    EXPECT_EQ(*boost::get_error_info<tavrenk::column_info>(located), 4);
    tavrenk::parse_error positioned("icon.bmp", 54, "truncated");
    EXPECT_EQ(*boost::get_error_info<tavrenk::stream_pos_info>(positioned), 54);
    EXPECT_EQ(boost::get_error_info<tavrenk::line_info>(positioned), nullptr);
    // Two placeholders with one value make Boost's formatting throw, so its own exception arrives
    // in place of the one being built.
    EXPECT_THROW(tavrenk::error("%s %s", 1), boost::io::too_few_args);
}

TEST(exception, log_current_exception_clauses) {
    // Quitting is no failure: the result is false and nothing is written.
    auto const quit = report([] { BOOST_THROW_EXCEPTION(tavrenk::quit_exception()); });
    EXPECT_FALSE(quit.first);
    EXPECT_EQ(quit.second, "");

    auto const missing = report(throw_missing);
    EXPECT_TRUE(missing.first);
    EXPECT_NE(missing.second.find("err] "), std::string::npos);
    // Two line ends come before the colour reset here, but one for the plain standard exception
    // below.
    EXPECT_NE(missing.second.find("saved3\n\n\33[0m"), std::string::npos) << missing.second;

    auto const std_error = report([] { throw std::runtime_error("disk full"); });
    EXPECT_TRUE(std_error.first);
    EXPECT_NE(std_error.second.find("err] disk full\n\33[0m"), std::string::npos);

    // An int is no std::exception, so there is no text to fetch and a fixed one is logged.
    auto const unknown = report([] { throw 42; });
    EXPECT_TRUE(unknown.first);
    EXPECT_NE(unknown.second.find("err] <unknown exception>\n"), std::string::npos);
}

TEST(exception, raise_sdl_error_carries_sdl_text) {
    // SDL keeps its last error text, so it is cleared first to make the description empty.
    SDL_ClearError();
    try {
        tavrenk::raise_sdl_error();
    } catch (tavrenk::error const& e) {
        EXPECT_EQ(*boost::get_error_info<tavrenk::error_description_info>(e), "");
    }
    SDL_SetError("No video mode");
    try {
        tavrenk::raise_sdl_error();
    } catch (tavrenk::error const& e) {
        EXPECT_EQ(*boost::get_error_info<tavrenk::error_description_info>(e), "No video mode");
        EXPECT_NE(e.to_string().find("raise_sdl_error"), std::string::npos);
    }
}
