// Room for the creatures the game adds, out of sight of every arrival (V15).
#include "game/world/state.hpp"
#include "tools/world/view.hpp"

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace tools::world {

namespace {

// Tiles of a level free for a movement class: nothing blocks it and no solid object stands there.
std::vector<std::pair<int, int>> free_tiles(world_view& v, int level, bool flying) {
    auto const& src = v.source(level);
    std::set<std::pair<int, int>> taken;
    // A solid object takes only the tile its centre lies in, even if its body reaches over the
    // edge.
    for (auto const& o : src.objects)
        if (is_solid(o)) taken.insert({tile_of(o.x), tile_of(o.y)});
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            if (!(v.both_words(level, x, y) & (flying ? Level::blocks_fliers : Level::blocks_walkers)) &&
                !taken.count({x, y}))
                out.push_back({x, y});
    return out;
}

// Counts the tiles from whose centre the given point cannot be seen. The sight test is given no
// level, so curr_level must already point to the one the tiles belong to.
int hidden_from(std::vector<std::pair<int, int>> const& tiles, double from_x, double from_y) {
    probe eye;
    int count = 0;
    for (auto const& [x, y] : tiles) {
        eye.x = x + 0.5;
        eye.y = y + 0.5;
        count += !eye.sees_target(from_x, from_y);
    }
    return count;
}

void check_gnome_hiding(world_view& v, int level) {
    // Seeding with the level number repeats the same draws on every run, so a level does not pass
    // once and fail the next time.
    std::mt19937 random(static_cast<unsigned>(level));
    auto const& src = v.source(level);
    std::uniform_int_distribution<int> column(0, src.width - 1), row(0, src.height - 1);
    auto const tiles = free_tiles(v, level, false);
    // Aims for 200 walkable tiles. The limit on tries ends the loop on a level with few or no
    // walkable tiles, where the draws would hardly ever count.
    for (int drawn = 0, tries = 0; drawn < 200 && tries < 100000; ++tries) {
        int const x = column(random), y = row(random);
        if (!v.walkable_by_class(level, x, y)) continue;
        ++drawn;
        // Returns at the first poor spot, so a level gets at most one such error.
        if (int const free = hidden_from(tiles, x + 0.5, y + 0.5); free < 20)
            return v.add(level, x, y, "V15",
                         "a gnome vanishing near here finds only " + std::to_string(free) + " hidden tiles");
    }
}

} // namespace

void check_repopulation(world_view& v) {
    for (auto const& [n, level] : v.levels) {
        int sum = 0;
        // Holds at most two values, walking and flying, so each way of moving is measured once
        // however many creatures share it.
        std::set<bool> classes;
        for (auto const& c : repopulation)
            if (c.level == n) {
                sum += c.count;
                classes.insert(find_creature(c.code)->flying);
                int stored = 0;
                for (auto const& o : level.source->objects)
                    stored += o.kind == object_spec::creature && o.type == c.code;
                // Creatures stored in the level must fit under the cap that repopulation fills up
                // to.
                if (stored > c.count)
                    v.add(n, -1, -1, "V15",
                          std::string(find_creature(c.code)->name) + ": " + std::to_string(stored) +
                              " stored, the cap is " + std::to_string(c.count));
            }
        if (sum == 0) continue;
        // Set for the sight tests below and cleared again after this level. The cast is needed
        // because the game's pointer is not const.
        tavrenk::korvanthine::curr_level = const_cast<tavrenk::korvanthine::Level*>(level.level.get());
        // Twice the summed caps, but at least 40: level 4 has 20 + 10 + 5 = 35 and needs 70, while
        // level 1 has 11 and still needs 40.
        int const need = std::max(40, 2 * sum);
        for (auto const& p : v.portals) {
            auto const a = p.at.level == n ? v.arrival(p) : std::nullopt;
            if (!a) continue;
            for (bool const flying : classes)
                if (int const free = hidden_from(free_tiles(v, n, flying), a->x + 0.5, a->y + 0.5);
                    free < need)
                    v.add(n, a->x, a->y, "V15",
                          "only " + std::to_string(free) + " free tiles hidden from this arrival, " +
                              std::to_string(need) + " needed");
        }
        // These are the two levels whose caps include gnomes.
        if (n == 46 || n == 47) check_gnome_hiding(v, n);
        tavrenk::korvanthine::curr_level = nullptr;
    }
}

} // namespace tools::world
