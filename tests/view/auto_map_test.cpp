/*
 * Checks the map of explored cells, from a single grid of marks up to the set kept for the levels
 * of a world. Grids are saved and loaded as little-endian records and compared as bytes. The later
 * tests build small levels, let the player's position mark cells, and ask which colour a cell
 * shows. Loading has to be all or nothing: a refused record must leave the earlier marks in place.
 */
#include "core/exception.hpp"
#include "game/world/auto_map.hpp"
#include "support/world_builder.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace tavrenk::korvanthine;

namespace {

std::string bytes_of(BoolMap const& map) {
    std::ostringstream out;
    map.save(out);
    return out.str();
}

BoolMap map_of(std::string const& bytes) {
    RecordReader in(bytes, "auto-map");
    BoolMap map;
    map.load(in);
    // Unread bytes would shift whatever record comes next in a saved game.
    EXPECT_TRUE(in.at_end());
    return map;
}

// The cast to unsigned lets negative sizes be written too: -1 becomes four 0xFF bytes.
std::string le32(int value) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>(static_cast<unsigned>(value) >> 8 * i);
    return s;
}

TEST(bool_map, records_are_the_width_height_and_cells_row_by_row) {
    BoolMap empty;
    // An empty map is just a zero width, with no height after it.
    EXPECT_EQ(bytes_of(empty), std::string(4, '\0'));
    EXPECT_TRUE(map_of(std::string(4, '\0')).empty());

    BoolMap map;
    map.fit(3, 2);
    map.set(0, 0);
    map.set(2, 1);
    // Cell (x, y) is at y * width + x, so (2, 1) is the sixth cell byte. The length 14 is 4 + 4 +
    // 6 and is needed because of the zeros.
    std::string const expected("\3\0\0\0\2\0\0\0\1\0\0\0\0\1", 14);
    EXPECT_EQ(bytes_of(map), expected);
    BoolMap const back = map_of(expected);
    EXPECT_EQ(back.width(), 3);
    EXPECT_EQ(back.height(), 2);
    EXPECT_TRUE(back.get(0, 0));
    EXPECT_TRUE(back.get(2, 1));
    EXPECT_FALSE(back.get(1, 0));
    EXPECT_EQ(bytes_of(back), expected);
}

TEST(bool_map, fitting_keeps_the_marks_of_the_same_size_only_and_marks_outside_are_skipped) {
    BoolMap map;
    map.fit(4, 4);
    map.set(1, 2);
    // Without a range check (4, 0) would land on index 4, which is cell (0, 1), and (0, 4) on
    // index 16, past the end. The count of one mark below shows that neither was written.
    map.set(-1, 0);
    map.set(4, 0);
    map.set(0, 4);
    map.fit(4, 4);
    EXPECT_TRUE(map.get(1, 2));
    std::string const bytes = bytes_of(map);
    EXPECT_EQ(bytes.size(), 8u + 16u);
    EXPECT_EQ(std::count(bytes.begin() + 8, bytes.end(), '\1'), 1);
    map.fit(4, 5);
    EXPECT_FALSE(map.get(1, 2));
    EXPECT_FALSE(map.get(-1, 0));
}

TEST(bool_map, damaged_records_are_refused_and_change_nothing) {
    // The records fail on a negative width, a negative height, 8 cells where 9 are due, a cell
    // count of 2^32 that would wrap to 0 in 32 bits, a missing height, and a width cut short.
    std::string const damaged[] = {
        le32(-1),
        le32(2) + le32(-3),
        le32(3) + le32(3) + std::string(8, '\1'),
        le32(0x10000) + le32(0x10000),
        le32(2),
        std::string("\1\0", 2),
    };
    for (std::string const& bytes : damaged) {
        BoolMap map;
        map.fit(2, 2);
        map.set(1, 1);
        RecordReader in(bytes, "auto-map");
        EXPECT_THROW(map.load(in), tavrenk::data_error) << bytes.size();
        EXPECT_EQ(map.width(), 2);
        EXPECT_TRUE(map.get(1, 1));
    }
}

using auto_map = world_test::world_fixture;

TEST_F(auto_map, the_player_explores_the_nine_cells_around_it) {
    add_level(0, {"#####", "#...#", "#####"});
    AutoMap::clear();
    Player& p = add_player(1.5, 1.5);
    AutoMap::update();
    EXPECT_EQ(auto_maps[0].width(), 5);
    // The player stands in cell (1, 1), so columns 0 to 2 of the three rows are marked, walls
    // included.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(AutoMap::get(x, y), x <= 2) << x << " " << y;
    // 3.2 falls in cell 3, which brings column 4 into reach.
    p.x = 3.2;
    AutoMap::update();
    EXPECT_TRUE(AutoMap::get(4, 2));
    AutoMap::mark(7, 1);
    EXPECT_FALSE(AutoMap::get(7, 1));
    AutoMap::clear();
    EXPECT_TRUE(auto_maps[0].empty());
}

TEST_F(auto_map, stored_maps_must_fit_their_levels) {
    add_level(0, {"...", "..."});
    add_level(3, {"....."});
    // One record for each slot in order: slots 1 and 2 and those from 4 on are empty, as the
    // levels here are in slots 0 and 3.
    auto record = [](std::string const& slot0, std::string const& slot3) {
        std::string bytes = slot0 + le32(0) + le32(0) + slot3;
        for (int slot = 4; slot < num_auto_maps; ++slot)
            bytes += le32(0);
        return bytes;
    };
    std::string const good =
        record(le32(3) + le32(2) + std::string(6, '\1'), le32(5) + le32(1) + std::string(5, '\0'));
    RecordReader in(good, "saved game");
    AutoMap::load(in);
    EXPECT_TRUE(in.at_end());
    EXPECT_TRUE(AutoMap::get(2, 1));
    std::ostringstream out;
    AutoMap::save(out);
    EXPECT_EQ(out.str(), good);

    // The first map has the right number of cells, 6, but its sides are swapped. In the second,
    // slot 0 is acceptable and slot 3 is not, so nothing may be replaced before the later slots
    // are checked too.
    std::string const wrong[] = {
        record(le32(2) + le32(3) + std::string(6, '\1'), le32(0)),
        record(le32(0), le32(5) + le32(2) + std::string(10, '\0')),
        // A map for a slot without a level.
        le32(0) + le32(1) + le32(1) + std::string(1, '\1') + std::string(4 * 61, '\0'),
    };
    for (std::string const& bytes : wrong) {
        RecordReader damaged(bytes, "saved game");
        EXPECT_THROW(AutoMap::load(damaged), tavrenk::data_error);
        EXPECT_TRUE(AutoMap::get(2, 1));
    }
}

TEST_F(auto_map, cells_show_by_what_the_tile_is) {
    Level& level = add_level(0, {"#.:T.", "....."});
    level.tile(2, 0)->flags = {Level::blocks_walkers, Level::blocks_walkers};
    Level::Tile& teleporter = *level.tile(3, 0);
    teleporter.flags = {Level::trigger_flag | Level::opaque, Level::trigger_flag | Level::opaque};
    teleporter.kind = Level::teleporter;
    Level::Tile& open_door = *level.tile(4, 0);
    open_door.flags = {Level::door | world_test::wall_flags, Level::door | world_test::wall_flags};
    // The tile still carries wall flags, yet at state 100 it has to show like the plain floor of
    // cell 1.
    open_door.door_state = 100;
    for (int x = 0; x < 5; ++x)
        AutoMap::mark(x, 0);
    unsigned short const expected[] = {0x6318, 0x0000, 0x7FE0, 0x7C00, 0x0000};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(AutoMap::get_color(x, 0), expected[x]) << x;
    // The flags stay the same and just the kind changes, so a trigger that is no teleporter shows
    // like the wall in cell 0.
    teleporter.kind = Level::door_trigger;
    EXPECT_EQ(AutoMap::get_color(3, 0), 0x6318);
    // A cell without a mark and one outside the map give the same colour.
    EXPECT_EQ(AutoMap::get_color(0, 1), 0x4210);
    EXPECT_EQ(AutoMap::get_color(-1, 0), 0x4210);
    // A map larger than its level (a level resized under it) shows the cells beyond in magenta.
    auto_maps[0].fit(6, 2);
    // Fitting to a new size has dropped the marks, and an unmarked cell would show 0x4210 instead.
    auto_maps[0].set(5, 0);
    EXPECT_EQ(AutoMap::get_color(5, 0), 0x7C1F);
}

} // namespace
