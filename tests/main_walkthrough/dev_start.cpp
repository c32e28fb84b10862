// Development only: a new game put into the state the road leaves after the shield (M54), so that
// the last stretch of the road can be played before the rows before it play through.
#include "main_walkthrough/road.hpp"

#include "game/campaign/saved_game.hpp"
#include "game/items/inventory.hpp"
#include "game/persons/person.hpp"
#include "game/world/events.hpp"
#include "game/world/level.hpp"
#include "game/world/player.hpp"
#include "game/world/state.hpp"
#include "support/shell_fixture.hpp"
#include "support/tools.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace {

using namespace walkthrough;
namespace k = tavrenk::korvanthine;

void person_gone(int level, int index, bool gone, double x = 0, double y = 0) {
    for (auto& o : k::levels[static_cast<std::size_t>(level)]->objects)
        if (auto* p = dynamic_cast<k::Person*>(&o); p && p->index == index) {
            if (gone)
                o.removed = true;
            else
                o.x = x, o.y = y;
        }
}

void after_the_shield() {
    for (auto [quest, stage] : {std::pair{0, 5}, {2, 8}, {3, 4}, {4, 3}, {5, 7}, {6, 4}, {7, 4}, {8, 99}})
        k::quest_stages[static_cast<std::size_t>(quest)] = stage;
    // The keys, books and relics the rows before give, and what the way brings in potions and gold.
    for (int kind : {18, 24, 28, 19, 30, 29, 26, 33, 36, 37, 39, 38, 40, 41, 43, 42, 45, 47, 48, 8, 14, 46})
        k::Inventory::add(kind, 1);
    char const* const potions = std::getenv("DEV_POTIONS");
    k::Inventory::add(1, potions ? std::atoi(potions) : 6);
    k::Inventory::add(23, 4);
    k::Inventory::add(0, 80);
    person_gone(12, 29, true);
    person_gone(12, 37, true);
    person_gone(48, 60, true);
    person_gone(51, 62, true);
    person_gone(17, 35, false, 14.5, 53.5);
    person_gone(34, 47, false, 16.5, 26.5);
    k::move_player_to_level(51, 5.5, 33.5);
}

class dev_road : public game_test::Shell {};

// After the relics: the hero on the summit before the Gate of Celestia.
void after_the_relics() {
    after_the_shield();
    for (int kind : {45, 46, 47, 48})
        k::Inventory::add(kind, -1);
    for (int kind : {56, 60, 59})
        k::Inventory::add(kind, 1);
    k::quest_stages[12] = 1;
    k::move_player_to_level(19, 24.5, 17.5);
}

TEST_F(dev_road, from_the_relics) {
    autopilot pilot;
    ASSERT_TRUE(pilot.new_game(0));
    after_the_relics();
    auto const ids = rows("M62", "M68", "M");
    EXPECT_EQ(play_rows(pilot, ids), ids.size());
    std::cout << pilot.updates << " updates, " << pilot.dismissed << " texts dismissed\n";
}

// After the Seraph: the hero fallen to the Shadow's island.
void after_the_seraph() {
    after_the_shield();
    for (int kind : {45, 46, 47, 48})
        k::Inventory::add(kind, -1);
    for (int kind : {22, 21})
        k::Inventory::add(kind, 1);
    k::quest_stages[0] = 7;
    k::quest_stages[5] = 8;
    k::move_player_to_level(43, 12.5, 2.5);
}

TEST_F(dev_road, from_the_shadow) {
    autopilot pilot;
    ASSERT_TRUE(pilot.new_game(0));
    after_the_seraph();
    auto const ids = rows("M66", "M68", "M");
    EXPECT_EQ(play_rows(pilot, ids), ids.size());
    std::cout << pilot.updates << " updates, " << pilot.dismissed << " texts dismissed\n";
}

TEST_F(dev_road, from_the_shield) {
    autopilot pilot;
    ASSERT_TRUE(pilot.new_game(0));
    after_the_shield();
    if (std::getenv("DEV_GHOST")) k::ghost_mode = true;
    char const* const last = std::getenv("DEV_LAST");
    auto const ids = rows("M55", last ? last : "M68", "M");
    EXPECT_EQ(play_rows(pilot, ids), ids.size());
    std::cout << pilot.updates << " updates, " << pilot.dismissed << " texts dismissed\n";
}

// The game saved before the last fight and finished by a fresh process, as saved_road does.
TEST_F(dev_road, saved_before_the_last_fight) {
    autopilot pilot;
    ASSERT_TRUE(pilot.new_game(0));
    after_the_seraph();
    ASSERT_EQ(play_rows(pilot, {"M66"}), 1u);
    std::ostringstream saved;
    ASSERT_TRUE(k::save_game(saved));
    test_support::temp_dir dir;
    std::string const file = dir.write("saved", saved.str());
    std::string const command = "WALKTHROUGH_SAVED_GAME=" + file + " WALKTHROUGH_ROWS=M67:M68 /proc/" +
                                std::to_string(::getpid()) +
                                "/exe --gtest_also_run_disabled_tests "
                                "--gtest_filter=saved_game_loaded.DISABLED_plays_the_rows 2>&1";
    std::string const out = test_support::run_command(command);
    EXPECT_NE(out.find("[ step     ] M68 done"), std::string::npos);
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos)
        << out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
}

} // namespace
