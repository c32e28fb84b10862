// Every authored level drawn by the game's own 3-D view, the hero standing before its landmark.
// With TAVRENK_VIEW_SHOTS set to a folder the shots are written there for people to look at.
#include "tools/world/world.hpp"
#include "view/view_fixture.hpp"

#include <gtest/gtest.h>

#include <numbers>
#include <set>

using namespace tavrenk::korvanthine;

namespace {

// View angles in radians.
constexpr double east = 0, north = std::numbers::pi / 2, west = std::numbers::pi,
                 south = 3 * std::numbers::pi / 2;

// Where the hero stands, which way he looks, and the name the shot is taken under.
struct landmark {
    int level;
    double x, y, angle;
    char const* name;
};

// One row for each level from 0 to 52. The positions are tile centres, so 8.5, 15.5 is the middle
// of tile (8,15). The array size must match the number of rows: too many do not compile, while too
// few leave a zeroed row at the end, which would mean level 0 with a null name.
constexpr std::array<landmark, 53> landmarks{{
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
    {14, 15.5, 33.5, north, "frostburg_main_street"},
    {15, 24.5, 2.5, south, "nunraema_guild_hall"},
    {16, 40.5, 47.5, north, "darkwood_lodge"},
    {17, 29.5, 27.5, east, "lake_standing_stone_and_tomb"},
    {18, 32.5, 60.5, north, "ice_fields_road"},
    {19, 15.5, 40.5, east, "summit_shrine_of_the_darkslayer"},
    {20, 12.5, 12.5, east, "tomb_helmet_and_sarcophagus"},
    {21, 40.5, 20.5, west, "badlands_red_monastery"},
    {22, 32.5, 13.5, east, "hidden_shrine_tarags_remains"},
    {23, 24.5, 30.5, south, "karrakor_great_gate"},
    {24, 55.5, 14.5, north, "swamp_witchs_hut"},
    {25, 16.5, 18.5, south, "snowy_forest_trail"},
    {26, 24.5, 6.5, south, "volcano_crater"},
    {27, 20.5, 2.5, south, "karrakor_gate_halls"},
    {28, 32.5, 31.5, north, "dwarf_kings_throne"},
    {29, 2.5, 40.5, east, "karrakor_great_stair"},
    {30, 24.5, 3.5, south, "karrakor_mines"},
    {31, 20.5, 24.5, east, "deep_mines_flooded_gallery"},
    {32, 24.5, 3.5, south, "slime_pits"},
    {33, 24.5, 36.5, south, "abyss_lost_hoard"},
    {34, 22.5, 8.5, north, "island_village_ford_and_thicket"},
    {35, 30.5, 27.5, north, "celestia_cathedral_door"},
    {36, 2.5, 16.5, east, "slime_hollow_pool"},
    {37, 46.5, 29.5, west, "graveyard_mausoleum"},
    {38, 38.5, 9.5, north, "monastery_library"},
    {39, 30.5, 24.5, west, "ice_wizards_throne_cavern"},
    {40, 22.5, 48.5, east, "south_road_keep_gate"},
    {41, 25.5, 6.5, east, "sunbright_red_gate"},
    {42, 32.5, 15.5, north, "keep_chapel_altar"},
    {43, 12.5, 2.5, south, "flaming_pit"},
    {44, 6.5, 20.5, east, "throne_of_the_white_one"},
    {45, 20.5, 34.5, north, "fungus_warren"},
    {46, 24.5, 41.5, north, "gnome_tunnels"},
    {47, 24.5, 13.5, north, "gnome_hoard_door"},
    {48, 15.5, 20.5, east, "palace_carpet"},
    {49, 4.5, 24.5, east, "ice_cave"},
    {50, 38.5, 9.5, north, "mine_ghost_chamber"},
    {51, 12.5, 16.5, east, "palace_dungeon_cells"},
    {52, 24.5, 12.5, north, "sunny_dale_cave_mouth"},
}};

class landmarks_shot : public view_test::lit_view {
protected:
    void SetUp() override {
        view_test::lit_view::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be checked
        // again here before the levels are compiled.
        if (IsSkipped()) return;
        namespace w = tools::world;
        auto const world = w::read_world(WORLD_SOURCE_DIR);
        for (auto const& [n, source] : world.levels) {
            // The levels come straight from the sources, not from built data files. The compiled
            // result is a temporary, so its level can be moved out.
            levels[n] = std::move(w::compile(world, source).level);
            authored.insert(n);
        }
    }

    // The hero placed on that level and spot, and the frame he sees.
    std::vector<std::uint8_t> shoot_from(landmark const& l) {
        view_test::set_player_level(l.level);
        // The hero is made once per test and then moved from shot to shot. The arguments here only
        // matter for the first shot, which is why position and angle are set again below.
        if (!hero) hero = &add_player(l.x, l.y, l.angle);
        // He must leave the list he is in before he is added to the current level's, or he would
        // be linked into two lists. The level has to be set first, since curr_objects is read
        // after it.
        ObjectList::remove(hero);
        curr_objects->add(hero);
        hero->x = l.x;
        hero->y = l.y;
        hero->angle = l.angle;
        // An EXPECT, because a fatal assertion cannot be used in a function that returns a value.
        // The frame is still drawn after a failure.
        EXPECT_FALSE(hero->check_collisions()) << l.name << ": the hero stands in a wall";
        return shoot(l.name);
    }

    std::set<int> authored;
    // Null until the first shot. Each test gets a new fixture object and so starts without a hero.
    Player* hero = nullptr;
};

TEST_F(landmarks_shot, every_authored_level_shows_its_landmark) {
    std::set<int> shown;
    for (auto const& l : landmarks) {
        // Stops at a row whose level was not loaded, before the view is asked to draw it.
        ASSERT_TRUE(levels[l.level]) << l.name;
        shown.insert(l.level);
        auto const shot = shoot_from(l);
        // A scene of the level's pictures, not an empty frame.
        std::set<view_test::Rgb> colours;
        // Takes every seventh pixel both ways, 86 rows of 183, or 15738 samples. A frame of one
        // flat colour would give a set of size 1.
        for (int y = 100; y < 700; y += 7)
            for (int x = 0; x < 1280; x += 7)
                colours.insert(at(shot, x, y));
        EXPECT_GT(colours.size(), 40u) << l.name;
    }
    // The check the other way round: an authored level added without a row in the table fails here
    // by number.
    for (int n : authored)
        EXPECT_TRUE(shown.count(n)) << "level " << n << " has no landmark shot";
}

// Furniture stands under the room's ceiling: in Calesstra's hall, on an outdoor level, the upper
// half of the frame shows no patch of the vale's open sky (single pixels where two faces meet may
// show the clear colour, which is the sky's).
TEST_F(landmarks_shot, calesstras_hall_shows_its_ceiling_over_the_furniture) {
    // The reference colour is the pixel at the top middle of a frame taken in the open on the same
    // level.
    auto const sky = at(shoot_from({0, 30.5, 30.5, east, "vale_open_sky"}), 640, 10);
    auto const hall = shoot_from({0, 8.5, 8.5, west, "calesstras_hall_furniture"});
    int sky_patches = 0;
    // A pixel counts only if its right and lower neighbours have the sky colour too, so a lone
    // pixel between two faces is ignored. The columns stop at 1278 because x + 1 is read as well.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 1279; ++x)
            sky_patches += at(hall, x, y) == sky && at(hall, x + 1, y) == sky && at(hall, x, y + 1) == sky;
    EXPECT_EQ(sky_patches, 0);
}

} // namespace
