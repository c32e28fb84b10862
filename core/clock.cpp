/*
 * Supplies the local time, moved by an offset that init works out from the command line. The
 * offset starts at zero, so now gives the real time until init finds a valid date. Arguments must
 * be stored before init, which runs only once.
 */
#include "core/clock.hpp"

#include "core/command_line.hpp"
#include "core/log.hpp"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <ctime>
#include <stdexcept>

namespace tavrenk::clock {
namespace {

boost::posix_time::time_duration date_offset;
bool initialized = false;

boost::posix_time::ptime local_time() {
    std::time_t const t = std::time(nullptr);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) throw std::runtime_error("could not convert calendar time to local time");
    // The C structure counts years from 1900 and months from 0.
    return boost::posix_time::ptime(boost::gregorian::date(static_cast<unsigned short>(tm.tm_year + 1900),
                                                           static_cast<unsigned short>(tm.tm_mon + 1),
                                                           static_cast<unsigned short>(tm.tm_mday)),
                                    boost::posix_time::time_duration(tm.tm_hour, tm.tm_min, tm.tm_sec));
}

} // namespace

void init() {
    if (initialized) return;
    // Set before parsing, so a rejected date is not tried again.
    initialized = true;
    std::string const prefix = "--date=";
    for (auto const& arg : get_command_line_args()) {
        if (arg.compare(0, prefix.size(), prefix) != 0) continue;
        try {
            auto const current = local_time();
            auto const date = boost::gregorian::from_simple_string(arg.substr(prefix.size()));
            // The time of day cancels out, leaving whole days: a date ten days ahead gives 240
            // hours at any hour.
            date_offset = boost::posix_time::ptime(date, current.time_of_day()) - current;
        } catch (std::exception const& e) {
            log(log_level::err, "Invalid date: '%s'", e.what());
        }
    }
}

boost::posix_time::ptime now() {
    return local_time() + date_offset;
}

} // namespace tavrenk::clock
