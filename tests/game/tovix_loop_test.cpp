// The second campaign started from the title and played through the real in-game loop on the
// default maps: the arrival at home, the walk to the dying brother, his last words and coins, the
// way back into the passages, and the in-game menu.
#include "game/items/inventory.hpp"
#include "game/shell/graphics.hpp"
#include "game/title_screen.hpp"
#include "game/tovix/objects/world_objects.hpp"
#include "game/tovix/persons/person.hpp"
#include "game/tovix/player/player.hpp"
#include "game/tovix/tovix.hpp"
#include "game/world/state.hpp"
#include "support/log_lines.hpp"
#include "support/log_recorder.hpp"
#include "support/shell_fixture.hpp"

#include <bgfx/standin.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

namespace {

namespace tovix = tavrenk::korvanthine::tovix;
using namespace tavrenk::korvanthine;
using game_test::probed_input;
using test_support::scripted_input;

constexpr int brother_picture = 58, body_picture = 59;

tovix::Player& heroine() {
    return dynamic_cast<tovix::Player&>(*tovix::player);
}

// The objects of the player's level other than the player whose type is given.
std::vector<tovix::TovixObject*> objects_of_type(int type) {
    std::vector<tovix::TovixObject*> found;
    for (tovix::TovixObject& object : *tovix::curr_objects)
        if (object.get_type() == type) found.push_back(&object);
    return found;
}

// The textures of the 3-D view's draws in the last frame.
std::set<std::uint16_t> view_textures() {
    std::set<std::uint16_t> textures;
    for (auto const& d : bgfx::standin::lastFrame().draws)
        if (d.program == "panel3d") textures.insert(d.texture.idx);
    return textures;
}

std::uint16_t texture_of_campaign_picture(int picture) {
    return graphics::textures[graphics::tovix_mapping[picture]].get().idx;
}

class tovix_loop_run : public game_test::Shell {
protected:
    void SetUp() override {
        Shell::SetUp();
        tovix::init_main();
    }
    void TearDown() override {
        tovix::deinit_main();
        Shell::TearDown();
    }
    void hold(SDL_Keycode key, int ticks) {
        input.key_down(key);
        probe.single_ticks(ticks);
        input.key_up(key);
    }

    scripted_input input;
    probed_input probe{input};
};

TEST_F(tovix_loop_run, home_to_the_brother_and_back_into_the_passages) {
    test_support::log_recorder log;
    // The title: skip the animation, "Start new game (Tovix)", the normal difficulty, the arrival
    // told.
    input.key(SDLK_x).key(SDLK_DOWN).key(SDLK_DOWN).key(SDLK_RETURN).key(SDLK_RETURN);
    input.key_down(SDLK_SPACE).key_up(SDLK_SPACE);
    probe.check([] {
        ASSERT_TRUE(tovix::player);
        EXPECT_EQ(tovix::player_level, 2);
        EXPECT_EQ(difficulty, 2);
        EXPECT_EQ(std::pair(heroine().x, heroine().y), std::pair(1.5, 1.5));
        EXPECT_EQ(objects_of_type(tovix::DyingDrow::type_code).size(), 1u);
        EXPECT_EQ(objects_of_type(tovix::type::beetle).size(), 10u);
        // The beetles are sent away, so that nothing but the keys below steers the walk.
        for (tovix::TovixObject* b : objects_of_type(tovix::type::beetle))
            b->removed = true;
    });
    // East to the end of the entrance passage, down into the street, east along it to the brother,
    // facing east all the way.
    hold(SDLK_UP, 60);
    hold(SDLK_d, 40);
    probe.check([] { EXPECT_NEAR(heroine().y, 4.5, 0.05); });
    hold(SDLK_UP, 250);
    probe.check([] {
        EXPECT_NEAR(heroine().x, 22.5 - 0.45 - 0.4, 0.08) << "he stands in the way";
        EXPECT_TRUE(view_textures().count(texture_of_campaign_picture(brother_picture)));
    });
    // Interact: his last words are told; any key ends them.
    input.key_down(SDLK_SPACE);
    probe.single_ticks(1);
    input.key_up(SDLK_SPACE).key_down(SDLK_RETURN).key_up(SDLK_RETURN);
    probe.single_ticks(2);
    probe.check([] {
        EXPECT_EQ(Inventory::get_num(item::gold_coin), 10);
        EXPECT_TRUE(objects_of_type(tovix::DyingDrow::type_code).empty());
        auto const bodies = objects_of_type(tovix::Corpse::type_code);
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_EQ(std::pair(bodies[0]->x, bodies[0]->y), std::pair(22.5, 4.5));
        EXPECT_TRUE(view_textures().count(texture_of_campaign_picture(body_picture)));
    });
    // Back west along the street, up into the passage and west into the tunnel.
    hold(SDLK_DOWN, 215);
    hold(SDLK_a, 40);
    probe.check([] { EXPECT_NEAR(heroine().y, 1.5, 0.05); });
    hold(SDLK_DOWN, 80);
    probe.check([] {
        EXPECT_EQ(tovix::player_level, 3);
        // On the partner end's arrival cell, facing on; the key still held steps it back a little.
        EXPECT_EQ(std::pair(int(heroine().x), int(heroine().y)), std::pair(36, 6));
        EXPECT_NEAR(heroine().angle, std::numbers::pi, 1e-9);
        EXPECT_TRUE(tovix::objects[2].begin() == tovix::objects[2].end()) << "the village was emptied";
        EXPECT_GT(heroine().hit_points, 0);
        EXPECT_FALSE(bgfx::standin::lastFrame().draws.empty());
    });
    // The in-game menu: "end game", "yes"; then quit from the title.
    input.key(SDLK_ESCAPE).key(SDLK_DOWN).key(SDLK_DOWN).key(SDLK_DOWN).key(SDLK_RETURN).key(SDLK_RETURN);
    input.key(SDLK_ESCAPE).key_down(SDLK_RETURN);
    run_title_screen_loop();
    EXPECT_TRUE(input.done());
    EXPECT_TRUE(game_over_flag);
    EXPECT_EQ(test_support::lines_at(log, "err"), std::vector<std::string>{});
    EXPECT_EQ(test_support::lines_at(log, "wrn"), std::vector<std::string>{});
}

} // namespace
