/*
 * Checks what the logger writes to the error stream and to files: the layout of a line,
 * formatting, indentation, level thresholds and use from two threads. Output to the stream is
 * caught in a buffer that lives as long as its capture object. Log files and indenters take effect
 * for as long as they exist, so the tests put them in inner blocks and look at the results once
 * those have closed.
 */
#include "core/log.hpp"
#include "support/tools.hpp"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <boost/format/exceptions.hpp>

#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

using tavrenk::log_level;

using test_support::capture_cerr;
using test_support::read_file;
using test_support::temp_dir;

namespace {

// Has no anchors and no groups that are read later, so it can be placed inside the longer patterns
// for both stream and file lines.
std::string const time_re =
    R"(\d{4}-(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)-\d{2} \d{2}:\d{2}:\d{2})";

} // namespace

TEST(log, line_format_and_colour_per_level) {
    struct row {
        log_level level;
        char const* name;
        char const* colour;
    };
    for (auto const& r : {row{log_level::dbg, "dbg", "\33[32m"}, row{log_level::nfo, "nfo", "\33[36m"},
                          row{log_level::wrn, "wrn", "\33[33;1m"}, row{log_level::err, "err", "\33[31;1m"},
                          row{log_level::crt, "crt", "\33[30;41m"}}) {
        // A new capture for each row, so the buffer holds exactly one line when the whole of it is
        // matched.
        capture_cerr c;
        // This overload takes a finished text. The bare percent sign must come through as it
        // stands, where the formatting overload would read it as the start of a directive.
        tavrenk::log(r.level, std::string("Parsing config file... 100% done"));
        // The colour comes before the bracket and the reset comes after the newline, so the reset
        // stands at the start of the next terminal line.
        std::regex const expected(std::string("\33\\[[0-9;]+m\\[") + time_re + " " + r.name +
                                  R"(\] Parsing config file\.\.\. 100% done\n\x1b\[0m)");
        auto const out = c.buffer.str();
        EXPECT_TRUE(std::regex_match(out, expected)) << out;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(out.rfind(r.colour, 0), 0u) << r.name;
    }
}

TEST(log, nul_writes_nothing_and_never_formats) {
    capture_cerr c;
    tavrenk::log(log_level::nul, std::string("hidden"));
    // The format string is malformed and has too few arguments. It would throw if it were
    // formatted at all, so the level must be checked first.
    EXPECT_NO_THROW(tavrenk::log(log_level::nul, "%s %s %", 1));
    EXPECT_NO_THROW(tavrenk::log_null("%s", 1, 2, 3));
    EXPECT_EQ(c.buffer.str(), "");
}

TEST(log, empty_and_newline_terminated_messages) {
    capture_cerr c;
    tavrenk::log(log_level::nfo, std::string(""));
    // The logger adds its newline without looking at the message, so a text that already ends in
    // one gives a blank line.
    tavrenk::log(log_level::nfo, std::string("All systems initialized.\n"));
    auto const out = c.buffer.str();
    EXPECT_NE(out.find("nfo] \n\33[0m"), std::string::npos);
    EXPECT_NE(out.find("nfo] All systems initialized.\n\n\33[0m"), std::string::npos);
}

TEST(log, formatting_overload_and_level_loggers) {
    capture_cerr c;
    tavrenk::log(log_level::wrn, "%s has %02x%% of %s", "Brellam", 10, std::string("it"));
    // A level logger returns itself, so calls can be chained and each makes its own line.
    auto const& same = tavrenk::log_error("one %s", 1)("two %s", 2);
    EXPECT_EQ(&same, &tavrenk::log_error);
    auto const out = c.buffer.str();
    EXPECT_NE(out.find("wrn] Brellam has 0a% of it\n"), std::string::npos);
    EXPECT_NE(out.find("err] one 1\n"), std::string::npos);
    EXPECT_NE(out.find("err] two 2\n"), std::string::npos);
    // Formatting errors reach the caller: the number of arguments must match the directives
    // exactly, unlike at the nul level.
    EXPECT_THROW(tavrenk::log(log_level::nfo, "%s", 1, 2), boost::io::too_many_args);
    EXPECT_THROW(tavrenk::log(log_level::nfo, "%s %s", 1), boost::io::too_few_args);
}

TEST(log, level_loggers_format_even_without_arguments) {
    capture_cerr c;
    // Level loggers treat their first argument as a format string even when it stands alone, so a
    // literal percent sign has to be doubled.
    tavrenk::log_info("100%% sure");
    EXPECT_NE(c.buffer.str().find("nfo] 100% sure\n"), std::string::npos);
}

// Arguments reach the formatter through one erased call each; widths, bases and precisions must
// still apply to them as to the plain values.
TEST(log, format_flags_apply_to_every_argument_type) {
    struct row {
        std::string got, want;
    };
    // A short and a char array are included because both usually change type when passed on, and
    // must still print as a number and as text.
    short const s = -2;
    char const name[] = "ab";
    // Each result is what printf-style flags give for the plain value: 8 in octal is 10, 2.25 lies
    // exactly halfway and rounds to the even 2.2, and "%.1s" cuts "abc" to "a". The last row uses
    // one argument twice by its position.
    row const rows[] = {
        {tavrenk::format("%x|%X|%o", 255, 255u, 8L), "ff|FF|10"},
        {tavrenk::format("%5.2f|%.1f|%e", 3.14159, 2.25f, 1e10), " 3.14|2.2|1.000000e+10"},
        {tavrenk::format("%-4s|%4s|%.1s", name, std::string("xy"), "abc"), "ab  |  xy|a"},
        {tavrenk::format("%d|%c|%s|%d", s, 'q', true, 123456789012LL), "-2|q|1|123456789012"},
        {tavrenk::format("%1%-%1%", 7), "7-7"},
    };
    for (auto const& r : rows)
        EXPECT_EQ(r.got, r.want);
}

TEST(log, indenters_indent_their_level_and_below) {
    capture_cerr c;
    {
        tavrenk::log_indenter outer(log_level::nfo);
        // Indenters at the same level add up. Each gives two blanks, so four follow the usual one
        // after the bracket. Warnings are above the level and stay unindented.
        tavrenk::log_indenter inner(log_level::nfo);
        tavrenk::log(log_level::dbg, std::string("d"));
        tavrenk::log(log_level::nfo, std::string("n"));
        tavrenk::log(log_level::wrn, std::string("w"));
    }
    tavrenk::log(log_level::dbg, std::string("after"));
    auto const out = c.buffer.str();
    EXPECT_NE(out.find("dbg]     d\n"), std::string::npos);
    EXPECT_NE(out.find("nfo]     n\n"), std::string::npos);
    EXPECT_NE(out.find("wrn] w\n"), std::string::npos);
    EXPECT_NE(out.find("dbg] after\n"), std::string::npos);
}

TEST(log, files_take_lines_at_or_above_their_threshold) {
    temp_dir dir;
    capture_cerr c;
    {
        // The files are opened from a string, a path and a C string in turn, which covers the
        // three ways to name one.
        tavrenk::log_file all((dir.path / "all.txt").string(), log_level::dbg);
        tavrenk::log_file general(dir.path / "log.txt", log_level::nfo);
        tavrenk::log_file errors((dir.path / "error_log.txt").string().c_str(), log_level::err);
        tavrenk::log_file none(dir.path / "sub" / "none.txt", log_level::nul);
        all.set_ready(true); // registering twice changes nothing
        // One line per level, in rising order, so each file's count gives its threshold: five from
        // dbg up, four from nfo, two from err, and none for nul.
        for (auto l : {log_level::dbg, log_level::nfo, log_level::wrn, log_level::err, log_level::crt})
            tavrenk::log(l, std::string("line"));
    }
    // The file objects are gone by now, so this line must reach none of the files.
    tavrenk::log(log_level::crt, std::string("after close"));
    // Besides counting lines, each call checks that the late message and the colour escapes stayed
    // out of the file.
    auto count = [&](char const* file) {
        auto const text = read_file(dir.path / file);
        EXPECT_EQ(text.find("after close"), std::string::npos);
        EXPECT_EQ(text.find("\33"), std::string::npos) << "files take no colour escapes";
        return std::count(text.begin(), text.end(), '\n');
    };
    EXPECT_EQ(count("all.txt"), 5);
    EXPECT_EQ(count("log.txt"), 4);
    EXPECT_EQ(count("error_log.txt"), 2);
    EXPECT_EQ(count("sub/none.txt"), 0);
    auto const errors = read_file(dir.path / "error_log.txt");
    EXPECT_NE(errors.find("err] line"), std::string::npos);
    EXPECT_NE(errors.find("crt] line"), std::string::npos);
}

TEST(log, concurrent_lines_stay_whole) {
    temp_dir dir;
    capture_cerr c;
    {
        tavrenk::log_file file(dir.path / "log.txt", log_level::dbg);
        // Each line is 200 copies of one letter, so a line broken up by the other thread would
        // show both letters or a wrong length.
        auto writer = [](char letter) {
            for (int i = 0; i < 300; ++i)
                tavrenk::log(log_level::nfo, std::string(200, letter));
        };
        std::thread a(writer, 'a'), b(writer, 'b');
        // Both threads must finish before the block ends, as they are still writing to the file
        // that closes there.
        a.join();
        b.join();
    }
    std::istringstream lines(read_file(dir.path / "log.txt"));
    std::regex const whole("\\[" + time_re + " nfo\\] (a{200}|b{200})");
    int n = 0;
    for (std::string line; std::getline(lines, line); ++n)
        ASSERT_TRUE(std::regex_match(line, whole)) << line;
    // Two threads with 300 lines each: a lost line would leave fewer than 600, even if the rest
    // were whole.
    EXPECT_EQ(n, 600);
}
