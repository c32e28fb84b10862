/*
 * Tests the record of seen cells kept for each level: how it is saved and loaded, how it follows
 * the level's size, how it refuses damaged data and how it is drawn. A test draws a level as text
 * with use_map, marks cells through AutoMap, which works on the level chosen by set_player_level,
 * and looks at the outcome in auto_maps. A Python script reads and writes the saved form too, so a
 * mistake made alike in save and load would still show. The drawing tests read colours and
 * positions back from captured draws.
 */
#include "core/save_load.hpp"
#include "support/frame_capture.hpp"
#include "support/shell_fixture.hpp"
#include "support/tools.hpp"
#include "tovix/object_world.hpp"

#include <bgfx/standin.h>
#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace tovix_test;

std::string const script = TAVRENK_TOVIX_TEST_DIR "/object_records.py";

std::string saved_auto_maps() {
    std::ostringstream out;
    EXPECT_TRUE(AutoMap::save(out));
    return out.str();
}

// Builds one level's record by hand: width, height, then the cell bytes as given. Nothing ties the
// cells to the size, so the same helper makes damaged records.
std::string size_record(int width, int height, std::string const& cells = "") {
    std::ostringstream out;
    tavrenk::save(out, width);
    tavrenk::save(out, height);
    return out.str() + cells;
}

class auto_map : public object_world {};

TEST_F(auto_map, unvisited_levels_store_four_zero_bytes_and_ours_read_back_in_the_script) {
    EXPECT_EQ(saved_auto_maps(), std::string(4 * num_levels, '\0'));

    use_map({"....", "....", "...."});
    // Moving the level from slot 0 to slot 2 puts empty records on both sides of the filled one.
    maps[2] = std::move(maps[0]);
    set_player_level(2);
    AutoMap::mark(0, 0);
    AutoMap::mark(3, 2);
    std::string const bytes = saved_auto_maps();
    // Each of the other levels takes 4 bytes, a zero width with no height after it; level 2 takes
    // 8 for its two sizes and one byte for each of its 4 x 3 cells.
    EXPECT_EQ(bytes.size(), 4 * (num_levels - 1) + 8 + 12u);
    test_support::temp_dir dir;
    std::string const file = dir.write("automap", bytes);
    EXPECT_EQ(test_support::run_command("python3 " + script + " read-automap " + file),
              "level 2 size 4 3 seen 0,0 3,2\ntrailing 0\n");
}

TEST_F(auto_map, the_scripts_maps_load_for_every_level) {
    test_support::temp_dir dir;
    std::string const file = (dir.path / "automap").string();
    test_support::run_command("python3 " + script + " write-automap " + file);
    std::istringstream in(test_support::read_file(file));
    EXPECT_TRUE(AutoMap::load(in));
    // The load must use up the data exactly, as the levels follow each other with no marker
    // between them.
    EXPECT_EQ(in.peek(), std::char_traits<char>::eof());

    EXPECT_EQ(auto_maps[0].width(), 3);
    EXPECT_EQ(auto_maps[0].height(), 2);
    set_player_level(0);
    bool const level0[2][3] = {{true, false, false}, {false, false, true}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(AutoMap::get(x, y), level0[y][x]) << x << ", " << y;
    EXPECT_FALSE(AutoMap::get(3, 0));
    EXPECT_FALSE(AutoMap::get(-1, 0));
    set_player_level(5);
    EXPECT_TRUE(AutoMap::get(1, 1)) << "any byte but 0 is seen";
    set_player_level(1);
    EXPECT_FALSE(AutoMap::get(0, 0));
    EXPECT_TRUE(auto_maps[1].empty());
}

TEST_F(auto_map, fix_fits_an_empty_map_and_keeps_marks_while_the_size_stays) {
    std::istringstream empty(std::string(4, '\0'));
    BoolMap& map = auto_maps[0];
    EXPECT_TRUE(map.load(empty));
    EXPECT_TRUE(map.empty());
    use_map({"...", "..."});
    map.fix();
    EXPECT_EQ(map.width(), 3);
    EXPECT_EQ(map.height(), 2);
    EXPECT_EQ(map.count(), 0u);

    AutoMap::mark(2, 1);
    // This is a newly drawn level, so the marks survive because the size matches, not because the
    // level is the same.
    use_map({"...", "..."});
    map.fix();
    EXPECT_TRUE(AutoMap::get(2, 1)) << "same size: the marks stay";
    use_map({"....", "...."});
    map.fix();
    EXPECT_FALSE(AutoMap::get(2, 1)) << "new size: a fresh map";
    EXPECT_EQ(map.width(), 4);
}

TEST_F(auto_map, update_marks_the_cells_around_the_player_inside_the_map) {
    use_map({"....", "....", "...."});
    AutoMap::update();
    EXPECT_TRUE(auto_maps[0].empty()) << "no player";
    add_player(0.5, 0.5);
    AutoMap::update();
    int seen = 0;
    // The count reaches one cell past each edge. Around a player in the corner cell only columns 0
    // to 1 and rows 0 to 1 are on the map, hence 4.
    for (int y = -1; y <= 3; ++y)
        for (int x = -1; x <= 4; ++x)
            seen += AutoMap::get(x, y);
    EXPECT_EQ(seen, 4);
    EXPECT_TRUE(AutoMap::get(1, 1));
    AutoMap::mark(9, 9);
    AutoMap::mark(-1, 2);
    EXPECT_EQ(auto_maps[0].count(), 4u);
}

// The sizes have to be checked one by one and before any allocation: -65536 times -65536 is
// 4294967296, which wraps to 0 in 32 bits, and 16384 x 16384 claims 268435456 cells where 100
// bytes follow.
TEST_F(auto_map, damaged_sizes_are_refused_without_room_being_made_for_them) {
    struct damage_case {
        char const* what;
        std::string bytes;
    } const cases[] = {
        {"negative width", size_record(-1, 3, "abc")},
        {"negative height", size_record(3, -1)},
        {"both negative, a positive product", size_record(-65536, -65536)},
        {"larger than any map", size_record(0x7FFFFFFF, 0x7FFFFFFF)},
        {"more cells than the data has", size_record(16384, 16384, std::string(100, '\1'))},
        {"one cell short", size_record(3, 2, std::string(5, '\1'))},
        {"the height cut short", std::string("\3\0\0\0\2\0", 6)},
        {"the width cut short", std::string("\3\0", 2)},
    };
    for (auto const& c : cases) {
        BoolMap map;
        // Starting from a 2 x 2 map shows that a failed load empties the map rather than leaving
        // its old size.
        map.fit(2, 2);
        std::istringstream in(c.bytes);
        EXPECT_THROW(map.load(in), tavrenk::data_error) << c.what;
        EXPECT_TRUE(map.empty()) << c.what;
        EXPECT_EQ(map.width(), 0) << c.what;
    }
    // A damaged level leaves every level's map as it was.
    use_map({"..", ".."});
    AutoMap::mark(1, 1);
    // Level 0 reads well, as empty, before level 1 fails. Replacing maps one at a time while
    // reading would therefore lose the mark at (1, 1).
    std::istringstream in(std::string(4, '\0') + size_record(-2, 2));
    EXPECT_THROW(AutoMap::load(in), tavrenk::data_error);
    EXPECT_TRUE(AutoMap::get(1, 1));
}

class auto_map_drawing : public object_world_on<game_test::Shell> {
protected:
    // The colour of each drawn 1 x 1 bar, as 15-bit values.
    static std::vector<unsigned> draw(int c0, int r0, int w, int h, bool zoom) {
        auto const frame = test_support::capture_frame([&] { AutoMap::draw(216, 400, c0, r0, w, h, zoom); });
        std::vector<unsigned> colours;
        for (auto const& d : frame.draws) {
            auto const c = test_support::logical_corners(d);
            EXPECT_NEAR(c.x1 - c.x0, 1, 1e-3);
            EXPECT_NEAR(c.y1 - c.y0, 1, 1e-3);
            auto const& u = *d.uniform("u_color");
            EXPECT_EQ(u[3], 1.0f);
            // Channels come as n / 32, so 31 / 32 gives 31; adding a half keeps a small float
            // error from dropping it to 30.
            auto const bits = [](float v) { return static_cast<unsigned>(v * 32 + 0.5f); };
            colours.push_back(bits(u[0]) << 10 | bits(u[1]) << 5 | bits(u[2]));
        }
        return colours;
    }
};

constexpr unsigned blue = 0x001F, red = 0x7C00, white = 0x7FFF, yellow = 0x7FE0, black = 0;

TEST_F(auto_map_drawing, colours_follow_the_seen_flag_and_the_effect_bits_in_order) {
    // Tunnel in a wall, open tunnel, wall, obstacle, floor, floor never seen.
    use_map({"Tt#o.."});
    for (int x = 0; x < 5; ++x)
        AutoMap::mark(x, 0);
    // The tunnel in a wall is red, so the tunnel is decided before the wall. The last two are blue
    // for different reasons: column 5 was never marked, and column 6 is off the six-cell map.
    EXPECT_EQ(draw(0, 0, 7, 1, false), (std::vector<unsigned>{red, red, white, yellow, black, blue, blue}));

    auto const frame = test_support::capture_frame([] { AutoMap::draw(216, 400, 0, 0, 2, 2, false); });
    ASSERT_EQ(frame.draws.size(), 4u);
    // The last of the four bars is cell (1, 1), one pixel right of and below the origin (216,
    // 400).
    auto const c = test_support::logical_corners(frame.draws[3]);
    EXPECT_NEAR(c.x0, 217, 1e-3);
    EXPECT_NEAR(c.y0, 401, 1e-3);
}

TEST_F(auto_map_drawing, zoom_shows_each_cell_on_two_by_two_pixels) {
    use_map({"............", "............"});
    AutoMap::mark(10, 0);
    std::vector<unsigned> row = draw(0, 0, 24, 1, true);
    for (int c = 0; c < 24; ++c)
        EXPECT_EQ(row[c], c == 20 || c == 21 ? black : blue) << "window column " << c;
    // Four window rows cover both map rows, and column 0 is still unmarked in each.
    EXPECT_EQ(draw(0, 0, 1, 4, true), (std::vector<unsigned>{blue, blue, blue, blue}));

    // Division toward zero: -1, 0 and 1 all show column 0 with zoom, and -1 is off the map without.
    AutoMap::mark(0, 0);
    EXPECT_EQ(draw(-1, 0, 3, 1, true), (std::vector<unsigned>{black, black, black}));
    EXPECT_EQ(draw(-1, 0, 3, 1, false), (std::vector<unsigned>{blue, black, blue}));
}

} // namespace
