#pragma once

#include "core/qstring.hpp"

#include <boost/date_time/posix_time/ptime.hpp>
#include <boost/unordered_map.hpp>

#include <cstdint>

// Wall-clock accounting of named tasks and events: the time between any two calls is charged to the
// running tasks; counts and times are kept for the current second, the one before it and the whole run.
// Not synchronised: one thread only.
namespace tavrenk::profiler {

struct task_times {
    int32_t inclusive_ms = 0; // while anywhere on the stack of running tasks
    int32_t exclusive_ms = 0; // while the newest entry of that stack
};

struct statistics {
    boost::unordered_map<qstring, int32_t> events;
    boost::unordered_map<qstring, task_times> tasks;
    int32_t milliseconds = 0;
};

void notify_event(qstring name);
void start_task(qstring name);
// Removes the newest running entry with this name, if any.
void stop_task(qstring name);

statistics const& get_total();
statistics const& get_previous_second();

namespace detail {

using clock_function = boost::posix_time::ptime (*)();

// Starts the profiler afresh on another time source (tests drive it with a fake clock).
void restart(clock_function clock);

} // namespace detail

} // namespace tavrenk::profiler
