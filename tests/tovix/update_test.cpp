/*
 * Drives doors, triggers, tunnels, the ending and the campaign's start and shutdown, and checks
 * the global state they leave. A test sets door states, trigger records or hit flags, runs
 * update_world or calls a function such as activate_trigger directly, then reads the same globals
 * back. Sounds arrive through a hook that appends them in order to one static list. Because
 * tunnel_table, that list and the game-over flag outlive a test, the fixture resets or restores
 * them around each one.
 */
#include "game/items/inventory.hpp"
#include "game/shell/message.hpp"
#include "game/tovix/player/player.hpp"
#include "game/tovix/sounds.hpp"
#include "game/tovix/tovix.hpp"
#include "game/tovix/update.hpp"
#include "support/scripted_input.hpp"
#include "support/shell_fixture.hpp"
#include "support/tools.hpp"
#include "tovix/object_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <utility>
#include <vector>

namespace {

using namespace tovix_test;
namespace shared = tavrenk::korvanthine;
using shared::Inventory;

// A walled room with a door at (2, 2), a trigger underfoot at (1, 3) and a tunnel in the east wall
// at (4, 1); every sound asked for is heard.
class world_update : public object_world_on<game_test::Shell> {
protected:
    void SetUp() override {
        Shell::SetUp();
        // Tests overwrite the first entries of this global table, and the walk over the compiled
        // maps needs the real ones, so TearDown puts this copy back.
        saved_tunnels_ = tunnel_table;
        heard.clear();
        on_sound_request = [](int sound, bool positional) { heard.emplace_back(sound, positional); };
        use_map({"#####", "#...T", "#.D.#", "#^..#", "#####"});
        shared::curr_frame = 1;
        shared::game_over_flag = false;
    }
    void TearDown() override {
        on_sound_request = nullptr;
        tunnel_table = saved_tunnels_;
        shared::game_over_flag = false;
        Shell::TearDown();
    }

    LevelInfo& level() { return level_info[0]; }
    std::uint8_t& door() { return level().door_states[0]; }
    // The cell must hold a trigger: for any other, find_trigger answers a negative number, which
    // is no index.
    TriggerInfo& trigger_at(int x, int y) { return level().triggers[find_trigger(x, y)]; }

    void run(int updates) {
        for (int i = 0; i < updates; ++i)
            update_world();
    }
    int times_heard(int sound) const {
        return static_cast<int>(
            std::count_if(heard.begin(), heard.end(), [&](auto const& h) { return h.first == sound; }));
    }

    // The ambience comes by the frame count, whatever a door does. Without it the rest can be
    // compared as one exact list, order and repeats included.
    static std::vector<std::pair<int, bool>> door_sounds() {
        std::vector<std::pair<int, bool>> doors;
        std::copy_if(heard.begin(), heard.end(), std::back_inserter(doors),
                     [](auto const& h) { return h.first != village_sound; });
        return doors;
    }

    // Static, so that the hook's lambda reaches it without capturing the fixture.
    static inline std::vector<std::pair<int, bool>> heard;

private:
    std::array<TunnelEnd, num_tunnel_ends> saved_tunnels_{};
};

// States 1 to 32 are the door opening and 33 is open: 31 updates lead from 1 to 32, one more to
// 33. With flags 0 the count stops there.
TEST_F(world_update, a_plain_door_opens_in_32_updates_and_stays_open) {
    add_player(1.5, 1.5);
    level().doors[0].flags = 0;
    door() = 1;
    run(31);
    EXPECT_EQ(door(), 32);
    run(1);
    EXPECT_EQ(door(), 33);
    EXPECT_EQ(door_sounds(), (std::vector<std::pair<int, bool>>{{door_sound, true}}));
    run(500);
    EXPECT_EQ(door(), 33);
    // Each update advances the frame by one: 1 + 31 + 1 + 500 = 533. After frame 495 the ambience
    // would next be due at 565, so eight are heard.
    EXPECT_EQ(shared::curr_frame, 1 + 532);
    // The village's ambience at frames 5, 75, ... 495.
    EXPECT_EQ(times_heard(village_sound), 8);
}

TEST_F(world_update, a_self_closing_gate_stays_open_191_updates_closes_in_32_and_is_held_by_an_item) {
    add_player(1.5, 1.5);
    level().doors[0].flags = 0x12;
    door() = 1;
    // 32 updates open the gate, from 1 to 33, and 191 more count the time it stands open, 33 + 191
    // = 224.
    run(32 + 191);
    EXPECT_EQ(door(), 224);
    Thing& item = add_thing(2.9, 2.5, 0.1);
    run(100);
    EXPECT_EQ(door(), 224) << "held open by what lies in the doorway";
    item.removed = true;
    run(1);
    EXPECT_EQ(door(), 225);
    // The state is a byte: from 225, 30 updates reach 255 and the 31st wraps to 0, which is
    // closed.
    run(31);
    EXPECT_EQ(door(), 0);
    // Exactly one closing sound: the 100 updates spent held at 224 must not add more.
    EXPECT_EQ(door_sounds(),
              (std::vector<std::pair<int, bool>>{{gate_open_sound, true}, {gate_close_sound, true}}));
}

TEST_F(world_update, a_door_trigger_starts_stops_and_reverses_the_door) {
    trigger_at(2, 2).type = 2;
    struct Case {
        std::uint8_t before, after;
    };
    // A moving door is mirrored to 257 minus its state, so it turns back from where it is: 10
    // becomes 247, and 247 becomes 10. A door standing open, 33 to 223, goes straight to 224, the
    // start of closing.
    for (Case c : {Case{0, 1}, Case{10, 247}, Case{33, 224}, Case{223, 224}, Case{224, 33}, Case{247, 10}}) {
        door() = c.before;
        activate_trigger(2, 2);
        EXPECT_EQ(door(), c.after) << int(c.before);
    }
}

TEST_F(world_update, nothing_moves_while_the_player_is_dead) {
    auto* heroine = new Player();
    set_player_level(0);
    curr_objects->add(heroine);
    player = heroine;
    heroine->hit_points = 0;
    Thing& other = add_thing(2.5, 1.5);
    // Caught while opening: a single live update would take it to 6.
    door() = 5;
    run(10);
    EXPECT_EQ(door(), 5);
    EXPECT_EQ(shared::curr_frame, 1);
    (void)other;
}

TEST_F(world_update, a_step_on_trigger_fires_once_per_entry_and_drops_a_bump_of_the_same_update) {
    TriggerInfo& step = trigger_at(1, 3);
    step.type = 3;
    step.param = 0;
    step.flags = fires_on_contact;
    trigger_at(2, 2).type = 2;
    Thing& walker = add_player(1.5, 3.5);
    // A bump against the door's trigger is left pending. Were it handled, the type 2 trigger would
    // start the door and its state would leave 0.
    shared::trigger_hit_flag = true;
    shared::trigger_x = shared::trigger_y = 2;
    run(3);
    EXPECT_EQ(times_heard(switch_sound), 1);
    EXPECT_EQ(door(), 0) << "the bump was dropped";
    EXPECT_FALSE(shared::trigger_hit_flag);
    // One update has to see the walker outside cell (1, 3) before coming back counts as a new
    // entry.
    walker.x = 3.5;
    run(1);
    walker.x = 1.5;
    run(1);
    EXPECT_EQ(times_heard(switch_sound), 2);
}

TEST_F(world_update, an_item_trigger_needs_its_item_and_takes_it_only_when_told) {
    TriggerInfo& lever = trigger_at(2, 2);
    lever.type = 3;
    lever.param = 0;
    lever.item = 7;
    activate_trigger(2, 2);
    EXPECT_EQ(times_heard(switch_sound), 0);
    Inventory::add(7, 2);
    activate_trigger(2, 2);
    // Holding the item is enough to fire; without consumes_item both stay in the inventory.
    EXPECT_EQ(Inventory::get_num(7), 2);
    lever.flags = consumes_item;
    activate_trigger(2, 2);
    EXPECT_EQ(Inventory::get_num(7), 1);
    EXPECT_EQ(times_heard(switch_sound), 2);
}

TEST_F(world_update, flag_triggers_set_their_flag) {
    for (int type : {0, 1}) {
        // Cleared for each type, so that type 1 cannot pass on the flag type 0 has set.
        level().trigger_flags.fill(0);
        trigger_at(1, 3).type = type;
        trigger_at(1, 3).param = 5;
        activate_trigger(1, 3);
        EXPECT_EQ(level().trigger_flags[5], 1) << type;
    }
}

TEST_F(world_update, the_ending_plays_tells_stops_the_game_and_leaves_the_note) {
    auto const note = tavrenk::get_user_path() / "tovix_completed.txt";
    test_support::scripted_input input;
    // Queued beforehand, because activate_instant does not return until the ending's screen has
    // had its key.
    input.key_down(SDLK_SPACE);
    activate_instant(99);
    EXPECT_TRUE(input.done());
    EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{glass_sound, false}}));
    EXPECT_TRUE(shared::game_over_flag);
    EXPECT_TRUE(note.wait_written());
    EXPECT_EQ(game_test::read_file(tavrenk::get_user_dir() / "tovix_completed.txt"),
              game_test::read_file(game_test::generated_data() / "tovix_completed.txt"));
}

TEST_F(world_update, other_instant_effects_do_nothing) {
    for (int n : {-1, 7, 98, 100})
        activate_instant(n);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(shared::game_over_flag);
}

TEST_F(world_update, a_tunnel_carries_the_player_to_the_partner_end_facing_on) {
    // The tunnel at (4, 1) of level 0 leads to level 1's only tunnel cell.
    maps[1] = Map::parse(map_bytes(3, 3, std::vector<std::uint8_t>{1, 1, 1, 7, 0, 1, 1, 1, 1}), "drawn map");
    // Ends pair up by index, 0 with 1. The last two numbers are the cell: (4, 1) here, and (0, 1)
    // on level 1, whose only open cell is (1, 1).
    tunnel_table[0] = {0, 0, 0, 4, 1};
    tunnel_table[1] = {1, 0, 0, 0, 1};
    level_info[1].population_count = 0;
    auto* heroine = new Player();
    // Marked as visited so that no first-visit text waits for a key.
    level_info[1].visited = true;
    set_player_level(0);
    curr_objects->add(heroine);
    player = heroine;
    heroine->x = 3.5;
    heroine->y = 1.5;
    shared::tunnel_hit_flag = true;
    shared::tunnel_x = 4;
    shared::tunnel_y = 1;
    run(1);
    EXPECT_FALSE(shared::tunnel_hit_flag);
    EXPECT_EQ(player_level, 1);
    // She went in eastwards, so she comes out one cell east of the partner end (0, 1), at the
    // centre of (1, 1).
    EXPECT_EQ(heroine->x, 1.5);
    EXPECT_EQ(heroine->y, 1.5);
    EXPECT_EQ(heroine->angle, 0);
    EXPECT_EQ(&*curr_objects->begin(), heroine);
    EXPECT_TRUE(objects[0].begin() == objects[0].end()) << "level 0 was emptied";
    EXPECT_EQ(times_heard(tunnel_sound), 1);
}

TEST_F(world_update, the_well_asks_first_and_no_or_escape_leave_the_player_there) {
    tunnel_table[0] = {0, 0, 1, 4, 1};
    tunnel_table[1] = {0, 1, 1, 1, 3};
    Thing& walker = add_player(3.5, 1.5);
    // Escape closes the question at once; Down moves to the refusal, which Return then confirms.
    // Return alone would accept.
    for (SDL_Keycode answer : {SDLK_ESCAPE, SDLK_DOWN}) {
        test_support::scripted_input input;
        input.key_down(answer);
        if (answer == SDLK_DOWN) input.key_down(SDLK_RETURN);
        shared::tunnel_hit_flag = true;
        shared::tunnel_x = 4;
        shared::tunnel_y = 1;
        run(1);
        EXPECT_TRUE(input.done());
        EXPECT_EQ(walker.x, 3.5);
        EXPECT_EQ(walker.y, 1.5);
        // Cleared after a refusal too; left set, it would bring the question up again at the next
        // update.
        EXPECT_FALSE(shared::tunnel_hit_flag);
    }
}

TEST_F(world_update, leaving_empties_an_ordinary_level_and_keeps_a_persistent_one) {
    for (int level : {3, 6, 7, 14, 19, 24, 26}) {
        objects[level].add(new Thing());
        leave_level(level);
        EXPECT_EQ(objects[level].begin() == objects[level].end(), !is_persistent(level)) << level;
    }
}

TEST_F(world_update, open_all_doors_opens_closed_and_closing_doors_only) {
    level().door_count = 1;
    struct Case {
        std::uint8_t before, after;
    };
    // Closing doors are mirrored as by a trigger, 224 to 33 and 247 to 10, while opening and open
    // ones keep their state.
    for (Case c : {Case{0, 1}, Case{10, 10}, Case{100, 100}, Case{224, 33}, Case{247, 10}}) {
        door() = c.before;
        open_all_doors();
        EXPECT_EQ(door(), c.after) << int(c.before);
    }
}

// The maps' loading has its own tests; the tunnel test below walks them.
TEST_F(world_update, start_up_loads_every_sound_and_shut_down_releases_them) {
    // On its own, and from a decoding that the game starts early for both campaigns' effects.
    for (bool shared : {false, true}) {
        if (shared) {
            // The loop's bool hides the namespace alias of the same name, yet this compiles: a
            // name before :: is looked up only among namespaces, types and templates.
            std::vector<std::string> files = shared::effect_files();
            for (std::string& file : sound_files())
                files.push_back(file);
            shared::SoundDecoding decoding(files);
            init_main(decoding);
        } else {
            init_main();
        }
        for (int i = 0; i < num_sounds; ++i)
            EXPECT_TRUE(sounds[i]) << i << (shared ? " shared" : "");
        // Gives deinit_main something to remove, so that the check for empty lists means
        // something.
        add_thing(1.5, 1.5);
        deinit_main();
        for (int i = 0; i < num_sounds; ++i)
            EXPECT_FALSE(sounds[i]) << i;
        for (ObjectList& list : objects)
            EXPECT_TRUE(list.begin() == list.end());
    }
}

// Every end of the compiled maps, walked into from its open side, leads beside its partner end,
// facing on; the wells ask first.
TEST_F(world_update, every_tunnel_of_the_compiled_maps_leads_beside_its_partner) {
    init_main();
    auto* heroine = new Player();
    player = heroine;
    // No level tells its first-visit texts here.
    for (LevelInfo& level : level_info)
        level.visited = true;
    constexpr std::array<std::array<int, 2>, 4> steps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    for (int e = 0; e < num_tunnel_ends; ++e) {
        TunnelEnd const& end = tunnel_table[e];
        // Flipping the lowest bit pairs the ends: 0 with 1, 2 with 3.
        TunnelEnd const& partner = tunnel_table[e ^ 1];
        Map const& map = *maps[end.level];
        // Looks for the step that leads into the end from a free cell. For an end at (4, 1) with
        // (3, 1) free it is (1, 0), and she starts at (3.5, 1.5).
        auto const open = std::find_if(steps.begin(), steps.end(), [&](auto const& step) {
            int const x = end.x - step[0], y = end.y - step[1];
            return x >= 0 && y >= 0 && x < map.width && y < map.height && (map.get_effect(x, y) & 0x0F) == 0;
        });
        ASSERT_NE(open, steps.end()) << "end " << e;
        // Taken off the old level's list before the level changes, so that she is never in two
        // lists; in the first round she is in none.
        ObjectList::remove(heroine);
        set_player_level(end.level);
        curr_objects->add(heroine);
        heroine->x = end.x - (*open)[0] + 0.5;
        heroine->y = end.y - (*open)[1] + 0.5;
        // Refilled each round, since a dead player would stop update_world before the tunnel is
        // handled.
        heroine->hit_points = Player::full_health;
        test_support::scripted_input input;
        if (end.flag == 1) input.key_down(SDLK_RETURN);
        shared::tunnel_hit_flag = true;
        shared::tunnel_x = end.x;
        shared::tunnel_y = end.y;
        update_world();
        EXPECT_TRUE(input.done()) << "end " << e;
        EXPECT_EQ(player_level, partner.level) << "end " << e;
        EXPECT_EQ(static_cast<int>(heroine->x), partner.x + (*open)[0]) << "end " << e;
        EXPECT_EQ(static_cast<int>(heroine->y), partner.y + (*open)[1]) << "end " << e;
        // y grows downwards, so it is negated: the step (0, -1) gives pi / 2. The remainder below
        // lets angles a full turn apart count as equal.
        double const heading = std::atan2(-(*open)[1], (*open)[0]);
        EXPECT_NEAR(std::remainder(heroine->angle - heading, 2 * std::numbers::pi), 0, 1e-9) << "end " << e;
    }
    // init_main loaded these and deinit_main is not called here, so they are released by hand.
    for (auto& sound : sounds)
        sound.reset();
}

} // namespace
