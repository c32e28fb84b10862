// Rule E over the 32 maps the build compiled, and over maps changed to break it.
#include "tools/tovix/reachability.hpp"
#include "tovix_world/world_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace tovix_world;

class tovix_world_reachability : public testing::Test {
protected:
    files world = load_built_world();

    struct tile {
        int x, y, kind;
    };
    // The level's compiled map with some cells changed.
    void change(int level, std::vector<tile> const& tiles) {
        std::string bytes = world[level];
        int const width = static_cast<unsigned char>(bytes[1]) | static_cast<unsigned char>(bytes[2]) << 8;
        for (tile const& t : tiles)
            bytes[static_cast<std::size_t>(5 + t.x + t.y * width)] = static_cast<char>(t.kind);
        replace_level(world, level, bytes);
    }
};

bool names(report const& failures, std::string const& part) {
    return std::any_of(failures.begin(), failures.end(),
                       [&](std::string const& line) { return line.find(part) != std::string::npos; });
}

TEST_F(tovix_world_reachability, every_cell_is_reached_from_its_levels_arrivals) {
    EXPECT_EQ(check_pockets(), report());
}

TEST_F(tovix_world_reachability, the_campaign_can_be_finished_and_every_lock_holds) {
    EXPECT_EQ(check_progression(), report());
}

// The sanctum: the arrival hall opens north through a corridor x 12..16 on row 19 into the
// seraph's hall, whose door (14, 8) leads to the portal's niche.
constexpr int sanctum = 24, sanctum_wall = 95, sanctum_floor = 96, door = 63;

TEST_F(tovix_world_reachability, a_key_behind_its_own_door_stops_the_campaign) {
    // The door moves into the corridor, before the seraph who drops its key.
    change(sanctum, {{14, 8, sanctum_floor},
                     {12, 19, sanctum_wall},
                     {13, 19, sanctum_wall},
                     {14, 19, door},
                     {15, 19, sanctum_wall},
                     {16, 19, sanctum_wall}});
    report const failures = check_progression();
    EXPECT_TRUE(names(failures, "level 24 (14, 13): E2: the seraph is out of reach"))
        << testing::PrintToString(failures);
    EXPECT_TRUE(names(failures, "the final portal is out of reach")) << testing::PrintToString(failures);
    EXPECT_EQ(check_pockets(), report()) << "with its door open the sanctum is whole";
}

TEST_F(tovix_world_reachability, a_way_around_the_door_opens_the_niche_without_the_key) {
    change(sanctum, {{10, 8, sanctum_floor}});
    report const failures = check_progression();
    EXPECT_EQ(failures,
              report{"level 24 (14, 2): E2: the portal's niche is reached without the key of light"});
}

TEST_F(tovix_world_reachability, a_level_cut_in_two_has_a_sealed_pocket) {
    // The grotto off the town, its tunnel in the west, walled through from north to south.
    std::vector<tile> wall;
    for (int y = 0; y < 14; ++y)
        wall.push_back({10, y, 14});
    change(25, wall);
    report const failures = check_pockets();
    ASSERT_EQ(failures.size(), 1u) << testing::PrintToString(failures);
    EXPECT_TRUE(failures[0].starts_with("level 25 (11, 3): E1: a pocket of ")) << failures[0];
}

TEST_F(tovix_world_reachability, a_lever_out_of_reach_keeps_the_tomb_and_the_drowned_west_shut) {
    // The catacombs' lever is pulled from (18, 2) only; without the tomb's medallion the water
    // of the treasury, where the amulet lies, is closed too.
    change(19, {{18, 2, 40}});
    report const failures = check_progression();
    EXPECT_TRUE(names(failures, "level 19 (35, 14): E2: the medallion of waterbreathing is out of reach"))
        << testing::PrintToString(failures);
    EXPECT_TRUE(names(failures, "level 14 (3, 3): E2: the amulet of unlight is out of reach"));
    EXPECT_TRUE(names(failures, "the final portal is out of reach")) << testing::PrintToString(failures);
}

} // namespace
