/*
 * Calls activate_trigger() on tiles of small hand-built levels and checks what it does to doors,
 * switch groups, teleported players, dart traps and fountains. A tile's flags decide whether it
 * reacts, its item is checked next, and then its kind chooses the effect, with the tag picking the
 * group, the partner or the variant. The searches behind teleporters and dart traps are also
 * called directly, so that their results can be compared without a player. Tiles, current level,
 * player and inventory are shared state, so the order of the calls within a test matters.
 */
#include "support/log_lines.hpp"
#include "support/log_recorder.hpp"
#include "support/world_builder.hpp"

#include "game/world/triggers.hpp"

#include <gtest/gtest.h>

#include <numbers>

using namespace world_test;

namespace {

using std::numbers::pi;

// Adds a builder for trigger tiles to the common world fixture. The tile it returns is a reference
// into the level and is good for as long as the level exists.
class triggers : public world_fixture {
protected:
    // A wall tile that triggers by the interact key.
    static Level::Tile& make_trigger(Level& level, int column, int row, int kind, int tag = 0,
                                     std::uint16_t extra = 0) {
        auto& tile = *level.tile(column, row);
        // The same flags go into both words, because a tile reads one or the other depending on
        // its frame and the trigger should work in either.
        std::uint16_t const flags = wall_flags | Level::trigger_flag | extra;
        tile.flags = {flags, flags};
        tile.kind = static_cast<std::uint8_t>(kind);
        tile.tag = static_cast<std::uint8_t>(tag);
        return tile;
    }
};

// The item is looked up before anything else happens. It is kept unless the tile carries
// consumes_item.
TEST_F(triggers, a_required_item_is_checked_and_used_up_before_the_kind) {
    auto& level = add_level(0, {"#####", "#...#", "#####"});
    std::uint16_t const door_flags = Level::door;
    auto& door = make_trigger(level, 2, 0, Level::door_trigger, 0, door_flags);
    door.item = 18;
    activate_trigger(&door);
    EXPECT_EQ(door.door_state, 0) << "without the key nothing happens";
    Inventory::add(18, 2);
    activate_trigger(&door);
    EXPECT_EQ(door.door_state, 1);
    EXPECT_EQ(Inventory::get_num(18), 2) << "a key is kept";
    door.flags[0] = door.flags[1] = door.flags[0] | Level::consumes_item;
    // The state is set back to 0 before each try. Two keys serve the first two tries; the third
    // finds none and leaves the door shut, which the check after the loop confirms.
    for (int left : {1, 0, 0}) {
        door.door_state = 0;
        activate_trigger(&door);
        EXPECT_EQ(Inventory::get_num(18), left);
    }
    EXPECT_EQ(door.door_state, 0) << "the last try had no key";
    // A teleporter without a partner still uses up its item.
    auto& lonely = make_trigger(level, 0, 1, Level::teleporter, 77, Level::consumes_item);
    lonely.item = 19;
    Inventory::add(19, 1);
    activate_trigger(&lonely);
    EXPECT_EQ(Inventory::get_num(19), 0);
    // No trigger bit, no effect.
    auto& plain = *level.tile(4, 1);
    plain.flags = {wall_flags, wall_flags};
    plain.kind = Level::door_trigger;
    plain.flags[0] |= Level::door;
    plain.flags[1] |= Level::door;
    activate_trigger(&plain);
    EXPECT_EQ(plain.door_state, 0);
}

// A switch flips own_frame on the tiles that share its tag and are switchable, and a second pull
// flips them back.
TEST_F(triggers, a_switch_flips_its_group) {
    auto& level = add_level(0, {"######", "#....#", "######"});
    auto& lever = make_trigger(level, 0, 1, Level::switch_trigger, 5);
    auto set_switchable = [&](int column, int row, int tag) -> Level::Tile& {
        auto& tile = *level.tile(column, row);
        // Word 0 blocks walkers and word 1 does not, so flipping the frame opens the wall.
        tile.flags = {Level::switchable | wall_flags, Level::switchable};
        tile.tag = static_cast<std::uint8_t>(tag);
        return tile;
    };
    auto& a = set_switchable(2, 0, 5);
    auto& b = set_switchable(3, 2, 5);
    auto& other = set_switchable(4, 0, 6);
    auto& word1_only = *level.tile(1, 0);
    word1_only.flags = {wall_flags, Level::switchable};
    word1_only.tag = 5;
    activate_trigger(&lever);
    EXPECT_EQ(a.own_frame, 1);
    EXPECT_EQ(b.own_frame, 1);
    EXPECT_EQ(other.own_frame, 0);
    EXPECT_EQ(word1_only.own_frame, 0) << "switchable is read in word 0 only";
    EXPECT_EQ(lever.own_frame, 0) << "the lever is not switchable";
    EXPECT_FALSE(a.get_flags() & Level::blocks_walkers) << "frame 1 takes the other word";
    activate_trigger(&lever);
    EXPECT_EQ(a.own_frame, 0);
    EXPECT_TRUE(a.get_flags() & Level::blocks_walkers);
    // A switchable lever with no partner flips only itself.
    auto& alone = make_trigger(level, 5, 1, Level::switch_trigger, 9, Level::switchable);
    activate_trigger(&alone);
    EXPECT_EQ(alone.own_frame, 1);
}

// The side the player stands on fixes the direction of travel. The heading must lie within a
// quarter turn of it, edges included, and the player comes out one tile past the partner in that
// direction.
TEST_F(triggers, teleporters_need_the_player_to_face_them) {
    // The teleporter at (3, 2); its partner at (6, 2) on the same level.
    struct Case {
        double x, y, angle;
        bool moves;
        double new_angle;
        int arrival_x, arrival_y;
    } const cases[] = {
        {2.5, 2.5, 0, true, 0, 7, 2},                 // from the left, facing east
        {2.5, 2.5, pi, false, 0, 0, 0},               // from the left, facing west
        {2.5, 2.5, 3 * pi / 2 + 0.01, true, 0, 7, 2}, // east-ish
        {2.5, 2.5, pi / 2 + 0.01, false, 0, 0, 0},
        {4.5, 2.5, pi, true, pi, 5, 2},     // from the right, facing west
        {4.5, 2.5, pi / 2, true, pi, 5, 2}, // the edge of the half-circle counts
        {4.5, 2.5, 0, false, 0, 0, 0},
        {3.5, 3.5, pi / 2, true, pi / 2, 6, 1}, // from below, facing north
        {3.5, 3.5, 3 * pi / 2, false, 0, 0, 0},
        {3.5, 1.5, 3 * pi / 2, true, 3 * pi / 2, 6, 3}, // from above, facing south
        {3.5, 1.5, pi / 2, false, 0, 0, 0},
    };
    for (auto const& c : cases) {
        auto& level = add_level(0, {"#########", "#.......#", "#.......#", "#.......#", "#########"});
        auto& gate = make_trigger(level, 3, 2, Level::teleporter, 4);
        make_trigger(level, 6, 2, Level::teleporter, 4);
        make_trigger(level, 6, 3, Level::teleporter, 5); // another pair's tile
        Player& hero = add_player(c.x, c.y, c.angle);
        activate_trigger(&gate);
        if (c.moves) {
            // The heading is set to the exact direction of travel, not turned by a difference, so
            // it can be compared without a tolerance. The position is the centre of the arrival
            // tile.
            EXPECT_EQ(hero.angle, c.new_angle) << c.x << " " << c.y << " " << c.angle;
            EXPECT_EQ(hero.x, c.arrival_x + 0.5) << c.x << " " << c.y << " " << c.angle;
            EXPECT_EQ(hero.y, c.arrival_y + 0.5) << c.x << " " << c.y << " " << c.angle;
        } else {
            EXPECT_EQ(hero.angle, c.angle);
            EXPECT_EQ(hero.x, c.x);
            EXPECT_EQ(hero.y, c.y);
        }
        levels[0].reset();
        curr_level = nullptr;
    }
}

// Levels are searched by slot number, then by row and column. The gate has the same tag but is not
// taken as its own partner.
TEST_F(triggers, a_partner_is_searched_over_the_levels_in_order) {
    auto& here = add_level(2, {"#####", "#...#", "#####"});
    auto& gate = make_trigger(here, 4, 1, Level::teleporter, 9);
    add_level(1, {"###", "#.#", "###"});
    auto& far = add_level(5, {"######", "#....#", "######"});
    make_trigger(far, 0, 1, Level::teleporter, 9);
    make_trigger(*levels[1], 1, 0, Level::teleporter, 8);
    auto destination = find_teleporter_destination(&gate);
    // Stops here when nothing was found, because the lines below read through the result.
    ASSERT_TRUE(destination);
    EXPECT_EQ(destination->level, 5);
    EXPECT_EQ(destination->column, 0);
    EXPECT_EQ(destination->row, 1);
    // An earlier slot wins; so does an earlier row and column.
    make_trigger(*levels[1], 1, 2, Level::teleporter, 9);
    // Both new tiles are in row 2, so column 0 is met before column 1 although it was made later.
    make_trigger(*levels[1], 0, 2, Level::teleporter, 9);
    destination = find_teleporter_destination(&gate);
    EXPECT_EQ(destination->level, 1);
    EXPECT_EQ(destination->column, 0);

    // Walking east into the gate lands east of the partner in level 5.
    levels[1].reset();
    Player& hero = add_player(3.5, 1.5, 0);
    activate_trigger(&gate);
    EXPECT_EQ(player_level, 5);
    EXPECT_EQ(curr_level, &far);
    EXPECT_EQ(hero.x, 1.5);
    EXPECT_EQ(hero.y, 1.5);
    // The player has to leave one level's list and join the other's together with the change of
    // player_level and curr_level; the next check shows the old list empty.
    EXPECT_EQ(far.objects.get_first(), &hero);
    EXPECT_EQ(here.objects.get_first(), nullptr);
}

// The partner is at column 4 of a level five tiles wide, so one tile further east does not exist.
// The move is given up before the heading changes, 0.25 is not turned to 0, and one warning is
// logged.
TEST_F(triggers, an_arrival_outside_the_level_leaves_the_player_where_it_is) {
    auto& level = add_level(0, {"#####", "#...#", "#####"});
    auto& gate = make_trigger(level, 2, 1, Level::teleporter, 3);
    make_trigger(level, 4, 1, Level::teleporter, 3); // the arrival would be column 5
    Player& hero = add_player(1.5, 1.5, 0.25);
    // The recorder has to exist before the trigger is set off to catch the warning.
    test_support::log_recorder log;
    activate_trigger(&gate);
    EXPECT_EQ(hero.x, 1.5);
    EXPECT_EQ(hero.angle, 0.25);
    EXPECT_EQ(test_support::lines_at(log, "wrn").size(), 1u);
}

// The aim walks from the trap in the given direction until a tile stops it, and the returned angle
// points back toward the trap.
TEST_F(triggers, darts_start_at_the_wall_they_come_from) {
    auto& level = add_level(0, {
                                   "#######",
                                   "#.....#",
                                   "#.....#",
                                   "#.....#",
                                   "#######",
                               });
    auto& door = *level.tile(3, 3);
    std::uint16_t const door_flags = Level::door | wall_flags;
    door.flags = {door_flags, door_flags};
    struct Case {
        int direction, door_state;
        DartLaunch launch;
    } const cases[] = {
        {0, 0, {3, 3, pi / 2}},  // south, stopped by the closed door
        {0, 33, {3, 4, pi / 2}}, // through the open door to the wall
        {0, 20, {3, 3, pi / 2}}, // an opening door still stops darts
        {1, 0, {0, 2, 0}},       // west
        {2, 0, {3, 0, -pi / 2}}, // north
        {3, 0, {6, 2, pi}},      // east
        {7, 0, {3, 2, 0}},       // no direction: stays at the trap
    };
    for (auto const& c : cases) {
        door.door_state = static_cast<std::uint8_t>(c.door_state);
        auto const launch = aim_dart_trap(level, 3, 2, c.direction);
        EXPECT_EQ(launch.column, c.launch.column) << c.direction << " " << c.door_state;
        EXPECT_EQ(launch.row, c.launch.row) << c.direction << " " << c.door_state;
        EXPECT_EQ(launch.angle, c.launch.angle) << c.direction;
    }
    // Pointing out of a level without walls, the dart starts just outside the edge.
    Level open(3, 3);
    auto const outside = aim_dart_trap(open, 1, 1, 3);
    // The last column is 2, so the walk ends at 3 instead of running on when no wall is met.
    EXPECT_EQ(outside.column, 3);
    EXPECT_EQ(outside.row, 1);
    // The trap's tag names the wall; tags outside 1 to 4 fire nothing and nothing fails.
    auto& trap = *level.tile(2, 2);
    std::uint16_t const trap_flags = Level::touch_trigger | Level::trigger_flag;
    trap.flags = {trap_flags, trap_flags};
    trap.kind = Level::dart_trap;
    // Takes the values on both sides of each limit: 0 and 1 at the lower end, 4 and 5 at the
    // upper.
    for (int tag : {0, 1, 4, 5}) {
        trap.tag = static_cast<std::uint8_t>(tag);
        activate_trigger(&trap);
    }
}

// Tag 1 heals, tag 2 restores mana, and tag 3 does nothing. The dry fountain is used first, while
// the starting values are still there to compare with.
TEST_F(triggers, fountains_heal_and_restore_mana) {
    auto& level = add_level(0, {"#####", "#...#", "#####"});
    auto& healing = make_trigger(level, 1, 0, Level::fountain, 1);
    auto& mana = make_trigger(level, 2, 0, Level::fountain, 2);
    auto& dry = make_trigger(level, 3, 0, Level::fountain, 3);
    Player& hero = add_player(2.5, 1.5, pi / 2);
    hero.hit_points = 400;
    hero.pending_damage = 50;
    hero.mana = 30;
    activate_trigger(&dry);
    EXPECT_EQ(hero.pending_damage, 50);
    EXPECT_EQ(hero.mana, 30);
    activate_trigger(&healing);
    // The queue is set to the 600 points missing from 1000, so the 50 points of pending damage are
    // wiped out too. hit_points itself does not change until post_update() runs.
    EXPECT_EQ(hero.pending_damage, -600);
    activate_trigger(&mana);
    EXPECT_EQ(hero.mana, 100);
    Inventory::add(51, 1); // ring of mana +70
    activate_trigger(&mana);
    // The limit is worked out again at each use: 100 with no ring, then 100 + 70 = 170.
    EXPECT_EQ(hero.mana, 170);
}

} // namespace
