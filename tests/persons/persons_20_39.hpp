#pragma once
// What the tests of persons 20 to 39 share: their items and quests, the state a talk starts from,
// and a talk played from a list of answers.

#include "game/items/inventory.hpp"
#include "game/world/state.hpp"
#include "support/conversation_driver.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace persons_test {

namespace item {
constexpr int gold = 0, healing_potion = 1, protection1 = 2, protection4 = 5, sapphire = 17, mana_potion = 23,
              magic_mirror = 25, mithril = 27, fertilizer = 34, quarter_key = 36, disguise = 41, mana20 = 49,
              mana40 = 50, mana70 = 51, mana100 = 52, drum = 71;
}
namespace quest {
constexpr int main = 0, portal = 2, mother = 4, celestia = 5, fire_magic = 10, drum = 13;
}

// Where a talk starts: the person's flags and place, quest stages and items on top of a new world;
// written as Setting{}.stage(quest::main, 5).item(item::gold, 10).
struct Setting {
    std::uint32_t flags = 0;
    std::vector<std::pair<int, int>> stages;
    std::vector<std::pair<int, int>> held;
    // Mace's row; the others stand where talk_world puts them.
    double y = 2.5;

    Setting& with_flags(std::uint32_t bits) {
        flags = bits;
        return *this;
    }
    Setting& stage(int quest, int value) {
        stages.emplace_back(quest, value);
        return *this;
    }
    Setting& item(int kind, int count) {
        held.emplace_back(kind, count);
        return *this;
    }
    Setting& items(std::vector<std::pair<int, int>> const& kinds) {
        held.insert(held.end(), kinds.begin(), kinds.end());
        return *this;
    }
    Setting& at_row(double row) {
        y = row;
        return *this;
    }
};

// The talk world with these persons' states and talks.
class persons_20_39_world : protected talk_world {
protected:
    Person& meet(int index, Setting const& setting = Setting{}) {
        Inventory::clear();
        quest_stages.fill(0);
        for (auto const& [quest, value] : setting.stages)
            quest_stages.at(static_cast<std::size_t>(quest)) = value;
        for (auto const& [kind, count] : setting.held)
            Inventory::add(kind, count);
        Person& person = add_person(index, setting.flags);
        person.y = setting.y;
        return person;
    }
    // The screens only.
    static std::vector<Shown> screens(std::vector<Shown> const& shown) {
        std::vector<Shown> out;
        for (auto const& s : shown)
            if (s.kind == Shown::screen) out.push_back(s);
        return out;
    }
    static std::vector<int> counts(std::vector<int> const& kinds) {
        std::vector<int> out;
        for (int kind : kinds)
            out.push_back(Inventory::get_num(kind));
        return out;
    }
};

class persons_20_39 : public ::testing::Test, protected persons_20_39_world {};

} // namespace persons_test
