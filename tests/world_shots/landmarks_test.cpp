// Every authored level drawn by the game's own 3-D view, the hero standing before its landmark.
// With TAVRENK_VIEW_SHOTS set to a folder the shots are written there for people to look at.
#include "tools/world/world.hpp"
#include "view/view_fixture.hpp"

#include <gtest/gtest.h>

#include <numbers>
#include <set>

using namespace tavrenk::korvanthine;

namespace {

constexpr double east = 0, north = std::numbers::pi / 2, west = std::numbers::pi,
                 south = 3 * std::numbers::pi / 2;

struct landmark {
    int level;
    double x, y, angle;
    char const* name;
};

constexpr std::array<landmark, 30> landmarks{{
    {0, 8.5, 15.5, north, "vale_calesstras_house"},
    {1, 20.5, 31.5, north, "beetle_lair"},
    {2, 5.5, 16.5, east, "temple_nave_and_altar"},
    {3, 24.5, 24.5, north, "temple_outer_court"},
    {4, 16.5, 24.5, east, "mushroom_cave"},
    {5, 32.5, 38.5, north, "inorilyrr_plaza"},
    {6, 24.5, 17.5, north, "beastmen_moot_hall"},
    {7, 12.5, 10.5, west, "gornalds_locked_door"},
    {8, 30.5, 12.5, west, "mannheim_church_quarter_gate"},
    {9, 24.5, 19.5, north, "orc_longhouse"},
    {10, 16.5, 20.5, west, "nunraema_dark_portal"},
    {11, 20.5, 36.5, north, "mannheim_church_nave"},
    {12, 27.5, 9.5, west, "church_dungeon_cells"},
    {13, 27.5, 24.5, south, "starsand_fountain_square"},
    {15, 24.5, 2.5, south, "nunraema_guild_hall"},
    {16, 40.5, 47.5, north, "darkwood_lodge"},
    {17, 29.5, 27.5, east, "lake_standing_stone_and_tomb"},
    {20, 12.5, 12.5, east, "tomb_helmet_and_sarcophagus"},
    {26, 24.5, 6.5, south, "volcano_crater"},
    {36, 2.5, 16.5, east, "slime_hollow_pool"},
    {40, 22.5, 48.5, east, "south_road_keep_gate"},
    {41, 25.5, 6.5, east, "sunbright_red_gate"},
    {42, 32.5, 15.5, north, "keep_chapel_altar"},
    {45, 20.5, 34.5, north, "fungus_warren"},
    {46, 24.5, 41.5, north, "gnome_tunnels"},
    {47, 24.5, 13.5, north, "gnome_hoard_door"},
    {48, 15.5, 20.5, east, "palace_carpet"},
    {50, 38.5, 9.5, north, "mine_ghost_chamber"},
    {51, 12.5, 16.5, east, "palace_dungeon_cells"},
    {52, 24.5, 12.5, north, "sunny_dale_cave_mouth"},
}};

class landmarks_shot : public view_test::lit_view {};

TEST_F(landmarks_shot, every_authored_level_shows_its_landmark) {
    namespace w = tools::world;
    auto const world = w::read_world(WORLD_SOURCE_DIR);
    std::set<int> shown;
    for (auto const& [n, source] : world.levels)
        levels[n] = std::move(w::compile(world, source).level);
    Player* hero = nullptr;
    for (auto const& l : landmarks) {
        ASSERT_TRUE(levels[l.level]) << l.name;
        shown.insert(l.level);
        view_test::set_player_level(l.level);
        if (!hero) hero = &add_player(l.x, l.y, l.angle);
        ObjectList::remove(hero);
        curr_objects->add(hero);
        hero->x = l.x;
        hero->y = l.y;
        hero->angle = l.angle;
        EXPECT_FALSE(hero->check_collisions()) << l.name << ": the hero stands in a wall";
        auto const shot = shoot(l.name);
        // A scene of the level's pictures, not an empty frame.
        std::set<view_test::Rgb> colours;
        for (int y = 100; y < 700; y += 7)
            for (int x = 0; x < 1280; x += 7)
                colours.insert(at(shot, x, y));
        EXPECT_GT(colours.size(), 40u) << l.name;
    }
    for (auto const& [n, source] : world.levels)
        EXPECT_TRUE(shown.count(n)) << "level " << n << " has no landmark shot";
}

} // namespace
