// The main road played from a new game through the real in-game loop, row by row of the progression
// script, on the easiest difficulty, as far as the shield.
#include "main_walkthrough/road.hpp"

#include "game/items/inventory.hpp"
#include "game/world/player.hpp"
#include "game/world/state.hpp"
#include "support/shell_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using namespace walkthrough;
namespace k = tavrenk::korvanthine;

class main_road : public game_test::Shell {};

TEST_F(main_road, from_a_new_game_to_the_shield) {
    autopilot pilot;
    ASSERT_TRUE(pilot.new_game(0));
    auto const ids = rows("M1", "M54", "M");
    EXPECT_EQ(play_rows(pilot, ids), ids.size());
    EXPECT_EQ(k::quest_stages[0], 5);
    EXPECT_EQ(k::quest_stages[2], 8);
    EXPECT_EQ(k::quest_stages[3], 4);
    EXPECT_EQ(k::quest_stages[4], 3);
    EXPECT_EQ(k::quest_stages[5], 7);
    EXPECT_EQ(k::quest_stages[6], 4);
    EXPECT_EQ(k::quest_stages[7], 4);
    EXPECT_EQ(k::quest_stages[8], 99);
    for (int relic : {45, 46, 47, 48})
        EXPECT_EQ(k::Inventory::get_num(relic), 1) << "relic " << relic;
    EXPECT_EQ(k::player_level, 51);
    std::cout << pilot.updates << " updates, " << pilot.dismissed << " texts dismissed\n";
}

} // namespace
