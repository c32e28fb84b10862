#pragma once
// What the tests of persons 40 to 59 share, on top of those of persons 0 to 19: their items and
// quests, and the disguise most of them insist on.

#include "persons/persons_00_19.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace persons_test {

namespace item {
constexpr int palace_key = 8, fruit = 9, sleeping_potion = 13, disguise = 41, sword = 45, brush = 72;
}
namespace quest {
constexpr int relics = 5, sun_spark = 6, sisters = 7, palace_jobs = 8, tales = 12;
}

inline bool mentions(std::string const& text, std::string const& words) {
    return text.find(words) != std::string::npos;
}

inline bool has(std::vector<std::string> const& labels, std::string const& label) {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

class persons_40_59 : public persons_00_19 {
protected:
    static void disguise() { Inventory::add(item::disguise, 1); }
};

} // namespace persons_test
