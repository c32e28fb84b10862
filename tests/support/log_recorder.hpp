#pragma once

#include "core/log.hpp"

#include <string>
#include <vector>

namespace test_support {

// Records the messages logged while it lives, each as "lvl message" without the time stamp
// and without the newline that ends every line.
class log_recorder : public tavrenk::logger {
public:
    log_recorder() { set_ready(true); }
    ~log_recorder() override { set_ready(false); }

    void log(tavrenk::log_level, std::string const& line) override {
        auto const end = line.find("] ");
        messages.push_back(line.substr(end - 3, 3) + " " + line.substr(end + 2, line.size() - end - 3));
    }

    std::vector<std::string> messages;
};

} // namespace test_support
