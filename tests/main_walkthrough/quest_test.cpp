// Each side quest played from a new game to its last stage through the real in-game loop, by the
// progression script's rows for it, after the hero has taken what lies in the study (M1).
#include "main_walkthrough/road.hpp"

#include "game/items/inventory.hpp"
#include "game/world/player.hpp"
#include "game/world/state.hpp"
#include "support/shell_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace walkthrough;
namespace k = tavrenk::korvanthine;

struct quest_case {
    char const* name;
    int quest;
    int last_stage;
    std::vector<std::string> rows;
};

std::ostream& operator<<(std::ostream& out, quest_case const& c) {
    return out << c.name;
}

class side_quest : public game_test::Shell, public ::testing::WithParamInterface<quest_case> {};

void play_quest(quest_case const& c) {
    autopilot pilot;
    ASSERT_TRUE(start(pilot, chosen_difficulty(2)));
    EXPECT_EQ(play_rows(pilot, c.rows), c.rows.size());
    EXPECT_EQ(k::quest_stages[static_cast<std::size_t>(c.quest)], c.last_stage);
    std::cout << pilot.updates << " updates\n";
}

TEST_P(side_quest, is_played_to_its_last_stage) {
    play_quest(GetParam());
}

INSTANTIATE_TEST_SUITE_P(drow_lands, side_quest,
                         ::testing::Values(quest_case{"mushrooms", 1, 2, {"M1", "Q1a", "Q1b", "Q1c"}},
                                           quest_case{
                                               "ghost_in_the_mine", 11, 3, {"M1", "Q11a", "Q11b", "Q11c"}},
                                           quest_case{"drum", 13, 2, {"M1", "Q13a", "Q13b", "Q13c"}}),
                         [](auto const& info) { return std::string(info.param.name); });

// The ceremonial dagger lies beyond the spore den and the beetles' caves, which the hero does not yet
// survive by keys alone: run with --gtest_also_run_disabled_tests.
class side_quest_not_yet_survived : public side_quest {};

TEST_P(side_quest_not_yet_survived, DISABLED_is_played_to_its_last_stage) {
    play_quest(GetParam());
}

INSTANTIATE_TEST_SUITE_P(drow_lands, side_quest_not_yet_survived,
                         ::testing::Values(quest_case{
                             "ceremonial_dagger", 9, 2, {"M1", "Q9a", "Q9b", "Q9c"}}),
                         [](auto const& info) { return std::string(info.param.name); });

class side_quest_beyond_the_portal : public game_test::Shell {};

// Skoros's fire magic is had in the human lands: the road is played through the Portal of Light,
// the emerald taken from the volcano ledge. Beyond the stretch of the road the hero survives by keys
// alone: run with --gtest_also_run_disabled_tests.
TEST_F(side_quest_beyond_the_portal, DISABLED_fire_magic) {
    autopilot pilot;
    ASSERT_TRUE(start(pilot, chosen_difficulty(2)));
    auto ids = rows("M1", "M19", "M");
    ids.insert(ids.end(), {"S3", "Q10a", "Q10c"});
    EXPECT_EQ(play_rows(pilot, ids), ids.size());
    EXPECT_EQ(k::quest_stages[10], 2);
    EXPECT_EQ(k::Inventory::get_num(16), 0) << "the emerald is Skoros's";
    EXPECT_TRUE(k::player->known_spells & (1 << 6)) << "the fireball";
    std::cout << pilot.updates << " updates\n";
}

} // namespace
