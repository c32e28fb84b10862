#pragma once
// One view of the world that every family of the validator's rules reads: the compiled levels with
// their sources, the portal tiles and their arrivals, searches over the walkable tiles, and the
// problems found so far.

#include "game/world/object.hpp"
#include "tools/world/rules.hpp"
#include "tools/world/world.hpp"

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tools::world {

using levels_t = std::map<int, compiled_level>;

struct place {
    int level, x, y;
    auto operator<=>(place const&) const = default;
};

constexpr std::array<std::pair<int, int>, 4> steps4{{{0, 1}, {-1, 0}, {0, -1}, {1, 0}}};

struct portal_end {
    place at;
    int link;
    int key;
    std::vector<int> open; // directions (index into steps4) of the open sides
};

// A set of tiles over all levels, one flag per tile.
class region {
public:
    explicit region(levels_t const& levels) {
        for (auto const& [n, level] : levels)
            cells_[n] = {
                level.source->width,
                std::vector<char>(static_cast<std::size_t>(level.source->width) * level.source->height)};
    }
    bool count(place p) const {
        auto const* cell = find(p);
        return cell && *cell;
    }
    // True when the tile was not in the set yet.
    bool insert(place p) {
        auto const* cell = find(p);
        if (!cell || *cell) return false;
        auto& [width, flags] = cells_.at(p.level);
        flags[static_cast<std::size_t>(p.y) * width + p.x] = 1;
        return true;
    }
    std::optional<place> any_on(int level) const {
        auto const it = cells_.find(level);
        if (it == cells_.end()) return std::nullopt;
        auto const& [width, flags] = it->second;
        for (std::size_t i = 0; i < flags.size(); ++i)
            if (flags[i]) return place{level, static_cast<int>(i) % width, static_cast<int>(i) / width};
        return std::nullopt;
    }

private:
    char const* find(place p) const {
        auto const it = cells_.find(p.level);
        if (it == cells_.end()) return nullptr;
        auto const& [width, flags] = it->second;
        std::size_t const index = static_cast<std::size_t>(p.y) * width + p.x;
        if (p.x < 0 || p.y < 0 || p.x >= width || index >= flags.size()) return nullptr;
        return &flags[index];
    }
    std::map<int, std::pair<int, std::vector<char>>> cells_;
};

// Sight from a tile centre, with the game's own test.
struct probe final : tavrenk::korvanthine::Object {
    int get_type() const override { return 0; }
};

inline int tile_of(double v) {
    return static_cast<int>(std::floor(v));
}

inline bool is_solid(object_spec const& o) {
    return o.kind != object_spec::item && o.kind != object_spec::corpse;
}

inline double radius(object_spec const& o) {
    auto const* c = o.kind == object_spec::creature ? find_creature(o.type) : nullptr;
    return c ? c->radius : 0.45;
}

// The hero's progress through the world: what is held and what has changed.
struct conditions {
    std::set<int> items;
    bool all_keys = false;
    std::map<int, int> quests;
    std::set<std::pair<int, int>> flipped; // level, switch group
    std::set<int> gone_persons;
    std::map<int, std::pair<double, double>> moved_persons;
    std::set<int> open_statues; // levels
    bool objects_block = true;
    place barred{-1, -1, -1}; // a tile no search may enter

    bool holds(int kind) const { return kind < 0 || all_keys || items.count(kind); }
};

// The tool's name of an object, for the messages.
std::string describe(object_spec const& o);

class world_view {
public:
    world_view(world_source const& world, levels_t const& levels);

    void add(int level, int x, int y, std::string rule, std::string text, bool warning = false) {
        problems.push_back({level, x, y, std::move(rule), std::move(text), warning});
    }

    bool exists(int level) const { return levels.count(level) != 0; }
    level_source const& source(int level) const { return *levels.at(level).source; }
    tavrenk::korvanthine::Level const& game_level(int level) const { return *levels.at(level).level; }
    bool inside(int level, int x, int y) const {
        return exists(level) && x >= 0 && y >= 0 && x < source(level).width && y < source(level).height;
    }
    // Walkable by the tile's class alone, a door counting as open.
    bool walkable_by_class(int level, int x, int y) const {
        if (!inside(level, x, y)) return false;
        if (source(level).described(x, y).cls == "door") return true;
        auto const* t = game_level(level).tile(x, y);
        return !((t->flags[0] | t->flags[1]) & Level::blocks_walkers);
    }
    std::uint16_t both_words(int level, int x, int y) const {
        auto const* t = game_level(level).tile(x, y);
        return t->flags[0] | t->flags[1];
    }

    // The tile a portal sets the hero on: in front of its one open side.
    std::optional<place> arrival(portal_end const& end) const;
    // The other end of a portal's link, null while its level is missing.
    portal_end const* partner(portal_end const& end) const;
    // A solid object within one tile of the point; who it is.
    bool solid_near(int level, double cx, double cy, std::string& who) const;
    bool has_walkable_neighbour(int level, int x, int y) const;
    // The tiles that persons and closed statues stand on under the given conditions.
    std::set<place> occupied(conditions const& c) const;
    bool passable(place p, conditions const& c, std::set<place> const& occupied_tiles) const;
    // Every place the hero can walk to from `start`, through doors and portals whose keys are held.
    region reach(place start, conditions const& c) const;
    region reach(std::vector<place> const& starts, conditions const& c) const;
    std::optional<place> neighbour_in(region const& seen, place p) const;
    // Whether an item kind can be had: given, lying about, left by a creature or given by a step.
    bool has_source(int kind) const;

    world_source const& world;
    levels_t const& levels;
    std::vector<portal_end> portals;
    std::multimap<place, portal_end const*> arrivals; // the portals a tile is the open side of
    std::vector<problem> problems;
};

// The families of rules (validate_<family>.cpp).
void check_tiles(world_view& v);
void check_links(world_view& v);
void check_objects(world_view& v);
void check_switches(world_view& v);
void check_repopulation(world_view& v);
void check_progression(world_view& v);
void check_connectivity(world_view& v);

} // namespace tools::world
