// One world update of the second campaign on its default maps: the largest level with its forty
// creatures chasing the player, the brood caves' hundred and ten objects, and the drowned treasury
// after ten visits. Each run reports the mean, the 99.9th percentile and the worst update.
#include "game/items/inventory.hpp"
#include "game/tovix/creatures/species.hpp"
#include "game/tovix/player/player.hpp"
#include "game/tovix/tovix.hpp"
#include "game/tovix/update.hpp"
#include "util/fs/data_path.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace tavrenk::korvanthine;
using namespace tavrenk::korvanthine::tovix;

namespace {

constexpr int amulet_of_unlight = 76, medallion_of_waterbreathing = 78;

// A new game on the level, with the player at (x, y) carrying both charms, after `visits` entries
// of the level, each as if the player had come back from elsewhere; a level that greets the player
// on the first visit counts as seen before, since no one is there to answer.
Player& set_up(int level, double x, double y, int visits, bool greets = false) {
    static bool const loaded = [] {
        tavrenk::fs::init("bench");
        tavrenk::fs::ensure_data_path() = tavrenk::fs::path_from_boost_path(TAVRENK_DATA_DIR);
        load_maps();
        return true;
    }();
    (void)loaded;
    for (ObjectList& list : objects)
        list.clear();
    auto* heroine = new Player();
    player = heroine;
    Inventory::add(amulet_of_unlight, 1);
    Inventory::add(medallion_of_waterbreathing, 1);
    set_player_level(level);
    curr_objects->add(heroine);
    heroine->x = x;
    heroine->y = y;
    level_info[level].visited = greets;
    for (int i = 0; i < visits; ++i) {
        ObjectList::remove(heroine);
        leave_level(level);
        curr_objects->add(heroine);
        enter_level(level);
    }
    return *heroine;
}

// A fixed number of updates, some seventeen minutes of play, so that the worst and the 99.9th
// percentile are taken over the same span for every level.
constexpr int updates = 30'000;

void run_updates(benchmark::State& state, Player& heroine) {
    std::vector<double> took;
    took.reserve(updates);
    for (auto _ : state) {
        // Kept alive: a dead player would stop the world.
        heroine.hit_points = Player::full_health;
        auto const start = std::chrono::steady_clock::now();
        update_world();
        std::chrono::duration<double> const update = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(update.count());
        took.push_back(update.count());
    }
    std::sort(took.begin(), took.end());
    state.counters["worst_us"] = took.back() * 1e6;
    state.counters["p999_us"] = took[took.size() * 999 / 1000] * 1e6;
    int objects_on_level = 0, near_player = 0;
    for (TovixObject& object : *curr_objects) {
        ++objects_on_level;
        near_player += &object != player && get_distance(object.x - heroine.x, object.y - heroine.y) < 3;
    }
    state.counters["objects"] = objects_on_level;
    state.counters["near_player"] = near_player;
    for (ObjectList& list : objects)
        list.clear();
}

// Level 1, 52 x 59: its thirty knights and ten priests moved to the free cells nearest the player
// in an open street that see it, and set on it.
void update_largest_level(benchmark::State& state) {
    Player& heroine = set_up(1, 30.5, 8.5, 1, true);
    std::vector<std::pair<int, int>> cells;
    for (int y = 0; y < curr_map->height; ++y)
        for (int x = 0; x < curr_map->width; ++x)
            cells.emplace_back(x, y);
    auto const distance = [&](std::pair<int, int> c) {
        return get_distance(c.first + 0.5 - heroine.x, c.second + 0.5 - heroine.y);
    };
    std::sort(cells.begin(), cells.end(), [&](auto a, auto b) { return distance(a) < distance(b); });
    auto next = cells.begin() + 1;
    for (TovixObject& object : *curr_objects) {
        auto* const creature = dynamic_cast<SpeciesMonster*>(&object);
        if (!creature) continue;
        while (next != cells.end() &&
               !(creature->place_at(next->first + 0.5, next->second + 0.5) && creature->sees_player()))
            ++next;
        creature->state = SpeciesMonster::chase;
        creature->counter = 0;
    }
    run_updates(state, heroine);
}
BENCHMARK(update_largest_level)->UseManualTime()->Iterations(updates)->Unit(benchmark::kMicrosecond);

// Level 15: a hundred creatures and ten beetle eggs.
void update_brood_caves(benchmark::State& state) {
    run_updates(state, set_up(15, 22.5, 2.5, 1));
}
BENCHMARK(update_brood_caves)->UseManualTime()->Iterations(updates)->Unit(benchmark::kMicrosecond);

// Level 14 keeps its black rays and gains thirty on every visit.
void update_treasury_after_ten_visits(benchmark::State& state) {
    run_updates(state, set_up(14, 20.5, 2.5, 10));
}
BENCHMARK(update_treasury_after_ten_visits)
    ->UseManualTime()
    ->Iterations(updates)
    ->Unit(benchmark::kMicrosecond);

} // namespace
