#pragma once
// What the tests of persons 0 to 19 share: the state a talk starts from, and talks played from a
// list of answers.

#include "game/items/inventory.hpp"
#include "game/world/state.hpp"
#include "support/conversation_driver.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace persons_test {

// Item kinds and quests of these persons.
namespace item {
constexpr int gold = 0, healing_potion = 1, ring1 = 2, ring2 = 3, ring3 = 4, mushroom = 7, ruby = 11,
              egg = 12, topaz = 15, emerald = 16, sapphire = 17, book = 20, mana_potion = 23, mirror = 25,
              mithril = 27, amulet = 31, unactivated_key = 32, portal_key = 33, fertilizer = 34, crystal = 35,
              dagger = 55;
}
namespace quest {
constexpr int main = 0, guild = 1, portal = 2, mirror = 3, dagger = 9, ghost = 11;
}
constexpr std::uint16_t healing = 0x04, frost_bolt = 0x08, stinking_cloud = 0x10;

// Quest stages and items, set on top of an empty world.
struct World {
    std::vector<std::pair<int, int>> stages;
    std::vector<std::pair<int, int>> items;

    void apply() const {
        for (auto const& [quest, value] : stages)
            quest_stages.at(static_cast<std::size_t>(quest)) = value;
        for (auto const& [kind, count] : items)
            Inventory::add(kind, count);
    }
};

inline std::vector<int> counts(std::vector<int> const& kinds) {
    std::vector<int> out;
    for (int kind : kinds)
        out.push_back(Inventory::get_num(kind));
    return out;
}

class persons_00_19 : public talk_fixture {
protected:
    // One talk, answered in order ("Escape" and "quit" as the driver's); what it showed.
    static std::vector<Shown> talk(Person& person, std::vector<std::string> const& answers) {
        return play(person, answers);
    }
    // The options of the first screen.
    static std::vector<std::string> offered(Person& person) {
        return talk(person, {"Escape"}).front().labels;
    }
    // The speech of every screen, in order.
    static std::vector<std::string> screen_texts(std::vector<Shown> const& shown) {
        std::vector<std::string> texts;
        for (auto const& s : shown)
            if (s.kind == Shown::screen) texts.push_back(s.text);
        return texts;
    }
    // The speech of the screen after the n-th answer (0 the first).
    static std::string after(std::vector<Shown> const& shown, std::size_t n) {
        std::vector<std::string> const texts = screen_texts(shown);
        return n + 1 < texts.size() ? texts[n + 1] : "(no screen)";
    }
};

} // namespace persons_test
