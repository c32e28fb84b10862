/*
 * Strips each log line down to its message and keeps it with its level, in order of arrival,
 * behind one mutex, so that a test can read or clear the list while other threads log.
 */
#pragma once

#include "core/log.hpp"

#include <mutex>
#include <string>
#include <vector>

// Records the messages (without time stamp) that reach the engine log while it lives.
class log_capture : public tavrenk::logger {
public:
    struct entry {
        tavrenk::log_level level;
        std::string message;
    };

    log_capture() { set_ready(true); }
    ~log_capture() override { set_ready(false); }

    void log(tavrenk::log_level level, std::string const& line) override {
        // "[date time lvl] message\n"
        auto const start = line.find("] ");
        // The first "] " ends the prefix, so a later one stays: "[date time err] a] b\n" gives "a]
        // b".
        auto message = line.substr(start + 2);
        message.pop_back();
        std::lock_guard lock(mutex_);
        entries_.push_back({level, message});
    }

    std::vector<entry> entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }

    std::vector<std::string> messages(tavrenk::log_level level) const {
        std::vector<std::string> result;
        // Loops over a copy that entries() takes under the lock; locking here too would deadlock,
        // as std::mutex is not recursive.
        for (auto const& e : entries())
            if (e.level == level)
                result.push_back(e.message);
        return result;
    }

    void clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<entry> entries_;
};
