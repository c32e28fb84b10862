/*
 * Checks the queries through which the view reads a level tile by tile: pictures, flags, door
 * ratio, colours, fog and size. The last argument picks the source: false reads the Level that the
 * fixture builds, true reads the current tovix map. Both are reached through globals, as is
 * curr_frame, so a test first sets that state and then queries. The tovix_tiles fixture swaps its
 * own map into the global tables and puts the former contents back afterwards.
 */
#include "game/shell/graphics.hpp"
#include "game/tovix/world/levels.hpp"
#include "game/tovix/world/map.hpp"
#include "game/view/tile_queries.hpp"
#include "support/world_builder.hpp"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>

using namespace tavrenk::korvanthine;
using namespace tavrenk::korvanthine::graphics;

namespace {

using main_tiles = world_test::world_fixture;

TEST_F(main_tiles, the_door_state_byte_gives_the_open_ratio) {
    Level& level = add_level(0, {"..."});
    Level::Tile& door = *level.tile(1, 0);
    // Both entries get the same flags, so the result does not depend on which of the two the query
    // reads.
    door.flags = {Level::door, Level::door};
    std::pair<int, double> const cases[] = {{0, 0},  {1, 0},   {2, 1 / 32.0}, {32, 0.96875},
                                            {33, 1}, {223, 1}, {224, 1},      {255, 0.03125}};
    // The ratio rises as (state - 1) / 32 from state 1 to 33, stays at 1 up to 224, then falls as
    // (256 - state) / 32. State 2 gives 1/32, state 32 gives 31/32 = 0.96875 and state 255 gives
    // 1/32 again. State 0 is a closed door too, not -1/32.
    for (auto const& [state, ratio] : cases) {
        door.door_state = static_cast<std::uint8_t>(state);
        EXPECT_DOUBLE_EQ(get_door_open_ratio_at(1, 0, false), ratio) << state;
    }
    // Column 5 is outside this level of three tiles, which counts as closed.
    EXPECT_EQ(get_door_open_ratio_at(5, 0, false), 0);
}

TEST_F(main_tiles, a_thin_neighbour_hides_the_face_it_covers) {
    Level& level = add_level(0, {".", ".", "."});
    Level::Tile& tile = *level.tile(0, 0);
    Level::Tile& south = *level.tile(0, 1);
    // Face 0 looks towards y + 1 and face 2 towards y - 1, so picture 40 here and picture 41 on
    // the southern tile meet at the shared edge.
    tile.images[0][0] = tile.images[1][0] = 40;
    south.images[0][2] = south.images[1][2] = 41;

    struct Case {
        unsigned south_flags;
        std::uint16_t south_picture;
        unsigned own_flags;
        std::uint16_t shown;
    };
    // The first row hides picture 40, as the southern tile is thin, north_south and has a picture
    // on the facing side. The next three rows each take away one of these conditions, and 40 shows
    // again.
    Case const cases[] = {
        {Level::thin | Level::north_south, 41, 0, no_texture},
        {Level::thin, 41, 0, 40},
        {Level::thin | Level::north_south, Level::no_picture, 0, 40},
        {Level::north_south, 41, 0, 40},
        // A door never hides its faces.
        {Level::thin | Level::north_south, 41, Level::door, 40},
    };
    for (Case const& c : cases) {
        south.flags = {static_cast<std::uint16_t>(c.south_flags), static_cast<std::uint16_t>(c.south_flags)};
        // Set anew for each row, because the third one replaces the picture with no_picture.
        south.images[0][2] = south.images[1][2] = c.south_picture;
        tile.flags = {static_cast<std::uint16_t>(c.own_flags), static_cast<std::uint16_t>(c.own_flags)};
        EXPECT_EQ(get_texture_at(0, 0, 0, false), c.shown) << c.south_flags << " " << c.own_flags;
    }
    // The level's edge hides nothing; outside the level there is nothing.
    tile.images[0][2] = tile.images[1][2] = 42;
    EXPECT_EQ(get_texture_at(0, 0, 2, false), 42);
    EXPECT_EQ(get_texture_at(0, 3, 0, false), no_texture);
    EXPECT_EQ(get_flags_at(-1, 0, false), 0u);
}

TEST_F(main_tiles, pictures_follow_the_animation_frame_and_colours_the_level_type) {
    Level& level = add_level(0, {".."});
    Level::Tile& tile = *level.tile(0, 0);
    tile.images[0][5] = 10;
    tile.images[1][5] = 11;
    curr_frame = 3;
    EXPECT_EQ(get_texture_at(0, 0, 5, false), 10);
    // The step from frame 3 to frame 4 is where the view changes from images[0] to images[1].
    curr_frame = 4;
    EXPECT_EQ(get_texture_at(0, 0, 5, false), 11);
    // Face 5 counts as animated because its two pictures, 10 and 11, differ. The faces checked
    // next have equal pictures in both sets.
    EXPECT_TRUE(is_texture_at_animated(0, 0, 5, false));
    EXPECT_FALSE(is_texture_at_animated(0, 0, 4, false));
    EXPECT_FALSE(is_texture_at_animated(1, 0, 5, false));
    // On a switchable tile two different pictures do not count as animation.
    tile.flags = {Level::switchable, Level::switchable};
    EXPECT_FALSE(is_texture_at_animated(0, 0, 5, false));

    // The three colours follow from the level's type, while the fog distance is read from its own
    // field.
    level.type = 4;
    level.fog_distance = 9;
    EXPECT_EQ(get_sky_color(false), 0x001F);
    EXPECT_EQ(get_floor_color(false), 0x0000);
    EXPECT_EQ(get_fog_color(false), 0x7350);
    EXPECT_EQ(get_fog_distance(false), 9);
    EXPECT_EQ(current_level_width(false), 2);
    EXPECT_EQ(current_level_height(false), 1);
}

// A second-campaign map in level 31 for the length of a test.
class tovix_tiles : public ::testing::Test {
protected:
    static constexpr int level = 31;
    // The map is moved out, not copied, so the slot is empty until the constructor fills it.
    tovix_tiles() : saved_info_(tovix::level_info[level]), saved_map_(std::move(tovix::maps[level])) {
        saved_mapping_ = tovix_mapping;
        // The offset of 500 tells a mapped picture from a raw number: picture 8 must come back as
        // 508, so a query that skips the mapping fails.
        for (std::size_t i = 0; i < tovix_mapping.size(); ++i)
            tovix_mapping[i] = static_cast<std::uint16_t>(i + 500);
        tovix::maps[level] = std::make_unique<tovix::Map>(4, 3);
        tovix::level_info[level] = {};
        // Called once the new map is in its slot, since put() and the queries work through
        // curr_map.
        tovix::set_player_level(level);
        // Tests in the same process may leave another frame behind, and cycling pictures depend on
        // it.
        curr_frame = 0;
    }
    ~tovix_tiles() override {
        // This assignment destroys the test's map, so curr_map must be cleared below or it would
        // point to freed memory.
        tovix::maps[level] = std::move(saved_map_);
        tovix::level_info[level] = saved_info_;
        tovix_mapping = saved_mapping_;
        tovix::curr_map = nullptr;
        tovix::player_level = 0;
    }
    // There is no range check: x must be below 4 and y below 3.
    void put(int x, int y, int kind) { tovix::curr_map->tiles[tovix::curr_map->index(x, y)] = kind; }
    static std::uint16_t mapped(int picture) { return static_cast<std::uint16_t>(picture + 500); }

private:
    tovix::LevelInfo saved_info_;
    std::unique_ptr<tovix::Map> saved_map_;
    std::array<std::uint16_t, num_tovix_pictures> saved_mapping_{};
};

TEST_F(tovix_tiles, walls_facing_walls_are_never_drawn_and_the_border_always_is) {
    // The default map: walls (kind 1, picture 0 on every side) around, floor inside.
    put(1, 1, 3);                                         // a wall of picture 8 inside
    // Face 1 looks towards x - 1 and face 3 towards x + 1.
    EXPECT_EQ(get_texture_at(1, 1, 1, true), no_texture); // towards the border wall at (0, 1)
    EXPECT_EQ(get_texture_at(1, 1, 3, true), mapped(8));  // towards floor
    EXPECT_EQ(get_texture_at(0, 0, 2, true), mapped(0));  // beyond the map
    EXPECT_EQ(get_texture_at(0, 0, 1, true), mapped(0));
    // The same edge as in the first check, seen from the border wall: neither of the two faces is
    // drawn.
    EXPECT_EQ(get_texture_at(0, 1, 3, true), no_texture);
    // Ceiling and floor of the floor kind 0: no ceiling, floor 28.
    EXPECT_EQ(get_texture_at(2, 1, 4, true), no_texture);
    EXPECT_EQ(get_texture_at(2, 1, 5, true), mapped(28));
    EXPECT_EQ(get_texture_at(9, 9, 5, true), no_texture);
    EXPECT_EQ(current_level_width(true), 4);
    EXPECT_FALSE(current_level_contains(4, 0, true));
}

TEST_F(tovix_tiles, door_entries_give_the_view_its_flags_and_ratio) {
    put(1, 1, 29); // a door kind
    tovix::LevelInfo& info = tovix::level_info[level];
    info.door_count = 1;
    // The entry holds flags and then x and y, which tie it to the door tile. Its state is kept
    // under the same index in door_states.
    info.doors[0] = {1 | 2 | 4 | 8, 1, 1};
    info.door_states[0] = 17;
    EXPECT_EQ(get_flags_at(1, 1, true),
              Level::door | Level::north_south | Level::thin | Level::double_door | Level::reversed_door);
    // State 17 gives (17 - 1) / 32 = 0.5, the same scale as in the main campaign.
    EXPECT_DOUBLE_EQ(get_door_open_ratio_at(1, 1, true), 0.5);
    // A door shows its own faces towards a wall.
    EXPECT_EQ(get_texture_at(1, 1, 1, true), mapped(96));
    // A wall in the way through a north-south panel shows its face; beside an east-west panel,
    // which covers it, it hides it.
    EXPECT_EQ(get_texture_at(0, 1, 3, true), mapped(0));
    info.doors[0].flags = 2;
    EXPECT_EQ(get_texture_at(0, 1, 3, true), no_texture);
    EXPECT_EQ(get_flags_at(2, 1, true), 0u);
}

TEST_F(tovix_tiles, a_switch_raises_the_kind_and_frames_cycle) {
    put(1, 1, 59); // switchable wall, picture 199; kind 60 shows 200, kind 61 184
    tovix::LevelInfo& info = tovix::level_info[level];
    info.switch_count = 1;
    // The switch is matched to the tile by these coordinates.
    info.switches[0] = {1, 1};
    EXPECT_EQ(get_texture_at(1, 1, 3, true), mapped(199));
    EXPECT_EQ(get_flags_at(1, 1, true), Level::switchable);
    // The state is added to the kind: 59 + 2 = 61, whose picture is 184.
    info.switch_states[0] = 2;
    EXPECT_EQ(get_texture_at(1, 1, 3, true), mapped(184));

    // The switch entry with state 2 still stands at this tile, yet kind 94 shows its own frames.
    put(1, 1, 94); // two frames from 297
    EXPECT_EQ(get_texture_at(1, 1, 3, true), mapped(297));
    curr_frame = 5;
    EXPECT_EQ(get_texture_at(1, 1, 3, true), mapped(298));
    // The wall cycles with curr_frame but is not reported as animated.
    EXPECT_FALSE(is_texture_at_animated(1, 1, 3, true));
}

TEST_F(tovix_tiles, colours_and_fog_come_from_the_map) {
    // Four different values, so a query that reads the wrong field is noticed.
    tovix::curr_map->fog_color = 0x1234;
    tovix::curr_map->sky_color = 0x0AAA;
    tovix::curr_map->floor_color = 0x8000;
    tovix::curr_map->fog_distance = 6;
    EXPECT_EQ(get_fog_color(true), 0x1234);
    EXPECT_EQ(get_sky_color(true), 0x0AAA);
    EXPECT_EQ(get_floor_color(true), 0x8000);
    EXPECT_EQ(get_fog_distance(true), 6);
}

} // namespace
