// A game saved on the main road and loaded into a fresh process, which plays the road on from
// there: the saved game carries everything the rest of the road needs.
#include "main_walkthrough/road.hpp"

#include "game/campaign/level.hpp"
#include "game/campaign/saved_game.hpp"
#include "game/world/player.hpp"
#include "game/world/state.hpp"
#include "support/shell_fixture.hpp"
#include "support/tools.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

using namespace walkthrough;
namespace k = tavrenk::korvanthine;

// The saved game and the rows the fresh process plays, handed over in its environment.
constexpr char save_variable[] = "WALKTHROUGH_SAVED_GAME";
constexpr char rows_variable[] = "WALKTHROUGH_ROWS";

struct save_point {
    char const* name;
    // The road is played up to this row before saving, and on to the last row after loading.
    char const* saved_after;
    char const* first_after_load;
    char const* last;
};

std::ostream& operator<<(std::ostream& out, save_point const& p) {
    return out << p.name;
}

class saved_road : public game_test::Shell, public ::testing::WithParamInterface<save_point> {};

TEST_P(saved_road, is_finished_by_a_fresh_process) {
    auto const& p = GetParam();
    autopilot pilot;
    ASSERT_TRUE(start(pilot, chosen_difficulty(2)));
    auto const before = road_stretch("M1", p.saved_after);
    ASSERT_EQ(play_rows(pilot, before), before.size());
    std::ostringstream saved;
    ASSERT_TRUE(k::save_game(saved));
    test_support::temp_dir dir;
    std::string const file = dir.write("saved", saved.str());
    std::string const command =
        std::string(save_variable) + "=" + file + " " + rows_variable + "=" + p.first_after_load + ":" +
        p.last + " /proc/" + std::to_string(::getpid()) +
        "/exe --gtest_also_run_disabled_tests --gtest_filter=saved_game_loaded.DISABLED_plays_the_rows 2>&1";
    std::string const out = test_support::run_command(command);
    EXPECT_NE(out.find(std::string("[ step     ] ") + p.last + " done"), std::string::npos);
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos)
        << out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
}

INSTANTIATE_TEST_SUITE_P(main_road, saved_road,
                         ::testing::Values(save_point{"past_the_statue", "M8", "M9", "M12"},
                                           save_point{"after_the_temple", "M10", "M11", "M12"}),
                         [](auto const& info) { return std::string(info.param.name); });

class saved_game_loaded : public game_test::Shell {};

// The fresh process's part, run only by saved_road.
TEST_F(saved_game_loaded, DISABLED_plays_the_rows) {
    char const* const file = std::getenv(save_variable);
    char const* const range = std::getenv(rows_variable);
    ASSERT_TRUE(file && range) << "run by saved_road";
    std::string const ids(range);
    auto const colon = ids.find(':');
    k::load_levels();
    k::load_game(test_support::read_file(file), "the walkthrough's saved game");
    ASSERT_TRUE(k::player);
    autopilot pilot;
    auto const after = road_stretch(ids.substr(0, colon), ids.substr(colon + 1));
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(play_rows(pilot, after), after.size());
}

} // namespace
