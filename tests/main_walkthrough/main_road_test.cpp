// The main road played from a new game through the real in-game loop by keys alone, row by row of
// the progression script: at "normal" (or the difficulty MAIN_WALK_DIFFICULTY names) and at "very
// easy". MAIN_WALK_SEED=n plays another game. The road is proven as far as the stretch below; the
// whole road, to the black sphere, the ending and the credits, is played by the disabled tests
// (--gtest_also_run_disabled_tests) until the hero survives it.
#include "main_walkthrough/road.hpp"

#include "game/items/inventory.hpp"
#include "game/world/player.hpp"
#include "game/world/state.hpp"
#include "support/shell_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using namespace walkthrough;
namespace k = tavrenk::korvanthine;

class main_road : public game_test::Shell {
protected:
    static void play_to_the_end(int difficulty) {
        autopilot pilot;
        ASSERT_TRUE(start(pilot, difficulty));
        auto const ids = road_stretch("M1", "M68");
        EXPECT_EQ(play_rows(pilot, ids), ids.size());
        // Every quest of the road and of the two side quests taken up on it at its last stage; the
        // relics laid in their niches.
        for (auto [quest, stage] : {std::pair{0, 7},
                                    {2, 8},
                                    {3, 4},
                                    {4, 3},
                                    {5, 8},
                                    {6, 4},
                                    {7, 4},
                                    {8, 99},
                                    {9, 2},
                                    {10, 2},
                                    {12, 1}})
            EXPECT_EQ(k::quest_stages[static_cast<std::size_t>(quest)], stage) << "quest " << quest;
        for (int relic : {45, 46, 47, 48})
            EXPECT_EQ(k::Inventory::get_num(relic), 0) << "relic " << relic;
        EXPECT_EQ(k::player_level, 44);
        EXPECT_TRUE(k::game_over_flag);
        std::cout << pilot.updates << " updates, " << pilot.dismissed << " texts dismissed\n";
    }
};

// The hero survives the road by keys alone up to here, at both difficulties, on the default seed.
constexpr char proven_to[] = "M12";

TEST_F(main_road, from_a_new_game_through_the_proven_stretch) {
    for (int difficulty : {chosen_difficulty(2), 0}) {
        SCOPED_TRACE("difficulty " + std::to_string(difficulty));
        autopilot pilot;
        ASSERT_TRUE(start(pilot, difficulty));
        auto const ids = road_stretch("M1", proven_to);
        EXPECT_EQ(play_rows(pilot, ids), ids.size());
        // Ilrae has sent the hero to Nunraema.
        EXPECT_EQ(k::quest_stages[2], 2);
        EXPECT_EQ(k::quest_stages[0], 3);
    }
}

TEST_F(main_road, DISABLED_from_a_new_game_to_the_end) {
    play_to_the_end(chosen_difficulty(2));
}

TEST_F(main_road, DISABLED_from_a_new_game_to_the_end_at_very_easy) {
    play_to_the_end(0);
}

} // namespace
