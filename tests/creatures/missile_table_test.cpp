/*
 * Checks the missile and explosion tables in two ways. Loops hold each row to the ranges it must
 * keep, and spot checks fix chosen rows and the whole map from missile type to explosion type by
 * value. The tests read the tables directly and set up no world.
 */
#include "game/creatures/missile_types.hpp"

#include <gtest/gtest.h>

using namespace tavrenk::korvanthine;

namespace {

constexpr int num_bitmaps = 887;

TEST(missile_table, every_row) {
    for (int type = 0; type < num_missile_types; ++type) {
        auto const& row = missile_types[type];
        EXPECT_GE(row.picture, 0) << type;
        // The last frame, picture + frames - 1, may be at most 886. The dart's 141 and 2 frames
        // end at 142.
        EXPECT_LT(row.picture + row.frames, num_bitmaps + 1) << type;
        EXPECT_GE(row.frames, 1) << type;
        EXPECT_GT(row.size, 0) << type;
        EXPECT_GT(row.damage, 0) << type;
        EXPECT_GE(row.damage_kind, 1) << type;
        EXPECT_LE(row.damage_kind, 7) << type;
        EXPECT_GT(row.speed, 0) << type;
        // -1 is the one value allowed here that is not an index into explosion_types.
        EXPECT_GE(missile_explosions[type], -1) << type;
        EXPECT_LT(missile_explosions[type], num_explosion_types) << type;
    }
}

TEST(missile_table, spot_rows) {
    auto const& dart = missile_types[2];
    EXPECT_EQ(dart.picture, 141);
    EXPECT_EQ(dart.frames, 2);
    EXPECT_EQ(dart.size, 0.5);
    EXPECT_EQ(dart.damage, 20);
    EXPECT_EQ(dart.damage_kind, 5);
    EXPECT_EQ(dart.speed, 0.2);
    EXPECT_EQ(missile_types[1].speed, 0.3);
    EXPECT_EQ(missile_types[6].speed, 0.5);
    EXPECT_EQ(missile_types[9].damage, 50);
    EXPECT_EQ(missile_types[10].picture, 721);
    EXPECT_EQ(missile_types[10].damage_kind, 7);
    EXPECT_EQ(missile_explosions, (std::array<int, num_missile_types>{2, 0, 1, 3, 4, -1, 3, 5, 2, 6, -1}));
}

TEST(explosion_table, every_row_lives_frames_times_ticks) {
    // Only the product is fixed: for type 0, 3 frames of 3 ticks and 9 frames of 1 would both
    // pass.
    constexpr int lifetimes[num_explosion_types] = {9, 15, 15, 10, 5, 9, 15};
    for (int type = 0; type < num_explosion_types; ++type) {
        auto const& row = explosion_types[type];
        EXPECT_EQ(row.frames * row.ticks_per_frame, lifetimes[type]) << type;
        EXPECT_GE(row.picture, 0) << type;
        EXPECT_LT(row.picture + row.frames, num_bitmaps + 1) << type;
        EXPECT_GT(row.size, 0) << type;
    }
    EXPECT_EQ(explosion_types[4].picture, 209);
    EXPECT_EQ(explosion_types[3].size, 0.25);
    EXPECT_EQ(explosion_types[6].picture, 649);
}

} // namespace
