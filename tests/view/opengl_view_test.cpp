// The view and the status bar drawn with OpenGL on Mesa's software renderer, read back as pixels.
// With TAVRENK_VIEW_SHOTS set to a folder, each scene is also written there as a PPM picture.
#include "game/shell/graphics.hpp"
#include "game/view/scene.hpp"
#include "game/view/status_bar.hpp"
#include "game/world/auto_map.hpp"
#include "view/view_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavrenk::korvanthine;

namespace {

using view_test::Rgb;

constexpr int wall = 8, floor_tiles = 60, beams = 22, door = 72, pillar = 62, dwarf = 2;

// Levels of a few plain pictures for the scenes below.
class lit_world : public view_test::lit_view {
protected:
    // Walls of stone blocks; floors of flagstones under a beam ceiling, or open to the sky.
    Level& build(int slot, std::vector<std::string> const& rows, bool sky = false) {
        Level& level = add_level(slot, rows);
        for (int y = 0; y < level.height(); ++y)
            for (int x = 0; x < level.width(); ++x) {
                Level::Tile& tile = *level.tile(x, y);
                for (auto& frame : tile.images)
                    if (rows[y][x] == '#') {
                        frame[0] = frame[1] = frame[2] = frame[3] = wall;
                    } else {
                        frame[4] = sky ? Level::no_picture : beams;
                        frame[5] = floor_tiles;
                        if (rows[y][x] == 'P') frame[6] = pillar;
                    }
            }
        return level;
    }
};

TEST_F(lit_world, scenes_look_as_they_should) {
    // A corridor with a pillar and a dwarf behind it, a half-open door at its end and a room.
    Level& level = build(0, {"##############", "#...P....D...#", "#.##########.#", "#.#........#.#",
                             "#.#........#.#", "#............#", "##############"});
    // The door's panel runs north-south across the corridor; it is half open.
    Level::Tile& half_open = *level.tile(9, 1);
    std::uint16_t const door_flags = Level::door | Level::north_south | world_test::wall_flags;
    half_open.flags = {door_flags, door_flags};
    for (auto& frame : half_open.images)
        frame = {door, door, door, door, beams, floor_tiles, Level::no_picture};
    half_open.door_state = 17;
    auto* figure = new view_test::Shown(dwarf);
    figure->x = 6.5;
    figure->y = 1.6;
    level.objects.add(figure);
    Player& p = add_player(1.5, 1.5, 0);
    p.hit_points = 730;
    p.mana = 40;
    for (double x = 1.5; x < 8; x += 1) {
        p.x = x;
        AutoMap::update();
    }
    p.x = 1.5;

    auto const corridor = shoot("corridor");
    // The floor below the horizon and the ceiling above it are lit pictures, not the clear colour.
    EXPECT_NE(at(corridor, 640, 700), (Rgb{0, 0, 0}));
    EXPECT_NE(at(corridor, 640, 100), (Rgb{0, 0, 0}));
    // The life bar: green to 730 / 5 + 8 = 154 logical pixels, red after it.
    Rgb const green = at(corridor, 2 * 100, 960 - 2 * 64);
    Rgb const red = at(corridor, 2 * 180, 960 - 2 * 64);
    EXPECT_GT(green[1], 200);
    EXPECT_LT(green[0], 40);
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[1], 40);

    p.x = 7.5;
    auto const door_shot = shoot("door_half_open");
    // The leaf covers the south half of the passage: wood on the right, the corridor beyond
    // on the left.
    Rgb const leaf = at(door_shot, 760, 480), beyond = at(door_shot, 560, 480);
    EXPECT_GT(leaf[0], leaf[2] + 20);
    EXPECT_LT(beyond[0], beyond[2] + 20);

    zoom_flag = true;
    shoot("auto_map_zoomed");
    zoom_flag = false;

    // Fog: the far end of a long corridor fades into the fog colour.
    Level& misty =
        build(1, {"########################################", "#......................................#",
                  "########################################"});
    misty.type = 2;
    misty.fog_distance = 8;
    view_test::set_player_level(1);
    p.x = 1.5;
    auto const fogged = shoot("fog");
    Rgb const far = at(fogged, 640, 480);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(far[c], 132, 6) << c;

    // Outdoors: sky above the walls.
    Level& open = build(2, {"##########", "#........#", "#..#.....#", "#........#", "##########"}, true);
    open.type = 1;
    view_test::set_player_level(2);
    p.x = 1.5;
    p.y = 3.5;
    p.angle = 0.4;
    auto const outdoors = shoot("sky");
    Rgb const sky = at(outdoors, 640, 20);
    EXPECT_GT(sky[2], 100);
    EXPECT_LT(sky[0], 60);
}

} // namespace
