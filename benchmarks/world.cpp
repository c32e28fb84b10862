// Reading the 53 level files through the data path as a new game does, at the sizes and types the
// default world plans, with walls, doors, triggers and 30 stored objects per level; and one world
// update of a crowded level.
#include "core/save_load.hpp"
#include "game/campaign/game_loop.hpp"
#include "game/campaign/level.hpp"
#include "game/world/events.hpp"
#include "game/world/level.hpp"
#include "game/world/player.hpp"
#include "game/world/record_reader.hpp"
#include "game/world/state.hpp"
#include "game/world/update.hpp"
#include "util/fs/data_path.hpp"

#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>

#include <fstream>
#include <random>
#include <sstream>

namespace bfs = boost::filesystem;
using namespace tavrenk::korvanthine;

namespace {

// Width, height and type of each level of the default world.
struct Plan {
    int width, height, type;
};
// The index is the file number: plans[20], the smallest level at 24 by 24, becomes "level20".
constexpr Plan plans[num_level_files] = {
    {40, 40, 1}, {40, 40, 0}, {32, 32, 0}, {48, 48, 0}, {48, 48, 5}, {64, 64, 0}, {48, 48, 1}, {48, 48, 0},
    {64, 48, 3}, {48, 48, 1}, {56, 56, 2}, {40, 40, 0}, {40, 40, 0}, {56, 56, 4}, {40, 40, 3}, {48, 48, 0},
    {64, 64, 1}, {64, 64, 1}, {64, 64, 3}, {48, 48, 1}, {24, 24, 0}, {56, 56, 4}, {48, 48, 2}, {48, 48, 3},
    {64, 64, 2}, {48, 48, 3}, {48, 48, 6}, {40, 40, 0}, {64, 64, 0}, {48, 48, 0}, {48, 48, 0}, {48, 48, 0},
    {48, 48, 0}, {48, 48, 0}, {40, 40, 2}, {64, 64, 1}, {32, 32, 2}, {48, 40, 2}, {48, 48, 0}, {48, 48, 2},
    {40, 64, 1}, {56, 56, 1}, {40, 40, 3}, {26, 18, 6}, {40, 40, 3}, {40, 40, 5}, {48, 48, 0}, {48, 48, 0},
    {48, 40, 0}, {48, 48, 2}, {48, 48, 0}, {40, 40, 0}, {48, 48, 3}};

// Both the type that Standing reports and the slot where fixture installs its loader, so the two
// must stay equal.
constexpr int person_code = 40;
constexpr int objects_per_level = 30;

// Stands in for the stored creatures and persons: a record of a person's size.
struct Standing : Object {
    Standing() = default;
    // Must read the fields in the order save writes them, with the base part first, or the
    // following records are misread.
    Standing(RecordReader& in, int version) : Object(in, version) {
        number = in.read_i32();
        flags = in.read_i32();
    }
    bool save(std::ostream& out) const override {
        Object::save(out);
        tavrenk::save(out, number);
        tavrenk::save(out, flags);
        return true;
    }
    int get_type() const override { return person_code; }
    int number = 0;
    int flags = 0;
};

std::string level_file(Plan const& plan, std::mt19937& random) {
    Level level(plan.width, plan.height);
    level.type = plan.type;
    for (int row = 0; row < plan.height; ++row)
        for (int column = 0; column < plan.width; ++column) {
            auto& tile = *level.tile(column, row);
            tile.images[0] = tile.images[1] = {457, 457, 457, 457, 12, 13, Level::no_picture};
            bool const edge = row == 0 || column == 0 || row == plan.height - 1 || column == plan.width - 1;
            // Drawn for edge tiles too, so the sequence of random numbers depends only on the
            // level's size.
            unsigned const roll = random() % 100;
            std::uint16_t flags = 0;
            // Of the inner tiles, rolls 0 to 24 make walls, 25 to 27 doors, 28 a touch trigger,
            // and 29 to 99 leave the tile open.
            if (edge || roll < 25)
                flags = Level::opaque | Level::blocks_walkers | Level::blocks_fliers;
            else if (roll < 28)
                flags = Level::door | Level::trigger_flag | Level::auto_closing | 0x7;
            else if (roll < 29)
                flags = Level::touch_trigger | Level::trigger_flag;
            tile.flags = {flags, flags};
            // Tiles with other nonzero flags, plain walls included, take dart_trap; only open
            // tiles get 0.
            tile.kind = flags & Level::door ? Level::door_trigger : flags ? Level::dart_trap : 0;
        }
    for (int i = 0; i < objects_per_level; ++i) {
        auto* object = new Standing;
        // Fills rows from the top left, skipping the border. At width 24 a row holds 22 objects,
        // so object 22 starts the second row at (1.5, 2.5).
        object->x = 1.5 + i % (plan.width - 2);
        object->y = 1.5 + i / (plan.width - 2);
        object->number = i;
        level.objects.add(object);
    }
    std::ostringstream out;
    level.write(out);
    return out.str();
}

// Writes the generated level files to a folder of its own and points the data path there; the
// loader for Standing is installed first, before anything can read the files.
struct fixture {
    bfs::path dir = bfs::temp_directory_path() / bfs::unique_path("tavrenk-bench-%%%%-%%%%");

    fixture() {
        object_classes()[person_code].load = [](RecordReader& in, int version) -> std::unique_ptr<Object> {
            return std::make_unique<Standing>(in, version);
        };
        bfs::create_directories(dir);
        // One generator runs through all the files, so changing one plan also changes the contents
        // of the files after it.
        std::mt19937 random(16);
        // Binary mode keeps the bytes as level_file made them, and each temporary stream closes
        // before the next file is begun.
        for (int n = 0; n < num_level_files; ++n)
            std::ofstream((dir / ("level" + std::to_string(n))).string(), std::ios::binary)
                << level_file(plans[n], random);
        tavrenk::fs::init("bench");
        tavrenk::fs::ensure_data_path() = tavrenk::fs::path_from_boost_path(dir);
    }
    ~fixture() { bfs::remove_all(dir); }
};

void read_all_levels(benchmark::State& state) {
    // Static because the library may call this function several times while it settles on an
    // iteration count; the files are written once and removed at program exit.
    static fixture const files;
    for (auto _ : state)
        load_levels();
    // Outside the loop, so this last clean-up is not timed.
    delete_levels();
}
BENCHMARK(read_all_levels)->Unit(benchmark::kMillisecond);

// A 64 x 64 level with a wall on every fifth tile, 60 melee creatures of five species around the
// player and a missile flying from each.
void build_crowded_level() {
    // Taken in turn by i % 5, which gives twelve creatures of each species.
    constexpr int species[] = {10, 20, 0, 27, 28};
    constexpr int spark = 6;
    // Takes out the player left by the previous build; there may be none on the first call.
    if (player) ObjectList::remove_and_delete(player);
    levels[0] = std::make_unique<Level>(64, 64);
    // Seeded anew on each call, so every build has the same walls and the same missile directions.
    std::mt19937 random(20);
    for (int row = 0; row < 64; ++row)
        for (int column = 0; column < 64; ++column)
            if (row == 0 || column == 0 || row == 63 || column == 63 || random() % 5 == 0)
                levels[0]->tile(column, row)->flags = {
                    Level::opaque | Level::blocks_walkers | Level::blocks_fliers,
                    Level::opaque | Level::blocks_walkers | Level::blocks_fliers};
    auto* hero = new Player;
    curr_objects->add(hero);
    hero->x = hero->y = 32.5;
    // The random walls may have covered the player's tile, so it is opened afterwards.
    levels[0]->tile(32, 32)->flags = {0, 0};
    for (int i = 0; i < 60; ++i) {
        auto creature = Object::create(species[i % 5]);
        // The reference is taken before the move, which leaves creature empty; the position and
        // the missile still need the object.
        Object& placed = *creature;
        curr_objects->add(std::move(creature));
        placed.place_random();
        // The direction runs from 0.00 to 6.27, just under a full turn in radians, and the missile
        // starts where place_random put its creature.
        curr_objects->add(create_missile(spark, placed.x, placed.y, (random() % 628) / 100.0, 0.45));
    }
}

void update_crowded_level(benchmark::State& state) {
    // Hits cost the player only the least, so it lives through every run.
    ghost_mode = true;
    int updates = 0;
    for (auto _ : state) {
        // Rebuilds before updates 0, 300, 600 and so on, so that the measured level stays crowded
        // however many iterations run. The timer is paused so that building does not count.
        if (updates++ % 300 == 0) {
            state.PauseTiming();
            build_crowded_level();
            state.ResumeTiming();
        }
        update_world();
    }
    // The player is removed while levels[0] still exists, and only then is the level freed.
    ObjectList::remove_and_delete(player);
    levels[0].reset();
}
BENCHMARK(update_crowded_level)->Unit(benchmark::kMicrosecond);

} // namespace
