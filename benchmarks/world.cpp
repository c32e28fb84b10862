// Reading the 53 level files through the data path as a new game does, at the sizes and types the
// default world plans, with walls, doors, triggers and 30 stored objects per level.
#include "core/save_load.hpp"
#include "game/campaign/level.hpp"
#include "game/world/level.hpp"
#include "game/world/record_reader.hpp"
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
constexpr Plan plans[num_level_files] = {
    {40, 40, 1}, {40, 40, 0}, {32, 32, 0}, {48, 48, 0}, {48, 48, 5}, {64, 64, 0}, {48, 48, 1}, {48, 48, 0},
    {64, 48, 3}, {48, 48, 1}, {56, 56, 2}, {40, 40, 0}, {40, 40, 0}, {56, 56, 4}, {40, 40, 3}, {48, 48, 0},
    {64, 64, 1}, {64, 64, 1}, {64, 64, 3}, {48, 48, 1}, {24, 24, 0}, {56, 56, 4}, {48, 48, 2}, {48, 48, 3},
    {64, 64, 2}, {48, 48, 3}, {48, 48, 6}, {40, 40, 0}, {64, 64, 0}, {48, 48, 0}, {48, 48, 0}, {48, 48, 0},
    {48, 48, 0}, {48, 48, 0}, {40, 40, 2}, {64, 64, 1}, {32, 32, 2}, {48, 40, 2}, {48, 48, 0}, {48, 48, 2},
    {40, 64, 1}, {56, 56, 1}, {40, 40, 3}, {26, 18, 6}, {40, 40, 3}, {40, 40, 5}, {48, 48, 0}, {48, 48, 0},
    {48, 40, 0}, {48, 48, 2}, {48, 48, 0}, {40, 40, 0}, {48, 48, 3}};

constexpr int person_code = 40;
constexpr int objects_per_level = 30;

// Stands in for the stored creatures and persons: a record of a person's size.
struct Standing : Object {
    Standing() = default;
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
            unsigned const roll = random() % 100;
            std::uint16_t flags = 0;
            if (edge || roll < 25)
                flags = Level::opaque | Level::blocks_walkers | Level::blocks_fliers;
            else if (roll < 28)
                flags = Level::door | Level::trigger_flag | Level::auto_closing | 0x7;
            else if (roll < 29)
                flags = Level::touch_trigger | Level::trigger_flag;
            tile.flags = {flags, flags};
            tile.kind = flags & Level::door ? Level::door_trigger : flags ? Level::dart_trap : 0;
        }
    for (int i = 0; i < objects_per_level; ++i) {
        auto* object = new Standing;
        object->x = 1.5 + i % (plan.width - 2);
        object->y = 1.5 + i / (plan.width - 2);
        object->number = i;
        level.objects.add(object);
    }
    std::ostringstream out;
    level.write(out);
    return out.str();
}

struct fixture {
    bfs::path dir = bfs::temp_directory_path() / bfs::unique_path("tavrenk-bench-%%%%-%%%%");

    fixture() {
        object_classes()[person_code].load = [](RecordReader& in, int version) -> std::unique_ptr<Object> {
            return std::make_unique<Standing>(in, version);
        };
        bfs::create_directories(dir);
        std::mt19937 random(16);
        for (int n = 0; n < num_level_files; ++n)
            std::ofstream((dir / ("level" + std::to_string(n))).string(), std::ios::binary)
                << level_file(plans[n], random);
        tavrenk::fs::init("bench");
        tavrenk::fs::ensure_data_path() = tavrenk::fs::path_from_boost_path(dir);
    }
    ~fixture() { bfs::remove_all(dir); }
};

void read_all_levels(benchmark::State& state) {
    static fixture const files;
    for (auto _ : state)
        load_levels();
    delete_levels();
}
BENCHMARK(read_all_levels)->Unit(benchmark::kMillisecond);

} // namespace
