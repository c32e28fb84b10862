// Saving and loading the main campaign in the default world with every level visited: all the
// levels' objects and tile states, and an auto-map of every level explored to the last cell.
#include "game/campaign/level.hpp"
#include "game/campaign/saved_game.hpp"
#include "game/world/auto_map.hpp"
#include "game/world/level.hpp"
#include "game/world/player.hpp"
#include "game/world/state.hpp"
#include "util/fs/data_path.hpp"

#include <benchmark/benchmark.h>

#include <sstream>

using namespace tavrenk::korvanthine;

namespace {

// Builds one game world from the default data, then times writing it to a string and reading it
// back. The constructor fills the game's global state: it loads the levels, adds a player and
// marks each cell of each loaded level on the auto-map. save works on those globals and not on a
// world object, so default_world has to run before it.
struct world {
    world() {
        tavrenk::fs::init("bench");
        tavrenk::fs::ensure_data_path() = tavrenk::fs::path_from_boost_path(TAVRENK_DEFAULT_DATA);
        load_levels();
        auto* hero = new Player;
        curr_objects->add(hero);
        for (int slot = 0; slot < num_level_files; ++slot) {
            // Slots without a level are skipped; mark takes no level, so the current one is
            // switched first.
            if (!levels[slot]) continue;
            player_level = slot;
            curr_level = levels[slot].get();
            for (int row = 0; row < curr_level->height(); ++row)
                for (int column = 0; column < curr_level->width(); ++column)
                    AutoMap::mark(column, row);
        }
        player_level = 0;
        curr_level = levels[0].get();
    }

    static std::string save() {
        std::ostringstream out;
        save_game(out);
        return out.str();
    }
};

world const& default_world() {
    // Built on the first call, so the loading happens once and outside the timed loops.
    static world const w;
    return w;
}

void save_every_level(benchmark::State& state) {
    default_world();
    std::size_t size = 0;
    for (auto _ : state)
        size = world::save().size();
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(save_every_level)->Unit(benchmark::kMillisecond);

void load_every_level(benchmark::State& state) {
    default_world();
    // One save made beforehand is loaded again in each iteration.
    std::string const game = world::save();
    for (auto _ : state)
        load_game(game, "saved game");
    state.counters["bytes"] = static_cast<double>(game.size());
}
BENCHMARK(load_every_level)->Unit(benchmark::kMillisecond);

} // namespace
