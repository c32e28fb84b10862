// A new game started from the title and played through the real in-game loop on a small world of
// level files: walking, turning, a door, an item, a passage to another level, a spell, a fight and
// the in-game menu.
#include "game/campaign/game_flow.hpp"
#include "game/campaign/game_loop.hpp"
#include "game/creatures/monster.hpp"
#include "game/creatures/world_objects.hpp"
#include "game/title_screen.hpp"
#include "support/log_lines.hpp"
#include "support/log_recorder.hpp"
#include "support/shell_fixture.hpp"
#include "support/world_builder.hpp"

#include <bgfx/standin.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

using namespace world_test;
using game_test::probed_input;
using test_support::scripted_input;

namespace {

constexpr std::uint16_t closed_door =
    wall_flags | Level::door | Level::trigger_flag | Level::thin | Level::north_south;

// Level 0: a corridor from the start past a door and a purse of gold to a passage. Level 5: the
// passage's other end in a corridor with a beetle. The other level files are missing.
void write_world(test_support::temp_dir const& data) {
    auto passage = [](Level& level, int column) {
        Level::Tile& t = *level.tile(column, 2);
        t.flags = {Level::step_trigger, Level::step_trigger};
        t.kind = Level::teleporter;
        t.tag = 1;
    };
    auto first = draw_level({"############", "############", "#..........#", "############", "############"});
    Level::Tile& door = *first->tile(4, 2);
    door.flags = {closed_door, closed_door};
    door.kind = Level::door_trigger;
    passage(*first, 9);
    auto purse = std::make_unique<InventoryObject>(item::gold_coin, 5);
    purse->x = 6.5;
    purse->y = 2.5;
    first->objects.add(std::move(purse));
    data.write("level0", bytes_of(*first));

    auto second = draw_level(
        {"################", "################", "#..............#", "################", "################"});
    passage(*second, 1);
    auto creature = Object::create(type::beetle);
    creature->x = 12.5;
    creature->y = 2.5;
    second->objects.add(std::move(creature));
    data.write("level5", bytes_of(*second));
}

class game_loop_run : public game_test::Shell, protected world_builder {
protected:
    void SetUp() override {
        Shell::SetUp();
        // The pictures are loaded; from here on the data are the test world's levels.
        write_world(levels_data);
        game_test::use_data(levels_data.path);
    }
    void ticks(int n) { probe.single_ticks(n); }
    // Holds a key for n ticks.
    void hold(SDL_Keycode key, int n) {
        input.key_down(key);
        ticks(n);
        input.key_up(key);
    }

    test_support::temp_dir levels_data;
    scripted_input input;
    probed_input probe{input};
};

TEST_F(game_loop_run, a_new_game_from_the_title_played_to_the_menu) {
    test_support::log_recorder log;
    std::uint32_t frames_before = 0;
    // The title: skip the animation, start a new game, take the normal difficulty, read the
    // introduction.
    input.key(SDLK_x).key(SDLK_RETURN).key(SDLK_RETURN).key_down(SDLK_SPACE).key_up(SDLK_SPACE);
    probe.check([&] {
        ASSERT_TRUE(player);
        EXPECT_EQ(player_level, 0);
        EXPECT_EQ(difficulty, 2);
        EXPECT_EQ(std::pair(player->x, player->y), std::pair(2.5, 2.5));
        EXPECT_TRUE(levels[0] && levels[5] && !levels[1]);
        frames_before = bgfx::standin::lastFrame().number;
    });
    // A tick of three steps runs three updates and draws one frame.
    input.advance(3 * 33);
    probe.check([] {});
    probe.check([&] {
        EXPECT_EQ(updates_per_frame, 3);
        EXPECT_EQ(frames_per_second, 10);
        EXPECT_EQ(bgfx::standin::lastFrame().number, frames_before + 1);
        EXPECT_FALSE(bgfx::standin::lastFrame().draws.empty());
    });
    // Walk up to the door; it stops the player.
    hold(SDLK_UP, 25);
    probe.check([] {
        EXPECT_GT(player->x, 3.5);
        EXPECT_LE(player->x, 4 - player->get_radius());
        EXPECT_EQ(levels[0]->tile(4, 2)->door_state, 0);
    });
    // Turn away and back.
    hold(SDLK_LEFT, 10);
    probe.check([] { EXPECT_GT(player->angle, 0.2); });
    hold(SDLK_RIGHT, 10);
    probe.check([] { EXPECT_NEAR(std::remainder(player->angle, 2 * M_PI), 0, 1e-9); });
    // Space held across ticks presses once: the door opens.
    hold(SDLK_SPACE, 40);
    probe.check([] { EXPECT_GE(levels[0]->tile(4, 2)->door_state, 33); });
    // Through the door, over the gold and into the passage.
    hold(SDLK_UP, 80);
    probe.check([] {
        EXPECT_EQ(Inventory::get_num(item::gold_coin), 6);
        EXPECT_EQ(player_level, 5);
        EXPECT_EQ(curr_level, levels[5].get());
        EXPECT_GT(player->x, 2.4);
        for (auto& object : levels[0]->objects)
            EXPECT_NE(object.get_type(), InventoryObject::type_code) << "the gold was picked up";
    });
    // Spell 1 cast again and again down the corridor until the beetle is dead.
    input.key(SDLK_1);
    hold(SDLK_LCTRL, 300);
    probe.check([] {
        EXPECT_EQ(count_objects(type::beetle), 0);
        EXPECT_LT(player->mana, player->get_max_mana());
        EXPECT_GT(player->hit_points, 0);
    });
    // The quest list, then the in-game menu: "end game", "yes".
    input.key(SDLK_q).key(SDLK_x);
    input.key(SDLK_ESCAPE).key(SDLK_DOWN).key(SDLK_DOWN).key(SDLK_DOWN).key(SDLK_RETURN).key(SDLK_RETURN);
    // Back on the title: quit.
    input.key(SDLK_ESCAPE).key_down(SDLK_RETURN);
    run_title_screen_loop();
    EXPECT_TRUE(input.done());
    EXPECT_TRUE(game_over_flag);
    auto const errors = test_support::lines_at(log, "err");
    EXPECT_EQ(errors.size(), 51u);
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Level file level1 is missing; its slot stays empty."),
              errors.end());
    auto const notes = test_support::lines_at(log, "nfo");
    EXPECT_NE(std::find(notes.begin(), notes.end(), "Read 2 of 53 levels."), notes.end());
}

} // namespace

class dead_player : public game_test::Shell, protected world_builder {};

TEST_F(dead_player, keys_open_nothing_and_escape_ends_the_loop) {
    add_level(0, {"#####", "#...#", "#####"});
    Player& hero = add_player(1.5, 1.5);
    hero.hit_points = 0;
    hero.known_spells = 0x1FE;
    Inventory::add(1, 1);
    test_support::log_recorder log;
    scripted_input input;
    probed_input probe{input};
    // Each of these would open a screen or change the spell for a living player.
    for (SDL_Keycode key : {SDLK_TAB, SDLK_i, SDLK_RETURN, SDLK_F2, SDLK_3})
        input.key(key);
    probe.single_ticks(2);
    input.key(SDLK_RIGHTBRACKET);
    probe.check([&] {
        EXPECT_EQ(hero.selected_spell, 1);
        EXPECT_EQ(Inventory::get_num(1), 1);
        EXPECT_EQ(inventory_shown_frames, 30) << "the selection keys still work";
        EXPECT_EQ(curr_frame, 0) << "nothing but the player moves";
    });
    input.key_down(SDLK_ESCAPE);
    game_loop(false);
    EXPECT_TRUE(input.done());
    EXPECT_EQ(test_support::lines_at(log, "nfo"), std::vector<std::string>{}) << "no screen ran";
}
