#pragma once

#include "support/log_recorder.hpp"

#include <string>
#include <vector>

namespace test_support {

// The messages a recorder took at one level ("err"), without the level.
inline std::vector<std::string> lines_at(log_recorder const& recorder, std::string const& level) {
    std::vector<std::string> lines;
    for (auto const& m : recorder.messages)
        if (m.compare(0, level.size() + 1, level + " ") == 0) lines.push_back(m.substr(level.size() + 1));
    return lines;
}

} // namespace test_support
