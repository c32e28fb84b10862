/*
 * Turns a message into a stamped, indented line and sends it to standard error and to each
 * registered sink. Sinks enter the registry through set_ready, which log_file calls at the end of
 * its constructor and at the start of its destructor. One mutex guards the registry and the
 * output, so lines do not interleave and a sink is not removed while it is being written to. That
 * mutex is not recursive: a sink's log must not itself log or change its readiness.
 */
#include "core/log.hpp"

#include "util/fs/data_path.hpp"
#include "util/fs/stream.hpp"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/format.hpp>

#include <algorithm>
#include <array>
#include <iostream>
#include <mutex>
#include <vector>

namespace tavrenk {
namespace {

// Both tables are indexed by the numeric value of log_level, so their order must follow the enum.
constexpr std::array<char const*, 6> level_names{"dbg", "nfo", "wrn", "err", "crt", "nul"};
constexpr std::array<char const*, 6> level_colours{"\33[32m",   "\33[36m",    "\33[33;1m",
                                                   "\33[31;1m", "\33[30;41m", "\33[0m"};

// Function-local statics so that logging works during static initialisation.
std::mutex& log_mutex() {
    static std::mutex m;
    return m;
}

std::vector<logger*>& ready_loggers() {
    static std::vector<logger*> loggers;
    return loggers;
}

std::array<int, 5>& indent_counters() {
    static std::array<int, 5> counters{};
    return counters;
}

// Hands the stream that Boost.Format prepared (flags, width, precision) to the erased argument.
struct streamed_arg {
    detail::format_arg const* arg;
    friend std::ostream& operator<<(std::ostream& out, streamed_arg a) {
        a.arg->put(out, a.arg->value);
        return out;
    }
};

} // namespace

std::string detail::format_args(std::string const& format_string, format_arg const* args, std::size_t count) {
    boost::format f(format_string);
    for (std::size_t i = 0; i < count; ++i)
        f % streamed_arg{args + i};
    return f.str();
}

void log(log_level level, std::string const& message) {
    if (level == log_level::nul) return;
    std::lock_guard lock(log_mutex());
    auto const index = static_cast<int>(level);
    // Two spaces per live indenter: with two indenters of wrn alive, dbg, nfo and wrn lines are
    // indented by four spaces and err lines by none.
    std::string const indentation(2 * std::max(0, indent_counters()[index]), ' ');
    auto const now = boost::posix_time::second_clock::local_time();
    auto const line = (boost::format("[%s %s] %s%s\n") % boost::posix_time::to_simple_string(now) %
                       level_names[index] % indentation % message)
                          .str();
    // Only the console gets colour codes; sinks receive the plain line, newline included.
    std::cerr << level_colours[index] << line << "\33[0m" << std::flush;
    for (auto* sink : ready_loggers())
        sink->log(level, line);
}

void logger::set_ready(bool ready) {
    if (ready_ == ready) return;
    std::lock_guard lock(log_mutex());
    ready_ = ready;
    auto& loggers = ready_loggers();
    if (ready)
        loggers.push_back(this);
    else if (auto it = std::find(loggers.begin(), loggers.end(), this); it != loggers.end())
        loggers.erase(it);
}

log_file::log_file(fs::path const& file, log_level threshold)
    : stream_(std::make_unique<fs::output_file_stream>(file, 0)), threshold_(threshold) {
    // Comes last, so that a stream whose opening throws leaves no dangling pointer in the
    // registry.
    set_ready(true);
}

log_file::log_file(boost::filesystem::path const& file, log_level threshold)
    : log_file(fs::path_from_boost_path(file), threshold) {}

log_file::log_file(std::string const& file, log_level threshold)
    : log_file(boost::filesystem::path(file), threshold) {}

log_file::log_file(char const* file, log_level threshold)
    : log_file(boost::filesystem::path(file), threshold) {}

log_file::~log_file() {
    // Must happen before the members go: it waits for a log call in progress, after which none can
    // reach stream_.
    set_ready(false);
}

void log_file::log(log_level level, std::string const& line) {
    if (static_cast<int>(level) >= static_cast<int>(threshold_)) *stream_ << line << std::flush;
}

log_indenter::log_indenter(log_level level) : level_(level) {
    // nul has no counter of its own; an indenter of nul indents every level below it.
    auto const top = std::min(static_cast<int>(level), 4);
    for (int l = 0; l <= top; ++l)
        ++indent_counters()[l];
}

log_indenter::~log_indenter() {
    // The same bound as in the constructor, so each increment is undone exactly once.
    auto const top = std::min(static_cast<int>(level_), 4);
    for (int l = 0; l <= top; ++l)
        --indent_counters()[l];
}

} // namespace tavrenk
