/*
 * Charges the time since the last call to the tasks that were running during it. Notifying,
 * starting and stopping first call account_time and only then change the events or the task stack,
 * so elapsed time falls to the old stack and an event to the second it happens in. The getters
 * account nothing: their references show live records, up to date as of the latest such call.
 */
#include "core/profiler.hpp"

#include <boost/container/vector.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <algorithm>
#include <optional>

namespace tavrenk::profiler {
namespace {

boost::container::vector<qstring> running_tasks;
statistics current_second;
statistics previous_second;
statistics total;
detail::clock_function time_source = &boost::posix_time::microsec_clock::universal_time;

std::optional<boost::posix_time::ptime>& last_update() {
    static std::optional<boost::posix_time::ptime> value;
    return value;
}

void charge(statistics& record, int32_t ms) {
    for (auto const& name : running_tasks)
        record.tasks[name].inclusive_ms += ms;
    if (!running_tasks.empty()) record.tasks[running_tasks.back()].exclusive_ms += ms;
    record.milliseconds += ms;
}

void account_time() {
    auto const now = time_source();
    auto& last = last_update();
    // The first call only sets the starting point and charges zero.
    if (!last) last = now;
    auto d = static_cast<int32_t>((now - *last).total_microseconds() / 1000);
    last = now;

    charge(total, d);
    if (current_second.milliseconds + d > 1000) {
        // Splits the interval at the second's end: with 900 ms booked and d = 250, 100 close the
        // old second and 150 open the new one.
        int32_t const rest = 1000 - current_second.milliseconds;
        charge(current_second, rest);
        previous_second = current_second;
        current_second = statistics();
        d -= rest;
    }
    charge(current_second, d);
}

} // namespace

void notify_event(qstring name) {
    account_time();
    ++current_second.events[name];
    ++total.events[name];
}

void start_task(qstring name) {
    account_time();
    running_tasks.push_back(std::move(name));
}

void stop_task(qstring name) {
    account_time();
    auto const newest = std::find(running_tasks.rbegin(), running_tasks.rend(), name);
    // A reverse iterator's base is one past its element, so it steps on once before converting:
    // stopping a in [a, b, a] erases the last entry.
    if (newest != running_tasks.rend()) running_tasks.erase(std::next(newest).base());
}

statistics const& get_total() {
    return total;
}
statistics const& get_previous_second() {
    return previous_second;
}

void detail::restart(clock_function new_clock) {
    running_tasks.clear();
    current_second = previous_second = total = statistics();
    time_source = new_clock;
    last_update().reset();
}

} // namespace tavrenk::profiler
