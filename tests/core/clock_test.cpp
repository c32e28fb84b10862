#include "core/clock.hpp"
#include "core/command_line.hpp"

#include "support/log_recorder.hpp"
#include "support/tools.hpp"

#include <gtest/gtest.h>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <cstring>
#include <vector>

using test_support::run_in_child;
using test_support::store_args;

namespace {

// In a fresh process: stores the arguments, starts the clock and reports the date it shows,
// whether its time of day is the real one, and the messages logged.
std::string clock_with(std::vector<std::string> const& args, bool init_before_storing = false) {
    return run_in_child([&] {
        test_support::log_recorder rec;
        if (init_before_storing) tavrenk::clock::init();
        store_args(args);
        auto const before = boost::posix_time::second_clock::local_time();
        tavrenk::clock::init();
        auto const now = tavrenk::clock::now();
        auto const after = boost::posix_time::second_clock::local_time();
        bool const real_time_of_day = before.time_of_day() <= now.time_of_day() &&
                                      now.time_of_day() <= after.time_of_day() &&
                                      now.time_of_day().fractional_seconds() == 0;
        std::string out = boost::gregorian::to_iso_extended_string(now.date()) +
                          (real_time_of_day ? "" : " wrong time of day");
        for (auto const& m : rec.messages)
            out += " | " + m;
        return out;
    });
}

} // namespace

TEST(clock, date_option) {
    auto const today = boost::gregorian::to_iso_extended_string(boost::gregorian::day_clock::local_day());
    struct row {
        std::vector<std::string> args;
        std::string expected;
    };
    row const rows[] = {
        {{"game"}, today},
        {{"game", "--date=2019-12-24"}, "2019-12-24"},
        {{"game", "--date=2019-12-24", "x", "--date=2020/Feb/29"}, "2020-02-29"},
        {{"game", "--date=2019-12-24", "--date=2019-13-01"},
         "2019-12-24 | err Invalid date: 'Month number is out of range 1..12'"},
        {{"game", "--date=2019-13-01"}, today + " | err Invalid date: 'Month number is out of range 1..12'"},
        // Not date options; but one after the end of the options still counts.
        {{"game", "--date", "--Date=2019-12-24", "date=2019-12-24", "-", "--date=2018-01-02"}, "2018-01-02"},
        {{"--date=2017-05-06"}, "2017-05-06"},
    };
    for (auto const& r : rows)
        EXPECT_EQ(clock_with(r.args), r.expected) << r.args.back();

    // An empty date is logged with Boost's own text, whatever it says.
    auto const empty = clock_with({"game", "--date="});
    EXPECT_EQ(empty.rfind(today + " | err Invalid date: '", 0), 0u) << empty;
}

TEST(clock, only_the_first_init_counts) {
    auto const today = boost::gregorian::to_iso_extended_string(boost::gregorian::day_clock::local_day());
    EXPECT_EQ(clock_with({"game", "--date=2019-12-24"}, true), today);
}
