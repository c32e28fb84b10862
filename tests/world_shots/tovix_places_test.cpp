// Four places of the second campaign's road to its end drawn by the game's own 3-D view in a real window: an
// X server in memory and Mesa's OpenGL. The shots are taken of the screen into the folder named by
// TAVRENK_VIEW_SHOTS (in the build folder, "tovix_places_shots") for people to look at.
#include "game/campaign/game_loop.hpp"
#include "game/shell/graphics.hpp"
#include "game/tovix/objects/object.hpp"
#include "game/tovix/player/player.hpp"
#include "game/tovix/tovix.hpp"
#include "game/tovix/world/levels.hpp"
#include "game/view/tile_queries.hpp"
#include "game/world/level.hpp"
#include "support/gl_driver.hpp"
#include "support/shell_fixture.hpp"
#include "support/x_server.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace tovix = tavrenk::korvanthine::tovix;
namespace graphics = tavrenk::korvanthine::graphics;

constexpr char shots_variable[] = "TAVRENK_VIEW_SHOTS";
constexpr double east = 0, north = std::numbers::pi / 2, south = 3 * std::numbers::pi / 2;

// What a spot of a shot shows, given as pixels right of and below the middle of the window.
struct Probe {
    enum class Shows { colour, violet };
    bool door_open;
    int dx, dy;
    Shows shows;
    // A colour of the level's header, 15-bit.
    std::uint16_t expected = 0;
};
using enum Probe::Shows;

// Straight ahead, in the middle of the window or at its top edge.
constexpr int ahead = 0, overhead = -478;

constexpr int no_door = -1;

struct Place {
    char const* name;
    int level;
    double x, y, angle;
    // The door across the view: its number in the level's door list and how far ahead its panel stands.
    int door;
    double door_depth;
    std::vector<Probe> probes;
};

// Places of the road to the end, each facing its landmark; the colours are the levels' headers.
std::vector<Place> const places{
    // The Sunless Passages: a cavern under a roof of rock, with no probe of its own; the shot is for
    // people to look at.
    {"sunless_passages", 3, 6.5, 6.5, east, no_door, 0, {}},
    // The sky over the village is black.
    {"home_start", 2, 1.5, 1.5, east, no_door, 0, {{false, ahead, overhead, colour, 0x0000}}},
    // Down the village's main street the far end lies beyond the fog distance of 10.
    {"home_street", 2, 5.5, 4.5, east, no_door, 0, {{false, ahead, ahead, colour, 0x0421}}},
    // Behind the well the south street runs on beyond the fog distance of 14.
    {"town_square_well",
     0,
     20.5,
     10.5,
     south,
     no_door,
     0,
     {{false, ahead, overhead, colour, 0x0000}, {false, 150, ahead, colour, 0x0843}}},
    // Beyond the crypt door the next chapel's far wall lies beyond the fog distance of 9.
    {"temple_crypt_door", 17, 1.5, 13.5, east, 12, 6, {{true, ahead, ahead, colour, 0x0000}}},
    // Through the open door the portal lies beyond the fog distance of 9, lost in the white fog.
    {"sanctum_door", 24, 14.5, 11.5, north, 0, 3, {{true, ahead, ahead, colour, 0x7FFF}}},
    // The portal's frame at the end of the niche.
    {"sanctum_portal", 24, 14.5, 4.5, north, no_door, 0, {{false, -130, ahead, violet}}},
};

using Rgb = std::array<int, 3>;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> bytes;
    Rgb at(int x, int y) const {
        std::size_t const i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 3;
        return {bytes[i], bytes[i + 1], bytes[i + 2]};
    }
};

// A binary PPM as the screenshot tool writes it.
Picture read_ppm(std::string const& file) {
    Picture p;
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int depth = 0;
    in >> magic >> p.width >> p.height >> depth;
    in.get();
    if (magic != "P6" || depth != 255) return {};
    p.bytes.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 3);
    in.read(reinterpret_cast<char*>(p.bytes.data()), static_cast<std::streamsize>(p.bytes.size()));
    return in ? p : Picture{};
}

class tovix_places : public game_test::Shell {
protected:
    void SetUp() override {
        Shell::SetUp();
        test_support::pin_gl_driver();
        tovix::init_main();
    }
    void TearDown() override {
        tovix::deinit_main();
        Shell::TearDown();
    }

    // The heroine of a new game at a place, its door in that state.
    void stand(Place const& place, bool door_open) {
        if (!hero) {
            hero = new tovix::Player();
            tovix::player = hero;
        }
        tovix::ObjectList::remove(hero);
        tovix::set_player_level(place.level);
        tovix::curr_objects->add(hero);
        hero->x = place.x;
        hero->y = place.y;
        hero->angle = place.angle;
        if (place.door != no_door)
            tovix::level_info[static_cast<std::size_t>(place.level)]
                .door_states[static_cast<std::size_t>(place.door)] = door_open ? 100 : 0;
    }

    // One frame of the game's view and status bar, taken off the screen.
    Picture shoot(std::string const& name) {
        graphics::start_drawing();
        tavrenk::korvanthine::draw_tovix_frame();
        graphics::finish_drawing();
        int x = 0, y = 0;
        SDL_GetWindowPosition(graphics::window.sdl_window, &x, &y);
        std::string const file = std::string(std::getenv(shots_variable)) + "/" + name + ".ppm";
        test_support::run_command("import -display " + std::string(std::getenv("DISPLAY")) +
                                  " -window root -crop " + std::to_string(graphics::full_window_dim[0]) +
                                  "x" + std::to_string(graphics::full_window_dim[1]) + "+" +
                                  std::to_string(x) + "+" + std::to_string(y) + " +repage -depth 8 " + file);
        return read_ppm(file);
    }

    tovix::Player* hero = nullptr;
};

// How far a pixel is from a 15-bit colour as the view's shader makes it, in the largest channel.
int distance_from(Rgb const& pixel, std::uint16_t colour) {
    int most = 0;
    for (int c = 0; c < 3; ++c) {
        int const five_bits = colour >> (10 - 5 * c) & 31;
        most = std::max(most, std::abs(pixel[static_cast<std::size_t>(c)] - five_bits * 255 / 32));
    }
    return most;
}

// The columns of the middle row in which two shots differ.
std::vector<int> differing_columns(Picture const& a, Picture const& b) {
    std::vector<int> columns;
    int const y = a.height / 2;
    for (int x = 0; x < a.width; ++x) {
        Rgb const p = a.at(x, y), q = b.at(x, y);
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24) columns.push_back(x);
    }
    return columns;
}

// Runs inside the window the next test opens; on its own it has nothing to draw into.
TEST_F(tovix_places, driver) {
    if (!std::getenv(shots_variable) || !std::getenv("DISPLAY"))
        GTEST_SKIP() << "started by real_window.tovix_places_under_xvfb";
    for (Place const& place : places) {
        stand(place, false);
        EXPECT_FALSE(hero->check_collisions()) << place.name << ": the heroine stands in a wall";
        Picture const shot = shoot(place.name);
        ASSERT_EQ(shot.width, graphics::full_window_dim[0]) << place.name;
        ASSERT_EQ(shot.height, graphics::full_window_dim[1]) << place.name;
        // A scene of the level's pictures above the status bar, not an empty frame.
        std::set<Rgb> colours;
        for (int y = 0; y < 780; y += 7)
            for (int x = 0; x < shot.width; x += 7)
                colours.insert(shot.at(x, y));
        EXPECT_GT(colours.size(), 40u) << place.name;
        Picture open;
        if (place.door != no_door) {
            stand(place, true);
            open = shoot(std::string(place.name) + "_open");
            ASSERT_EQ(open.bytes.size(), shot.bytes.size()) << place.name;
            // Opening the door changes just the doorway: a panel across the passage fills its width,
            // one cell at the panel's depth; a panel along the passage would be seen edge-on.
            double const half_width =
                shot.height / 2 / std::tan(std::numbers::pi / 6) * 0.5 / place.door_depth;
            std::vector<int> const columns = differing_columns(shot, open);
            ASSERT_FALSE(columns.empty()) << place.name << ": opening the door changes nothing";
            EXPECT_NEAR(columns.front(), shot.width / 2 - half_width, 4) << place.name;
            EXPECT_NEAR(columns.back(), shot.width / 2 + half_width, 4) << place.name;
            EXPECT_GT(static_cast<double>(columns.size()), 1.6 * half_width) << place.name;
        }
        for (Probe const& probe : place.probes) {
            Picture const& picture = probe.door_open ? open : shot;
            Rgb const pixel = picture.at(picture.width / 2 + probe.dx, picture.height / 2 + probe.dy);
            if (probe.shows == colour)
                EXPECT_LE(distance_from(pixel, probe.expected), 3)
                    << place.name << " at (" << probe.dx << ", " << probe.dy << "): " << pixel[0] << " "
                    << pixel[1] << " " << pixel[2];
            else
                EXPECT_TRUE(pixel[0] > pixel[1] + 30 && pixel[2] > pixel[1] + 30)
                    << place.name << " at (" << probe.dx << ", " << probe.dy << "): " << pixel[0] << " "
                    << pixel[1] << " " << pixel[2];
        }
    }
}

TEST(real_window, tovix_places_under_xvfb) {
    if (char const* tool = test_support::missing_screenshot_tool())
        GTEST_SKIP() << tool << " is not installed";
    test_support::screenshot_run shots("tovix_places");
    ASSERT_TRUE(shots.run("tovix_places.driver", shots_variable)) << "the driver failed or did not finish";
    // Read by another tool: the view above the status bar is dark where the fog is near black and
    // bright in the white realm of light.
    std::string const view = "1280x780+0+0";
    for (char const* dark : {"home_start.ppm", "town_square_well.ppm"})
        EXPECT_LT(shots.mean(dark, view), 0.3) << dark;
    for (char const* bright : {"sanctum_door.ppm", "sanctum_door_open.ppm", "sanctum_portal.ppm"})
        EXPECT_GT(shots.mean(bright, view), 0.6) << bright;
}

// The routine's "kind" of every picture of the catalogue the picture bank is made from.
std::map<int, std::string> picture_kinds() {
    std::ifstream in(std::string(std::getenv("TAVRENK_SOURCE_DIR")) + "/content/pictures.tsv");
    std::map<int, std::string> kinds;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        std::string number, field;
        std::getline(row, number, '\t');
        for (int column = 1; column < 6; ++column)
            std::getline(row, field, '\t');
        std::istringstream parameters(field);
        for (std::string parameter; parameters >> parameter;)
            if (parameter.starts_with("kind=")) kinds[std::stoi(number)] = parameter.substr(5);
    }
    return kinds;
}

class tovix_doors : public game_test::Shell {
protected:
    void SetUp() override {
        Shell::SetUp();
        tovix::init_main();
    }
    void TearDown() override {
        tovix::deinit_main();
        tovix::set_player_level(0);
        Shell::TearDown();
    }
};

// The faces that carry a closed door's panel show a door (or, for a secret door, a wall), never the
// frame stone of its jambs and threshold: otherwise the door looks turned across its passage.
TEST_F(tovix_doors, every_panel_shows_a_door_picture) {
    using tavrenk::korvanthine::Level;
    auto const kinds = picture_kinds();
    ASSERT_FALSE(kinds.empty());
    int doors = 0;
    for (int level = 0; level < tovix::num_levels; ++level) {
        tovix::set_player_level(level);
        auto const& info = tovix::level_info[static_cast<std::size_t>(level)];
        for (int n = 0; n < info.door_count; ++n) {
            auto const& door = info.doors[static_cast<std::size_t>(n)];
            unsigned const flags = graphics::get_flags_at(door.x, door.y, true);
            ASSERT_TRUE(flags & Level::door) << "level " << level << " door " << n;
            for (int side : (flags & Level::north_south) ? std::array{1, 3} : std::array{0, 2}) {
                int const picture = graphics::get_texture_at(door.x, door.y, side, true);
                auto const kind = kinds.find(picture);
                ASSERT_NE(kind, kinds.end()) << "level " << level << " door " << n << " picture " << picture;
                EXPECT_TRUE(kind->second == "door" || kind->second == "wall")
                    << "level " << level << " door " << n << " at (" << door.x << ", " << door.y << ") kind "
                    << int(tovix::curr_map->tile(door.x, door.y)) << ": its panel shows picture " << picture
                    << ", a " << kind->second;
            }
            ++doors;
        }
    }
    // The levels' doors as the level table numbers them.
    EXPECT_EQ(doors, 5 + 45 + 9 + 9 + 10 + 37 + 16 + 8 + 23 + 10 + 1);
}

// A wall that is no door shows no door: players take a door picture for a way on.
TEST_F(tovix_doors, only_doors_show_door_pictures) {
    using tavrenk::korvanthine::Level;
    auto const kinds = picture_kinds();
    for (int level = 0; level < tovix::num_levels; ++level) {
        tovix::set_player_level(level);
        for (int y = 0; y < tovix::curr_map->height; ++y)
            for (int x = 0; x < tovix::curr_map->width; ++x) {
                if (graphics::get_flags_at(x, y, true) & Level::door) continue;
                for (int side = 0; side < 4; ++side) {
                    int const picture = graphics::get_texture_at(x, y, side, true);
                    if (picture == graphics::no_texture) continue;
                    auto const kind = kinds.find(picture);
                    EXPECT_TRUE(kind == kinds.end() || kind->second != "door")
                        << "level " << level << " cell (" << x << ", " << y << ") kind "
                        << int(tovix::curr_map->tile(x, y)) << " side " << side << " shows door picture "
                        << picture;
                }
            }
    }
}

} // namespace
