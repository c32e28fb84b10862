// The validator over the 32 maps the build compiled.
#include "tovix_world/world_files.hpp"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using namespace tavrenk::korvanthine::tovix;
using namespace tovix_world;

// Joins a report into one string, each failure followed by a newline, so that a broken rule prints
// its failures as readable lines. An empty report gives "", the value the tests expect.
std::string lines(report const& failures) {
    return std::accumulate(failures.begin(), failures.end(), std::string(),
                           [](std::string all, std::string const& line) { return all + line + "\n"; });
}

class tovix_world_rules : public testing::Test {
protected:
    // Loaded anew for each test, since gtest builds a fresh fixture object every time.
    files const world = load_built_world();
};

TEST_F(tovix_world_rules, files_are_complete_and_their_borders_closed) {
    EXPECT_EQ(lines(check_files(world)), "");
    EXPECT_EQ(lines(check_border()), "");
}

TEST_F(tovix_world_rules, tunnels_are_dead_ends_or_islands_and_lead_onto_floor) {
    EXPECT_EQ(lines(check_tunnels()), "");
    // Walks the whole table, so an end left with a negative x is named by its level and index.
    for (TunnelEnd const& end : tunnel_table)
        EXPECT_GE(end.x, 0) << "level " << end.level << " tunnel " << end.index;
    // The well of the town: it asks first and drops into the shaft on level 9.
    TunnelEnd const& shaft = *std::find_if(tunnel_table.begin(), tunnel_table.end(),
                                           [](TunnelEnd const& e) { return e.level == 9 && e.index == 0; });
    TunnelEnd const& well = *std::find_if(tunnel_table.begin(), tunnel_table.end(),
                                          [](TunnelEnd const& e) { return e.level == 0 && e.index == 3; });
    // All four arguments are read and written through pointers: the well's place on level 0 goes
    // in and the shaft's place on level 9 comes out. The flag starts at 0, so the 1 below has to
    // come from the call.
    int x = well.x, y = well.y, level = 0, flag = 0;
    ASSERT_TRUE(get_tunnel_info(&x, &y, &level, &flag));
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(level, 9);
    EXPECT_EQ(x, shaft.x);
    EXPECT_EQ(y, shaft.y);
}

TEST_F(tovix_world_rules, doors_triggers_and_switches_match_the_level_table) {
    EXPECT_EQ(lines(check_doors_triggers_switches()), "");
    for (int l = 0; l < num_levels; ++l) {
        int defined = 0, doors = 0;
        // The bound is tested before the entry is read, which keeps a completely filled table from
        // being read past its end. Types 1, 2, 2, no_trigger would give defined 3 and doors 2.
        while (defined < max_triggers && level_info[l].triggers[defined].type != no_trigger)
            doors += level_info[l].triggers[defined++].type == 2;
        EXPECT_EQ(level_info[l].trigger_count, defined) << "level " << l;
        EXPECT_EQ(level_info[l].door_count, doors) << "level " << l;
    }
}

TEST_F(tovix_world_rules, fixed_placements_stand_free_on_their_markers_and_characters_can_be_reached) {
    EXPECT_EQ(lines(check_fixed_placements(load_sources())), "");
}

TEST_F(tovix_world_rules, random_placements_find_room_out_of_sight_of_every_arrival) {
    EXPECT_EQ(lines(check_random_room()), "");
}

TEST_F(tovix_world_rules, the_crypts_levers_open_the_way_to_its_exit) {
    route const through = search_exit(18);
    EXPECT_TRUE(through.found);
    // Levers A, B, D, F and E, in that order; C is a decoy.
    EXPECT_EQ(through.pulls, (std::vector<int>{0, 1, 3, 5, 4}));
    // The same search with the levers left alone has to fail, which shows that the pulls above are
    // needed and not merely possible.
    EXPECT_FALSE(search_exit(18, false).found) << "the slabs shut the way until the levers are pulled";
}

} // namespace
