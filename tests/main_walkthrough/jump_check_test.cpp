// The walkthrough never moves the hero: a step that moves him other than by a passage he walked into
// or where the story sends him fails the action that follows it.
#include "main_walkthrough/autopilot.hpp"

#include "game/world/events.hpp"
#include "game/world/player.hpp"
#include "game/world/state.hpp"
#include "support/shell_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using namespace walkthrough;
namespace k = tavrenk::korvanthine;

struct jump_case {
    char const* name;
    // Where the story is said to move the hero, if anywhere.
    std::optional<place> story;
    // The step played between two actions.
    std::function<void()> step;
    bool caught;
};

std::ostream& operator<<(std::ostream& out, jump_case const& c) {
    return out << c.name;
}

class jump_check : public game_test::Shell, public ::testing::WithParamInterface<jump_case> {};

TEST_P(jump_check, fails_the_action_after_a_move_nothing_explains) {
    jump_case const& c = GetParam();
    autopilot pilot;
    ASSERT_TRUE(pilot.new_game(0));
    ASSERT_TRUE(pilot.wait(2)) << pilot.failure;
    pilot.story_arrival = c.story;
    c.step();
    bool const went_on = pilot.wait(2);
    EXPECT_EQ(went_on, !c.caught) << pilot.failure;
    if (c.caught) {
        EXPECT_NE(pilot.failure.find("the hero was moved from level 0"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    steps, jump_check,
    ::testing::Values(jump_case{"a_few_tiles_across_the_room", {}, [] { k::player->x += 5; }, true},
                      jump_case{"to_another_level", {}, [] { k::move_player_to_level(5, 2.5, 2.5); }, true},
                      jump_case{"where_the_story_sends_him", place{5, 2, 2},
                                [] { k::move_player_to_level(5, 2.5, 2.5); }, false},
                      jump_case{"elsewhere_than_the_story_says", place{5, 20, 20},
                                [] { k::move_player_to_level(5, 2.5, 2.5); }, true},
                      jump_case{"a_step_of_running", {}, [] { k::player->x += 0.2; }, false}),
    [](auto const& info) { return std::string(info.param.name); });

class jump_check_on_the_road : public game_test::Shell {};

// Passages walked into move the hero between levels, and that is no jump.
TEST_F(jump_check_on_the_road, lets_passages_move_the_hero) {
    autopilot pilot;
    ASSERT_TRUE(pilot.new_game(0));
    ASSERT_TRUE(pilot.travel_to_level(5)) << pilot.failure;
    EXPECT_EQ(k::player_level, 5);
}

} // namespace
