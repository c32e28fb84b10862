// Development only: puts a new game into the state the road leaves after M27 (quest values, items
// held, level and tile) and plays Acts III and IV from there. Disabled; run it with
// --gtest_also_run_disabled_tests while the earlier rows cannot yet be played.
#include "main_walkthrough/road.hpp"

#include "game/creatures/world_objects.hpp"
#include "game/items/inventory.hpp"
#include "game/world/events.hpp"
#include "game/world/level.hpp"
#include "game/world/player.hpp"
#include "game/world/state.hpp"
#include "support/shell_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace walkthrough;
namespace k = tavrenk::korvanthine;

void after_m27() {
    k::quest_stages[0] = 5;
    k::quest_stages[2] = 8;
    k::quest_stages[3] = 4;
    k::quest_stages[4] = 3;
    k::quest_stages[5] = 1;
    // Potions of M1, the gold of M1, the mirror and the keys of Acts I and II.
    for (auto [kind, n] : {std::pair{1, 3},
                           {23, 2},
                           {0, 20},
                           {25, 1},
                           {18, 1},
                           {19, 1},
                           {26, 1},
                           {33, 1},
                           {36, 1},
                           {37, 1},
                           {38, 1},
                           {39, 1}})
        k::Inventory::add(kind, n);
    // The statue of M8 has slid into its niche.
    for (auto& o : k::levels[3]->objects)
        if (auto* statue = dynamic_cast<k::AngelStatue*>(&o)) {
            statue->state = k::AngelStatue::open;
            statue->y -= 1.0;
        }
    k::move_player_to_level(8, 8.5, 12.5);
}

class dev_start : public game_test::Shell {};

TEST_F(dev_start, DISABLED_acts_three_and_four) {
    autopilot pilot;
    ASSERT_TRUE(pilot.new_game(0));
    after_m27();
    char const* const first = std::getenv("DEV_FIRST");
    char const* const last = std::getenv("DEV_LAST");
    auto const ids = rows(first ? first : "M28", last ? last : "M54", "M");
    EXPECT_EQ(play_rows(pilot, ids), ids.size());
    if (std::getenv("DEV_Q10")) {
        EXPECT_EQ(play_rows(pilot, {"S3", "Q10a", "Q10c"}), 3u);
    }
    EXPECT_EQ(k::quest_stages[10], std::getenv("DEV_Q10") ? 2 : 0);
    std::cout << pilot.updates << " updates, " << pilot.dismissed << " texts dismissed\n";
}

} // namespace
