#pragma once
// What the tests of the persons share: the state a talk starts from, talks played from a list of
// answers, and the game's own names of items, quests and spells (item::, quest::, spell::).

#include "game/items/inventory.hpp"
#include "game/world/state.hpp"
#include "persons/person_flags.hpp"
#include "support/conversation_driver.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace persons_test {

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

// Where a talk starts: the person's flags and place, quest stages and items on top of a new world;
// written as Setting{}.stage(quest::main, 5).item(item::gold_coin, 10).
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

inline std::vector<int> counts(std::vector<int> const& kinds) {
    std::vector<int> out;
    for (int kind : kinds)
        out.push_back(Inventory::get_num(kind));
    return out;
}

inline bool mentions(std::string const& text, std::string const& words) {
    return text.find(words) != std::string::npos;
}

inline bool has(std::vector<std::string> const& labels, std::string const& label) {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

// Talks on the talk fixture's world.
class persons_talks : public talk_fixture {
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
    // Most persons of the cities beyond the portal talk only to a disguised player.
    static void disguise() { Inventory::add(item::disguise, 1); }
};

// The talk world with a person met in a Setting.
class persons_world : protected talk_world {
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
};

// The fixtures of the four ranges, named so that the tests keep their names.
class persons_00_19 : public persons_talks {};
class persons_20_39 : public ::testing::Test, protected persons_world {};
class persons_40_59 : public persons_talks {};
class persons_60_80 : public persons_talks {};

} // namespace persons_test
