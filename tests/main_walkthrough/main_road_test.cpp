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

// How far the hero survives by keys alone at a difficulty, and the portal quest's stage there.
struct stretch {
    char const* name;
    int difficulty;
    char const* proven_to;
    int portal_stage;
};

std::ostream& operator<<(std::ostream& out, stretch const& s) {
    return out << s.name;
}

class main_road : public game_test::Shell, public ::testing::WithParamInterface<stretch> {};

TEST_P(main_road, is_played_by_keys_alone_through_the_proven_stretch) {
    auto const& s = GetParam();
    autopilot pilot;
    ASSERT_TRUE(start(pilot, s.difficulty));
    auto const ids = road_stretch("M1", s.proven_to);
    EXPECT_EQ(play_rows(pilot, ids), ids.size());
    EXPECT_EQ(k::quest_stages[k::quest::portal], s.portal_stage);
}

// "normal" (or the chosen difficulty) to Ilrae sending the hero to Nunraema; "very easy" through
// the guild's errands to the portal key. The sanitizers slow each update some twentyfold: there
// "very easy" stops where "normal" does, and the optimised build plays it on.
#if defined(__SANITIZE_ADDRESS__)
constexpr stretch very_easy{"very_easy", 0, "M12", 2};
#else
constexpr stretch very_easy{"very_easy", 0, "M18", 8};
#endif
INSTANTIATE_TEST_SUITE_P(difficulties, main_road,
                         ::testing::Values(stretch{"chosen", chosen_difficulty(2), "M12", 2}, very_easy),
                         [](auto const& info) { return std::string(info.param.name); });

} // namespace
