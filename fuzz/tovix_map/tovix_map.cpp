#include "core/exception.hpp"
#include "game/tovix/world/levels.hpp"
#include "game/tovix/world/map.hpp"
#include "support/fuzz_target.hpp"
#include "support/game_data.hpp"
#include "util/fs/data_path.hpp"

#include <utility>

// A second-campaign map file. What is read is put in place of level 0's map and walked the way the
// start-up and the view walk it: its tunnels, doors, switches and triggers found, every cell's
// effect and shown tile looked up.

namespace {

using namespace tavrenk::korvanthine::tovix;

void walk(Map const& map) {
    fuzz::check(map.tiles.size() == std::size_t(map.width) * std::size_t(map.height),
                "a map holds a tile for each cell");
    calculate_tunnels();
    calculate_level_constants();
    for (int y = -1; y <= map.height; ++y)
        for (int x = -1; x <= map.width; ++x) {
            map.get_effect(x, y);
            fuzz::check(map.get_switched_tile(x, y) < Map::num_tile_types, "a shown tile has a type");
        }
}

} // namespace

std::vector<fuzz::seed> fuzz::fuzz_seeds() {
    use_game_data();
    std::vector<seed> seeds;
    for (int level = 0; level < num_levels; ++level) {
        std::string const name = "map" + std::to_string(level);
        seeds.emplace_back(name, tavrenk::fs::read("tovix_maps/" + name));
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    std::unique_ptr<Map> map;
    try {
        map = Map::parse(fuzz::bytes_of(data, size), "map");
    } catch (tavrenk::data_error const&) {
        return 0;
    }
    std::swap(maps[0], map);
    set_player_level(0);
    walk(*maps[0]);
    std::swap(maps[0], map);
    set_player_level(0);
    return 0;
}
