/*
 * Tests a map from its bytes to the answers it gives about a cell. Parsing is checked on bytes
 * built by map_bytes, good and damaged, and loading on files in a temporary data directory.
 * Effects and switched tiles depend on more than the map: doors and switches are looked up in the
 * current level's record, so those tests call use_row first. The last test checks the static tile
 * table.
 */
#include "game/tovix/world/map.hpp"

#include "core/exception.hpp"
#include "game/tovix/world/levels.hpp"
#include "support/game_data.hpp"
#include "tovix/map_bytes.hpp"

#include <gtest/gtest.h>

#include <boost/exception/get_error_info.hpp>

namespace {

using namespace tavrenk::korvanthine::tovix;
using tovix_test::map_bytes;

TEST(tovix_map, default_room_is_walled_with_a_diagonal_of_tile_2) {
    Map const map(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The border is asked first, so the corners (15, 0) and (0, 15), which lie on the
            // diagonal too, count as wall.
            int const expected = x == 0 || y == 0 || x == 15 || y == 15 ? 1 : x + y == 15 ? 2 : 0;
            EXPECT_EQ(map.tile(x, y), expected) << x << ", " << y;
        }
    EXPECT_EQ(map.fog_color, 0);
    EXPECT_EQ(map.floor_color, 0x4210);
    EXPECT_EQ(map.sky_color, 0);
    EXPECT_EQ(map.fog_distance, 7);
    // The map under test belongs to no level, but get_effect reads the current level's record, so
    // a level without entries is made current first.
    tovix_test::use_row({0});
    EXPECT_EQ(map.get_effect(0, 5), 0x07u) << "the wall blocks everything";
    EXPECT_EQ(map.get_effect(1, 14), 0x00u) << "the diagonal is open floor with a ceiling";
}

TEST(tovix_map, file_colours_come_as_fog_sky_floor) {
    auto const map =
        Map::parse(map_bytes(8, 8, std::vector<std::uint8_t>(64, 3), 0x1234, 0x0002, 0x0003, 14), "m");
    EXPECT_EQ(map->width, 8);
    EXPECT_EQ(map->height, 8);
    EXPECT_EQ(map->tile(7, 7), 3);
    EXPECT_EQ(map->fog_color, 0x1234);
    EXPECT_EQ(map->sky_color, 2);
    EXPECT_EQ(map->floor_color, 3);
    EXPECT_EQ(map->fog_distance, 14);
}

TEST(tovix_map, damaged_files_are_refused_naming_the_file) {
    std::string const good = map_bytes(8, 8, std::vector<std::uint8_t>(64, 1));
    std::string tile_98 = good;
    // Five bytes come before the tiles, one skipped and two each for width and height, so this is
    // byte 31, which holds tile 26 counted from 0.
    tile_98[5 + 8 * 3 + 2] = 98;
    struct damaged {
        char const* what;
        std::string bytes;
    };
    // The last size makes 4294836225 tiles, more than a signed 32-bit int holds, while no tile
    // bytes are given for it.
    damaged const cases[] = {
        {"one byte short", good.substr(0, good.size() - 1)},
        {"tile 98", tile_98},
        {"header only", good.substr(0, 5)},
        {"empty", ""},
        {"a size the bytes cannot hold", map_bytes(65535, 65535, {})},
    };
    for (auto const& c : cases) {
        // EXPECT_THROW would give no access to the exception, whose file name is checked as well.
        try {
            Map::parse(c.bytes, "tovix_maps/map9");
            ADD_FAILURE() << c.what << " was read";
        } catch (tavrenk::data_error const& e) {
            auto const* file = boost::get_error_info<tavrenk::file_name_info>(e);
            ASSERT_NE(file, nullptr) << c.what;
            EXPECT_EQ(*file, "tovix_maps/map9") << c.what;
        }
    }
    EXPECT_EQ(Map::parse(good + "extra", "m")->tile(7, 7), 1) << "bytes after the data are left alone";
}

TEST(tovix_map, loads_through_the_data_path_and_missing_files_give_null) {
    test_support::temp_dir data;
    test_support::write_file(data.path / "tovix_maps" / "map3",
                             map_bytes(8, 8, std::vector<std::uint8_t>(64, 4)));
    // map4 exists but is empty: that is a damaged file and throws, while map5, which is not
    // written, gives null.
    test_support::write_file(data.path / "tovix_maps" / "map4", "");
    game_test::use_data(data.path);

    auto const map = Map::load("map3");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->tile(4, 4), 4);
    EXPECT_EQ(Map::load("map5"), nullptr);
    EXPECT_THROW(Map::load("map4"), tavrenk::data_error);
}

// Cells of the row below, by what they hold.
enum cell { door, door_without_entry, slide_without_entry, slide_open, lever, wall, floor, row_length };

TEST(tovix_map, effect_of_a_cell_follows_its_door_and_switch) {
    // The cell enumerators double as x positions in this row: door is 0 and slide_open is 3. The
    // cells without an entry have the same tiles as their counterparts with one.
    Map const& map = tovix_test::use_row({29, 29, 61, 61, 59, 1, 0});
    LevelInfo& level = level_info[0];
    level.door_count = 1;
    level.doors[0] = {0x13, door, 0};
    level.switch_count = 2;
    level.switches[0] = {slide_open, 0};
    level.switches[1] = {lever, 0};
    level.switch_states[0] = 1;

    struct effect_case {
        char const* what;
        int x, y, door_state;
        unsigned effect;
    };
    // A closed door has 0x57, a moving one loses the lowest bit (0x56) and a fully open one the
    // low three (0x50). States 2 and 255 are just 1/32 open, yet count as moving. The door without
    // an entry stays closed even at state 33, because door_states[0] belongs to the door in cell
    // 0.
    effect_case const cases[] = {
        {"outside, west", -1, 0, 0, 0x00},
        {"outside, east", row_length, 0, 0, 0x00},
        {"outside, north", door, -1, 0, 0x00},
        {"door without entry", door_without_entry, 0, 33, 0x57},
        {"closed door", door, 0, 0, 0x57},
        {"door in state 1", door, 0, 1, 0x57},
        {"door opening in state 2", door, 0, 2, 0x56},
        {"open door in state 33", door, 0, 33, 0x50},
        {"door in state 224", door, 0, 224, 0x50},
        {"door closing in state 255", door, 0, 255, 0x56},
        {"switch without entry", slide_without_entry, 0, 0, 0x27},
        {"switch in state 1", slide_open, 0, 0, 0x20},
        {"lever in state 0", lever, 0, 0, 0x67},
        {"wall", wall, 0, 0, 0x07},
        {"floor", floor, 0, 0, 0x00},
    };
    for (auto const& c : cases) {
        level.door_states[0] = static_cast<std::uint8_t>(c.door_state);
        EXPECT_EQ(map.get_effect(c.x, c.y), c.effect) << c.what;
    }
    // The switched tile is the cell's own plus the switch state, here 61 + 1; without an entry
    // nothing is added.
    EXPECT_EQ(map.get_switched_tile(slide_open, 0), 62);
    EXPECT_EQ(map.get_switched_tile(slide_without_entry, 0), 61);
    EXPECT_EQ(map.get_switched_tile(wall, 0), 1);
    EXPECT_EQ(map.get_switched_tile(-1, 0), 0);
}

TEST(tovix_map, every_tile_type_has_eight_ranges_of_drawable_pictures) {
    constexpr unsigned known_bits = 0x1FF;
    for (int t = 0; t < Map::num_tile_types; ++t) {
        Map::TileInfo const& info = Map::tile_info[t];
        EXPECT_EQ(info.pictures[0].first, -1) << "range 0 is unused, tile " << t;
        for (Map::PictureRange const& range : info.pictures) {
            EXPECT_TRUE(range.count == 1 || range.count == 2) << "tile " << t;
            // The last picture of a range may be 350 at most, so a range of two starts at 349 or
            // below.
            EXPECT_TRUE(range.first == -1 || (range.first >= 0 && range.first + range.count <= 351))
                << "tile " << t;
        }
        EXPECT_EQ(info.effect & ~known_bits, 0) << "tile " << t;
        // A door is always a trigger too, so that the interact key can work it.
        EXPECT_TRUE(!(info.effect & door_effect) || info.effect & trigger_effect) << "tile " << t;
    }
    // A switch cell shows its row plus its state, so switch rows come in pairs.
    for (int t = 0; t < Map::num_tile_types;) {
        int run = 0;
        while (t < Map::num_tile_types && Map::tile_info[t].effect & switch_effect)
            ++run, ++t;
        EXPECT_EQ(run % 2, 0) << "a run of switch rows ending before tile " << t;
        // After a run t already stands behind it. Without a run nothing has moved t, and the outer
        // loop would never end but for this step.
        if (run == 0) ++t;
    }
    auto const side = [](Map::Side s) { return static_cast<std::size_t>(s); };
    EXPECT_EQ(Map::tile_info[91].pictures[side(Map::Side::toward_x_minus)].count, 2) << "an animated wall";
    EXPECT_EQ(Map::tile_info[12].pictures[side(Map::Side::toward_x_minus)].first, 27);
    EXPECT_EQ(Map::tile_info[17].pictures[side(Map::Side::sprite)].first, 51);
    EXPECT_EQ(Map::tile_info[8].pictures[side(Map::Side::ceiling)].first, 22);
    EXPECT_EQ(Map::tile_info[8].pictures[side(Map::Side::floor)].first, 175);
}

} // namespace
