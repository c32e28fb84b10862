// The main road played from a new game through the real in-game loop by keys alone, row by row of
// the progression script, at "normal" (or the difficulty MAIN_WALK_DIFFICULTY names) and at "very
// easy". MAIN_WALK_SEED=n plays another game.
#include "main_walkthrough/road.hpp"

#include "game/world/quests.hpp"
#include "game/world/state.hpp"
#include "support/shell_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using namespace walkthrough;
namespace k = tavrenk::korvanthine;

// The last row the hero survives by keys alone at "normal" and at "very easy": Ilrae has sent him
// to Nunraema.
constexpr char proven_to[] = "M12";

class main_road : public game_test::Shell, public ::testing::WithParamInterface<int> {};

TEST_P(main_road, is_played_by_keys_alone_through_the_proven_stretch) {
    autopilot pilot;
    ASSERT_TRUE(start(pilot, GetParam()));
    auto const ids = road_stretch("M1", proven_to);
    EXPECT_EQ(play_rows(pilot, ids), ids.size());
    EXPECT_EQ(k::quest_stages[k::quest::portal], 2);
    EXPECT_EQ(k::quest_stages[k::quest::main], 3);
}

// The chosen difficulty, "normal" when none is named, and "very easy".
INSTANTIATE_TEST_SUITE_P(difficulties, main_road, ::testing::Values(chosen_difficulty(2), 0),
                         [](auto const& info) { return info.index == 0 ? "chosen" : "very_easy"; });

} // namespace
