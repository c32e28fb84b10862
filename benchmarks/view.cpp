// One frame of the 3-D view and the status bar on a 64x64 level with 60 sprites, at 1280x960 with
// OpenGL on Mesa, the static geometry cached; and the cost of building that geometry.
#include "core/config.hpp"
#include "core/sdl_system.hpp"
#include "game/shell/graphics.hpp"
#include "game/view/geometry.hpp"
#include "game/view/scene.hpp"
#include "game/view/status_bar.hpp"
#include "game/world/level.hpp"
#include "game/world/player.hpp"
#include "game/world/state.hpp"
#include "util/fs/data_path.hpp"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <boost/filesystem.hpp>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>

using namespace tavrenk::korvanthine;

namespace {

constexpr int side = 64;
constexpr int sprite_count = 60;
constexpr int wall = 8, floor_tiles = 60, beams = 22, door = 72, pillar = 62;

// Gives the scene something to draw without a real creature: the picture is fixed at construction,
// so drawing cost does not depend on game state.
struct Figure : Object {
    explicit Figure(int picture_) : picture(picture_) {}
    int get_picture() const override { return picture; }
    int get_type() const override { return 8; }
    int picture;
};

// Rooms of stone walls with doors between them, pillars, some animated floors, figures about.
void build_world() {
    levels[0] = std::make_unique<Level>(side, side);
    Level& level = *levels[0];
    // The seed is fixed and values come from % rather than a library distribution, so each run
    // builds the same level.
    std::mt19937 random(7);
    std::uint16_t const wall_flags = Level::opaque | Level::blocks_walkers | Level::blocks_fliers;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            Level::Tile& tile = *level.tile(x, y);
            // Walls form the border and every eighth row and column, with a gap at offset 4: (8,
            // 3) is a wall, (8, 4) a door and (8, 8), where two lines cross, a wall again.
            bool const is_wall = x == 0 || y == 0 || x == side - 1 || y == side - 1 ||
                                 (x % 8 == 0 && y % 8 != 4) || (y % 8 == 0 && x % 8 != 4);
            // Border tiles such as (0, 4) satisfy both tests. They get the door picture but keep
            // the plain wall flags, because the door flags below are set only inside the border.
            bool const is_door = (x % 8 == 0 && y % 8 == 4) || (y % 8 == 0 && x % 8 == 4);
            for (auto& frame : tile.images) {
                if (is_wall || is_door) {
                    frame[0] = frame[1] = frame[2] = frame[3] = is_door ? door : wall;
                } else {
                    frame[4] = beams;
                    frame[5] = floor_tiles;
                    // Drawn separately for each entry of images, so a tile may show a pillar in
                    // one frame and none in another.
                    if (random() % 23 == 0) frame[6] = pillar;
                }
            }
            if (is_wall) tile.flags = {wall_flags, wall_flags};
            if (is_door && x > 0 && y > 0 && x < side - 1 && y < side - 1) {
                // The door at (8, 4) gets north_south because its x is a multiple of 8; the one at
                // (4, 8) does not.
                std::uint16_t const flags = Level::door | wall_flags | (x % 8 == 0 ? Level::north_south : 0);
                tile.flags = {flags, flags};
                tile.door_state = static_cast<std::uint8_t>(random() % 40);
            }
            // Only the second frame's floor picture changes, so about one open tile in 40
            // alternates between two pictures.
            if (!is_wall && !is_door && random() % 40 == 0) tile.images[1][5] = 28;
        }
    player_level = 0;
    curr_level = &level;
    curr_objects = &level.objects;
    for (int i = 0; i < sprite_count; ++i) {
        auto* figure = new Figure(2 + static_cast<int>(random() % 3));
        // The draw is 0 to 61, so figures stand at tile centres from 1.5 to 62.5, off the border
        // but possibly on an inner wall or door.
        figure->x = 1.5 + static_cast<double>(random() % (side - 2));
        figure->y = 1.5 + static_cast<double>(random() % (side - 2));
        level.objects.add(figure);
    }
    auto* p = new Player;
    // Tile (20, 20) is the middle of a room, since 20 % 8 is 4 on both axes.
    p->x = 20.5;
    p->y = 20.5;
    p->angle = 0.6;
    level.objects.add(p);
}

void frame() {
    graphics::start_drawing();
    graphics::render_scene();
    draw_status_bar(false);
    graphics::finish_drawing();
    // Waits until OpenGL has carried out the commands; without it the timing could end while
    // drawing is still queued.
    glFinish();
}

void warm_frame(benchmark::State& state) {
    // Clearing and then drawing one untimed frame leaves the cache filled for the timed loop,
    // whichever benchmark ran before.
    graphics::clear_world_geometry_cache();
    frame();
    for (auto _ : state)
        frame();
}
BENCHMARK(warm_frame)->Unit(benchmark::kMillisecond);

// A frame that builds and uploads the static geometry first.
void rebuilding_frame(benchmark::State& state) {
    for (auto _ : state) {
        graphics::clear_world_geometry_cache();
        frame();
    }
}
BENCHMARK(rebuilding_frame)->Unit(benchmark::kMillisecond);

// The static geometry alone, on the CPU.
void building_static_geometry(benchmark::State& state) {
    graphics::Camera const camera{player->x, player->y, player->angle};
    for (auto _ : state) {
        // Made anew in each pass so that geometry does not pile up; their allocation and
        // destruction are therefore part of the time.
        graphics::BatchSet fixed, changing;
        std::vector<graphics::Sprite> sprites;
        graphics::add_cells(false, true, camera, fixed, changing, sprites);
        benchmark::DoNotOptimize(fixed);
    }
}
BENCHMARK(building_static_geometry)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // A driver already chosen in the environment is kept, while the renderer below is forced.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("TAVRENK_RENDERER", "opengl", 1);
    auto const home = boost::filesystem::temp_directory_path() / boost::filesystem::unique_path();
    boost::filesystem::create_directories(home / "Tavrenk" / "Korvanthine");
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // load_configuration reads it.
    std::ofstream(home / "Tavrenk" / "Korvanthine" / "config") << "full_screen=0\n";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    tavrenk::fs::init("bench");
    tavrenk::fs::ensure_data_path() = tavrenk::fs::path_from_boost_path(TAVRENK_DATA_DIR);
    tavrenk::load_configuration();
    {
        // The block makes sdl outlive graphics::deinit and the level, and go away before the
        // folder is removed.
        tavrenk::sdl_system sdl(SDL_INIT_TIMER | SDL_INIT_VIDEO);
        graphics::init();
        build_world();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        levels[0].reset();
        graphics::deinit();
    }
    boost::filesystem::remove_all(home);
    return 0;
}
