#pragma once

#include <boost/date_time/posix_time/ptime.hpp>

namespace tavrenk::clock {

// Reads the --date=YYYY-MM-DD options of the command line once; the last valid one moves the date.
void init();

// The local time in whole seconds, on the date chosen by init.
boost::posix_time::ptime now();

} // namespace tavrenk::clock
