// Each side quest played from a new game to its last stage through the real in-game loop, by the
// progression script's rows for it, after the hero has taken what lies in the study (M1).
#include "main_walkthrough/road.hpp"

#include "game/world/quests.hpp"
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

TEST_P(side_quest, is_played_to_its_last_stage) {
    auto const& c = GetParam();
    autopilot pilot;
    ASSERT_TRUE(start(pilot, chosen_difficulty(2)));
    EXPECT_EQ(play_rows(pilot, c.rows), c.rows.size());
    EXPECT_EQ(k::quest_stages[static_cast<std::size_t>(c.quest)], c.last_stage);
    std::cout << pilot.updates << " updates\n";
}

INSTANTIATE_TEST_SUITE_P(
    drow_lands, side_quest,
    ::testing::Values(quest_case{"mushrooms", k::quest::guild, 2, {"M1", "Q1a", "Q1b", "Q1c"}},
                      quest_case{"ghost_in_the_mine", k::quest::ghost, 3, {"M1", "Q11a", "Q11b", "Q11c"}},
                      quest_case{"drum", k::quest::drum, 2, {"M1", "Q13a", "Q13b", "Q13c"}}),
    [](auto const& info) { return std::string(info.param.name); });

} // namespace
