#include "game/tovix/objects/world_objects.hpp"
#include "support/log_lines.hpp"
#include "tovix/object_world.hpp"

#include <gtest/gtest.h>

namespace {

using namespace tovix_test;
namespace shared = tavrenk::korvanthine;

class collisions : public object_world {};

TEST_F(collisions, cells_under_the_square_stop_walkers_and_fliers_by_their_bits) {
    struct collision_case {
        char const* what;
        std::vector<std::string> rows;
        double x, y, radius;
        bool flying;
        bool hit;
    };
    collision_case const cases[] = {
        // Radius 0.45 at a centre covers one cell; at a corner the four around it.
        {"(5.5, 5.5) beside a wall at (4, 4)",
         {"......", "......", "......", "......", "....#.", "......"},
         5.5,
         5.5,
         0.45,
         false,
         false},
        {"(5.0, 5.0) reaches the wall at (4, 4)",
         {"......", "......", "......", "......", "....#.", "......"},
         5.0,
         5.0,
         0.45,
         false,
         true},
        {"centre beside walls", {"#.#", "...", "#.#"}, 1.5, 1.5, 0.45, false, false},
        {"corner touches a wall", {"#.#", "...", "#.#"}, 1.0, 1.0, 0.45, false, true},
        {"corner among open cells", {"...", "...", "..#"}, 1.0, 1.0, 0.45, false, false},
        {"corner reaches (1, 1) diagonally", {"...", ".#.", "..."}, 1.0, 1.0, 0.45, false, true},
        // 0x02 stops walkers only; a wall (with 0x04) stops fliers as well.
        {"walker against an obstacle", {"o"}, 0.5, 0.5, 0.45, false, true},
        {"flier over an obstacle", {"o"}, 0.5, 0.5, 0.45, true, false},
        {"flier against a wall", {"#"}, 0.5, 0.5, 0.45, true, true},
        {"walker on floor", {"."}, 0.5, 0.5, 0.45, false, false},
        {"walker on an open tunnel", {"t"}, 0.5, 0.5, 0.45, false, true},
        {"flier over an open tunnel", {"t"}, 0.5, 0.5, 0.45, true, false},
        // Outside the map every cell reads as floor.
        {"beyond the edge", {"."}, -3.5, 7.5, 0.45, false, false},
    };
    for (auto const& c : cases) {
        use_map(c.rows);
        Thing& thing = add_thing(c.x, c.y, c.radius);
        thing.flying = c.flying;
        EXPECT_EQ(thing.check_collisions(), c.hit) << c.what;
        curr_objects->clear();
    }
}

TEST_F(collisions, solid_objects_overlap_strictly) {
    use_map({"....", "....", "...."});
    Thing& mover = add_thing(1.0, 1.5, 0.45);
    Thing& other = add_thing(1.8, 1.5, 0.45);
    struct overlap_case {
        double other_x;
        bool solid, removed, hit;
    } const cases[] = {
        {1.8, true, false, true},
        {1.8, false, false, false}, // not solid
        {1.8, true, true, false},   // removed
        {2.0, true, false, false},  // more than the reach
    };
    for (auto const& c : cases) {
        other.x = c.other_x;
        other.solid = c.solid;
        other.removed = c.removed;
        EXPECT_EQ(mover.check_collisions(), c.hit) << c.other_x << c.solid << c.removed;
    }
    // Exactly r + r' apart, in numbers that add up exactly.
    mover.radius = other.radius = 0.25;
    mover.x = 1.0;
    other.x = 1.5;
    other.removed = false;
    other.solid = true;
    EXPECT_FALSE(mover.check_collisions());
    // An object never collides with itself.
    mover.solid = true;
    other.removed = true;
    EXPECT_FALSE(mover.check_collisions());
}

TEST_F(collisions, the_player_records_the_last_tunnel_and_contact_trigger_cells_it_covers) {
    use_map({"t.^t", "....", "!..!", "T..."});
    level_info[0].triggers[1].flags = fires_on_contact; // the '!' at (0, 2); the '^' at (2, 0) is trigger 0
    level_info[0].triggers[2].flags = 0;                // the '!' at (3, 2) does not fire on contact

    // A flier covering the top row passes both tunnels, and the later one is kept; the trigger
    // underfoot does not block walkers and is not recorded.
    Thing& p = add_player(1.6, 0.5);
    p.flying = true;
    p.radius = 1.4;
    EXPECT_FALSE(p.check_collisions());
    EXPECT_TRUE(shared::tunnel_hit_flag);
    EXPECT_EQ(shared::tunnel_x, 3);
    EXPECT_EQ(shared::tunnel_y, 0);
    EXPECT_FALSE(shared::trigger_hit_flag);

    // Touching the blocking trigger records it and then stops the walker.
    shared::tunnel_hit_flag = false;
    p.flying = false;
    p.radius = 0.45;
    p.x = 1.0;
    p.y = 2.5;
    EXPECT_TRUE(p.check_collisions());
    EXPECT_TRUE(shared::trigger_hit_flag);
    EXPECT_EQ(shared::trigger_x, 0);
    EXPECT_EQ(shared::trigger_y, 2);
    EXPECT_FALSE(shared::tunnel_hit_flag);

    // A trigger without the contact flag is not recorded.
    shared::trigger_hit_flag = false;
    p.x = 3.0;
    EXPECT_TRUE(p.check_collisions());
    EXPECT_FALSE(shared::trigger_hit_flag);

    // Cells after the first blocking one are not visited: the tunnel below the blocking trigger
    // stays unrecorded.
    p.x = 1.0;
    p.y = 3.0;
    p.radius = 0.6;
    EXPECT_TRUE(p.check_collisions());
    EXPECT_TRUE(shared::trigger_hit_flag);
    EXPECT_FALSE(shared::tunnel_hit_flag);

    // Any other object records nothing.
    shared::trigger_hit_flag = false;
    Thing& other = add_thing(1.0, 2.5);
    EXPECT_TRUE(other.check_collisions());
    EXPECT_FALSE(shared::trigger_hit_flag);
}

TEST_F(collisions, sight_stops_at_cells_that_block_it) {
    use_map({
        "......",
        "..#...",
        "......",
        "...o..",
        "......",
    });
    Thing& eye = add_thing(0.5, 0.5);
    struct sight_case {
        double from_x, from_y, to_x, to_y;
        bool sees;
    } const cases[] = {
        {0.5, 0.5, 0.9, 0.1, true},  // the own cell: nothing is tested
        {2.5, 1.5, 2.1, 1.9, true},  // even inside a wall
        {0.5, 1.5, 4.5, 1.5, false}, // along the row through the wall
        {0.5, 4.5, 5.5, 2.5, true},  // a slant past the obstacle and under the wall
        {0.5, 0.5, 4.5, 2.5, false}, // a slant that crosses column 2 at y 1.25, in the wall
        {0.5, 3.5, 5.5, 3.5, true},  // an obstacle does not block sight
        {1.5, 1.5, 2.5, 1.5, false}, // the target's own cell can block
        {4.5, 1.5, 0.5, 1.5, false}, // leftwards
        {2.5, 4.5, 2.5, 0.5, false}, // straight up through the wall
        {2.5, 0.5, 2.5, 4.5, false}, // straight down
    };
    for (auto const& c : cases) {
        eye.x = c.from_x;
        eye.y = c.from_y;
        EXPECT_EQ(eye.sees_target(c.to_x, c.to_y), c.sees)
            << "(" << c.from_x << ", " << c.from_y << ") to (" << c.to_x << ", " << c.to_y << ")";
    }
    EXPECT_FALSE(eye.sees_player());
    Thing& p = add_player(5.5, 4.5);
    eye.x = 0.5;
    eye.y = 4.5;
    EXPECT_TRUE(eye.sees_player());
    p.x = 4.5;
    p.y = 1.5;
    eye.y = 1.5;
    EXPECT_FALSE(eye.sees_player());
}

TEST_F(collisions, place_at_keeps_the_position_and_relocates_only_a_free_object) {
    use_map({"#..", "..."});
    Thing& thing = add_thing(0, 0);
    EXPECT_FALSE(thing.place_at(0.5, 0.5));
    EXPECT_EQ(thing.x, 0.5);
    EXPECT_EQ(thing.relocations, 0);
    EXPECT_TRUE(thing.place_at(2.5, 1.5));
    EXPECT_EQ(thing.relocations, 1);
}

TEST_F(collisions, place_random_draws_twice_a_try_on_an_open_map) {
    use_map({".....", ".....", ".....", "....."});
    // A solid block over all but the last column turns most tries away.
    Thing& block = add_thing(2.0, 1.5, 2.0);
    block.solid = true;
    Thing& thing = add_thing(0, 0);

    shared::reset_rand();
    int expected_tries = 0;
    double ex = 0, ey = 0;
    do {
        ++expected_tries;
        ex = shared::rand(100001) % 5 + 0.5;
        ey = shared::rand(100001) % 4 + 0.5;
    } while (ex < 4);
    int const next = shared::rand(0);
    ASSERT_GT(expected_tries, 1) << "the fixture should turn at least one try away";

    shared::reset_rand();
    thing.place_random();
    EXPECT_EQ(thing.x, ex);
    EXPECT_EQ(thing.y, ey);
    EXPECT_EQ(thing.relocations, 1);
    EXPECT_FALSE(thing.removed);
    EXPECT_EQ(shared::rand(0), next);
}

TEST_F(collisions, place_random_retries_cells_the_player_sees_and_relocates_each_free_one) {
    use_map({"...#...", "...#...", "...#..."});
    add_player(0.5, 1.5);
    Thing& thing = add_thing(0, 0);
    thing.place_random();
    EXPECT_GE(thing.x, 4.0);
    EXPECT_FALSE(thing.sees_player());
    EXPECT_GE(thing.relocations, 1);
}

TEST_F(collisions, place_random_ends_on_maps_without_a_hidden_free_cell) {
    struct bound_case {
        char const* what;
        std::vector<std::string> rows;
        bool placed;
        double x, y;
        int warnings;
    } const cases[] = {
        // The scan takes the first free cell in sight, after a warning for each step given up.
        {"every free cell in sight", {"###", "#..", "###"}, true, 1.5, 1.5, 2},
        {"no free cell at all", {"###", "###"}, false, 0, 0, 3},
    };
    for (auto const& c : cases) {
        use_map(c.rows);
        test_support::log_recorder log;
        if (c.placed) add_player(2.5, 1.5);
        Thing& thing = add_thing(0, 0);
        thing.place_random();
        EXPECT_EQ(thing.removed, !c.placed) << c.what;
        if (c.placed) {
            EXPECT_EQ(thing.x, c.x) << c.what;
            EXPECT_EQ(thing.y, c.y) << c.what;
        }
        EXPECT_EQ(test_support::lines_at(log, "wrn").size(), static_cast<std::size_t>(c.warnings)) << c.what;
        curr_objects->clear();
        player = nullptr;
    }
}

TEST(tovix_distance, is_the_long_side_and_half_the_short_one) {
    EXPECT_EQ(get_distance(3, -4), 5.5);
    EXPECT_EQ(get_distance(-0.5, 0.2), 0.6);
    EXPECT_EQ(get_distance(0, 0), 0);
}

} // namespace
