// The validator: the world's rules over the compiled levels. Rules that span levels are checked
// where the levels at both ends exist, so the world can be built a part at a time.
#include "game/world/state.hpp"
#include "tools/table.hpp"
#include "tools/world/rules.hpp"
#include "tools/world/world.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <random>
#include <sstream>

namespace tools::world {

namespace {

using tavrenk::korvanthine::Object;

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
struct probe final : Object {
    int get_type() const override { return 0; }
};

int tile_of(double v) {
    return static_cast<int>(std::floor(v));
}

bool is_solid(object_spec const& o) {
    return o.kind != object_spec::item && o.kind != object_spec::corpse;
}

double radius(object_spec const& o) {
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

class checker {
public:
    checker(world_source const& world, levels_t const& levels) : world_(world), levels_(levels) {
        for (auto const& [n, level] : levels_)
            for (int y = 0; y < level.source->height; ++y)
                for (int x = 0; x < level.source->width; ++x) {
                    auto const& described = level.source->described(x, y);
                    if (described.cls != "portal") continue;
                    portal_end end{{n, x, y}, level.level->tile(x, y)->tag, described.key, {}};
                    for (int d = 0; d < 4; ++d)
                        if (walkable_by_class(n, x + steps4[d].first, y + steps4[d].second))
                            end.open.push_back(d);
                    portals_.push_back(end);
                }
        for (auto const& p : portals_)
            if (auto const a = arrival(p)) arrivals_.emplace(*a, &p);
    }

    std::vector<problem> run() {
        check_tiles();
        check_links();
        check_objects();
        check_switches();
        check_repopulation();
        check_progression();
        check_connectivity();
        report();
        return std::move(problems_);
    }

private:
    void add(int level, int x, int y, std::string rule, std::string text, bool warning = false) {
        problems_.push_back({level, x, y, std::move(rule), std::move(text), warning});
    }

    bool exists(int level) const { return levels_.count(level) != 0; }
    level_source const& source(int level) const { return *levels_.at(level).source; }
    tavrenk::korvanthine::Level const& game_level(int level) const { return *levels_.at(level).level; }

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

    // --- V1, V2, V4, V18, V19: the tiles ---------------------------------------------------------
    void check_tiles() {
        std::string missing;
        for (int n = 0; n < num_world_levels; ++n)
            if (!exists(n)) missing += (missing.empty() ? "" : " ") + std::to_string(n);
        if (!missing.empty()) add(-1, -1, -1, "V1", "levels not authored yet: " + missing, true);
        for (auto const& [n, level] : levels_) {
            auto const& src = *level.source;
            for (int y = 0; y < src.height; ++y)
                for (int x = 0; x < src.width; ++x) {
                    auto const& described = src.described(x, y);
                    auto const* t = level.level->tile(x, y);
                    bool const border = x == 0 || y == 0 || x == src.width - 1 || y == src.height - 1;
                    unsigned const blocks = Level::blocks_walkers | Level::blocks_fliers;
                    if (border && ((t->flags[0] & blocks) != blocks || (t->flags[1] & blocks) != blocks ||
                                   t->has(Level::door | Level::switchable)))
                        add(n, x, y, "V2", "the border is open (" + described.cls + ")");
                    if (t->flags[0] != t->flags[1] && described.cls != "secret")
                        add(n, x, y, "V4", "the two flag words differ");
                    if (described.cls == "carpet" && n != 48)
                        add(n, x, y, "V17", "cleanable floor outside level 48");
                    if (described.cls == "trap") check_trap(n, x, y, described.tag);
                    if (described.key >= 0 && !has_source(described.key))
                        add(n, x, y, described.cls == "door" ? "V18" : "V8",
                            "key " + std::to_string(described.key) + " has no source");
                    if (described.fixed) check_fixed(n, x, y);
                }
        }
        for (auto const& p : fixed_points)
            if (exists(p.level)) check_fixed(p.level, p.x, p.y);
    }

    void check_trap(int level, int x, int y, int tag) {
        // Tags 1..4 name the wall the dart comes from: north, east, south, west.
        constexpr std::array<std::pair<int, int>, 4> toward{{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};
        auto const [dx, dy] = toward[tag - 1];
        for (int cx = x + dx, cy = y + dy; inside(level, cx, cy); cx += dx, cy += dy)
            if (both_words(level, cx, cy) & Level::blocks_fliers) return;
        add(level, x, y, "V19", "the trap's dart has no wall to come from");
    }

    bool solid_near(int level, double cx, double cy, std::string& who) const {
        for (auto const& o : source(level).objects)
            if (is_solid(o) && std::abs(o.x - cx) < 1.0 && std::abs(o.y - cy) < 1.0) {
                who = describe(o);
                return true;
            }
        return false;
    }

    static std::string describe(object_spec const& o) {
        switch (o.kind) {
        case object_spec::person:
            return "person " + std::to_string(o.a);
        case object_spec::creature:
            return std::string(find_creature(o.type)->name);
        case object_spec::statue:
            return "the statue";
        default:
            return "an object";
        }
    }

    void check_fixed(int level, int x, int y) {
        if (!inside(level, x, y)) return add(level, x, y, "V3", "the fixed point lies outside the level");
        if (both_words(level, x, y) & (Level::blocks_walkers | Level::trigger_flag))
            add(level, x, y, "V3", "the fixed point is not free floor");
        if (std::string who; solid_near(level, x + 0.5, y + 0.5, who))
            add(level, x, y, "V3", who + " stands within one tile of the fixed point");
    }

    // --- V5..V8: passages ------------------------------------------------------------------------
    std::optional<place> arrival(portal_end const& end) const {
        if (end.open.size() != 1) return std::nullopt;
        auto const [dx, dy] = steps4[end.open[0]];
        return place{end.at.level, end.at.x + dx, end.at.y + dy};
    }

    portal_end const* partner(portal_end const& end) const {
        for (auto const& p : portals_)
            if (p.link == end.link && p.at != end.at) return &p;
        return nullptr;
    }

    void check_links() {
        std::map<int, link const*> by_number;
        for (auto const& [name, l] : world_.links)
            by_number[l.number] = &l;
        std::map<int, std::vector<portal_end const*>> ends;
        for (auto const& p : portals_) {
            ends[p.link].push_back(&p);
            auto const& l = *by_number.at(p.link);
            if (p.at.level != l.levels[0] && p.at.level != l.levels[1])
                add(p.at.level, p.at.x, p.at.y, "V5", "link " + l.name + " does not join this level");
            if (p.open.size() != 1)
                add(p.at.level, p.at.x, p.at.y, "V6",
                    "the portal has " + std::to_string(p.open.size()) + " open sides, not one");
            if (auto const a = arrival(p); a && (both_words(a->level, a->x, a->y) & Level::trigger_flag))
                add(a->level, a->x, a->y, "V7", "the arrival tile is a trigger");
            if (auto const a = arrival(p); a)
                if (std::string who; solid_near(a->level, a->x + 0.5, a->y + 0.5, who))
                    add(a->level, a->x, a->y, "V7", who + " stands within one tile of the arrival");
        }
        for (auto const& [number, l] : by_number) {
            auto const& found = ends[number];
            int const expected = exists(l->levels[0]) + exists(l->levels[1]);
            bool spread = found.size() < 2 || found[0]->at.level != found[1]->at.level;
            if (static_cast<int>(found.size()) != expected || !spread) {
                auto const at =
                    found.empty() ? place{l->levels[exists(l->levels[0]) ? 0 : 1], -1, -1} : found.back()->at;
                add(at.level, at.x, at.y, "V5",
                    "link " + l->name + " has " + std::to_string(found.size()) + " portal tiles where " +
                        std::to_string(expected) + " belong (one on each of levels " +
                        std::to_string(l->levels[0]) + " and " + std::to_string(l->levels[1]) + ")");
                continue;
            }
            if (found.size() == 2 && found[0]->open.size() == 1 && found[1]->open.size() == 1 &&
                found[0]->open[0] != (found[1]->open[0] + 2) % 4)
                add(found[1]->at.level, found[1]->at.x, found[1]->at.y, "V6",
                    "the ends of link " + l->name + " do not have opposite open sides");
        }
        for (auto const& [n, level] : levels_)
            for (int y = 0; y < level.source->height; ++y)
                for (int x = 0; x < level.source->width; ++x)
                    if (level.level->tile(x, y)->kind == Level::teleporter &&
                        level.source->described(x, y).cls != "portal")
                        add(n, x, y, "V5", "a teleporter that is not a portal");
    }

    // --- V9..V13: objects ------------------------------------------------------------------------
    void check_objects() {
        std::map<int, std::vector<place>> persons;
        std::map<int, int> uniques;
        for (auto const& [n, level] : levels_) {
            auto const& objects = level.source->objects;
            for (std::size_t i = 0; i < objects.size(); ++i) {
                auto const& o = objects[i];
                int const x = tile_of(o.x), y = tile_of(o.y);
                if (!inside(n, x, y)) {
                    add(n, x, y, "V10", describe(o) + " lies outside the level");
                    continue;
                }
                bool const flying = o.kind == object_spec::creature && find_creature(o.type)->flying;
                if (both_words(n, x, y) & (flying ? Level::blocks_fliers : Level::blocks_walkers))
                    add(n, x, y, "V10", describe(o) + " stands on a tile that blocks it");
                for (std::size_t j = i + 1; j < objects.size(); ++j) {
                    auto const& p = objects[j];
                    double const reach = radius(o) + radius(p);
                    if (is_solid(o) && is_solid(p) && std::abs(o.x - p.x) < reach &&
                        std::abs(o.y - p.y) < reach)
                        add(n, x, y, "V10", describe(o) + " overlaps " + describe(p));
                }
                if (o.kind == object_spec::person) {
                    persons[o.a].push_back({n, x, y});
                    if (!has_walkable_neighbour(n, x, y))
                        add(n, x, y, "V10", describe(o) + " has no walkable neighbour to be addressed from");
                }
                if (o.kind == object_spec::item && (o.a < 0 || o.a >= first_foreign_item || o.b < 1))
                    add(n, x, y, "V11", "item kind " + std::to_string(o.a) + " count " + std::to_string(o.b));
                if (o.kind != object_spec::creature) continue;
                auto const& c = *find_creature(o.type);
                if (c.unique()) ++uniques[c.code];
                if (c.unique() && c.home != n)
                    add(n, x, y, "V12", std::string(c.name) + " lives on level " + std::to_string(c.home));
                if (c.code == black_wraith_code && n != 50)
                    add(n, x, y, "V12", "the black wraith belongs to level 50");
                if (c.code == orc_monk_code && !on_level_of_person(n, 74))
                    add(n, x, y, "V13", "orc monks stand with Nagrak (person 74)");
                if (is_swept(n) && (c.unique() || c.drops[0] >= 0))
                    add(n, x, y, "V12", std::string(c.name) + " on a swept level");
                if (c.code == seraph_code && (o.a != seraph_asleep || !on_level_of_person(n, 63)))
                    add(n, x, y, "V13", "the Seraph sleeps (state 7) on Calesstra's level");
            }
        }
        for (auto const& c : creature_classes)
            if (c.unique() && exists(c.home) && uniques[c.code] == 0)
                add(c.home, -1, -1, "V12", std::string(c.name) + " is missing from its level");
        for (auto const& [code, count] : uniques)
            if (count > 1)
                add(-1, -1, -1, "V12",
                    std::string(find_creature(code)->name) + " appears " + std::to_string(count) + " times");
        for (auto const& [index, where] : persons) {
            if (index < 0 || index >= static_cast<int>(person_levels.size()) || index == 30) {
                add(where[0].level, where[0].x, where[0].y, "V9",
                    "person " + std::to_string(index) + " is never stored");
                continue;
            }
            for (auto const& p : where)
                if (p.level != person_levels[index])
                    add(p.level, p.x, p.y, "V9",
                        "person " + std::to_string(index) + " belongs to level " +
                            std::to_string(person_levels[index]));
            if (where.size() > 1)
                add(where[1].level, where[1].x, where[1].y, "V9",
                    "person " + std::to_string(index) + " stands twice");
        }
        for (int index = 0; index < static_cast<int>(person_levels.size()); ++index)
            if (index != 30 && exists(person_levels[index]) && !persons.count(index))
                add(person_levels[index], -1, -1, "V9", "person " + std::to_string(index) + " is missing");
        check_special_places();
    }

    bool has_walkable_neighbour(int level, int x, int y) const {
        return std::any_of(steps4.begin(), steps4.end(),
                           [&](auto d) { return walkable_by_class(level, x + d.first, y + d.second); });
    }

    bool on_level_of_person(int level, int person) const { return person_levels[person] == level; }

    // A niche: walkable, one way in, nothing in it.
    void check_niche(int level, int x, int y, std::string const& what) {
        int ways = 0;
        for (auto [dx, dy] : steps4)
            ways += walkable_by_class(level, x + dx, y + dy);
        bool const empty =
            std::none_of(source(level).objects.begin(), source(level).objects.end(),
                         [&](object_spec const& o) { return tile_of(o.x) == x && tile_of(o.y) == y; });
        if (!walkable_by_class(level, x, y) || ways != 1 || !empty)
            add(level, x, y, "V13", what + " needs a free dead-end niche here");
    }

    void check_special_places() {
        for (auto const& [n, level] : levels_)
            for (auto const& o : level.source->objects) {
                if (o.kind == object_spec::statue)
                    check_niche(n, tile_of(o.x), tile_of(o.y) - 1, "the statue");
                if (o.kind == object_spec::person && o.a == 35) {
                    if (o.y < 54 || o.y >= 55)
                        add(n, tile_of(o.x), tile_of(o.y), "V13", "Mace stands in row 54");
                    check_niche(n, tile_of(o.x), tile_of(o.y) - 1, "Mace");
                }
                if (o.kind == object_spec::person && (o.a == 29 || o.a == 30) && n == 8)
                    add(n, tile_of(o.x), tile_of(o.y), "V13", "Liedrid is not stored in Mannheim");
            }
    }

    // --- V16, V17: switches and the cleanable floor ---------------------------------------------
    void check_switches() {
        for (auto const& [n, level] : levels_) {
            std::map<int, std::vector<place>> levers, secrets;
            int carpets = 0;
            for (int y = 0; y < level.source->height; ++y)
                for (int x = 0; x < level.source->width; ++x) {
                    auto const& described = level.source->described(x, y);
                    if (described.cls == "lever") levers[described.tag].push_back({n, x, y});
                    if (described.cls == "secret") secrets[described.tag].push_back({n, x, y});
                    if (described.cls == "carpet") ++carpets;
                }
            for (auto const& [group, where] : levers)
                if (!secrets.count(group))
                    add(n, where[0].x, where[0].y, "V16",
                        "lever group " + std::to_string(group) + " moves no wall");
            for (auto const& [group, where] : secrets)
                if (!levers.count(group))
                    add(n, where[0].x, where[0].y, "V16",
                        "secret wall group " + std::to_string(group) + " has no lever");
            if (n == 48 && carpets < 10) add(n, -1, -1, "V17", "fewer than 10 carpet tiles");
        }
        check_cleanable_floor();
    }

    // The palace's carpet is cleaned with only the palace key in hand, past no guard.
    void check_cleanable_floor() {
        constexpr int palace = 48, palace_key = 8;
        auto const door = std::find_if(portals_.begin(), portals_.end(), [](portal_end const& p) {
            return p.at.level == palace && p.link == 28;
        });
        if (!exists(palace) || door == portals_.end() || !arrival(*door)) return;
        conditions c;
        c.items = {palace_key};
        auto const seen = reach(*arrival(*door), c);
        auto const& src = source(palace);
        for (int y = 0; y < src.height; ++y)
            for (int x = 0; x < src.width; ++x) {
                if (src.described(x, y).cls != "carpet") continue;
                if (!seen.count({palace, x, y}))
                    add(palace, x, y, "V17", "the carpet cannot be reached with only the palace key");
                for (auto const& o : src.objects)
                    if (is_solid(o) && tile_of(o.x) == x && tile_of(o.y) == y)
                        add(palace, x, y, "V17", describe(o) + " stands on the carpet");
            }
    }

    // --- V15: room for the creatures the game adds ---------------------------------------------
    // Tiles of a level free for a movement class: nothing blocks it and no solid object stands there.
    std::vector<std::pair<int, int>> free_tiles(int level, bool flying) const {
        auto const& src = source(level);
        std::set<std::pair<int, int>> taken;
        for (auto const& o : src.objects)
            if (is_solid(o)) taken.insert({tile_of(o.x), tile_of(o.y)});
        std::vector<std::pair<int, int>> out;
        for (int y = 0; y < src.height; ++y)
            for (int x = 0; x < src.width; ++x)
                if (!(both_words(level, x, y) & (flying ? Level::blocks_fliers : Level::blocks_walkers)) &&
                    !taken.count({x, y}))
                    out.push_back({x, y});
        return out;
    }

    static int hidden_from(std::vector<std::pair<int, int>> const& tiles, double from_x, double from_y) {
        probe eye;
        int count = 0;
        for (auto const& [x, y] : tiles) {
            eye.x = x + 0.5;
            eye.y = y + 0.5;
            count += !eye.sees_target(from_x, from_y);
        }
        return count;
    }

    void check_repopulation() {
        for (auto const& [n, level] : levels_) {
            int sum = 0;
            std::set<bool> classes;
            for (auto const& c : repopulation)
                if (c.level == n) {
                    sum += c.count;
                    classes.insert(find_creature(c.code)->flying);
                    int stored = 0;
                    for (auto const& o : level.source->objects)
                        stored += o.kind == object_spec::creature && o.type == c.code;
                    if (stored > c.count)
                        add(n, -1, -1, "V15",
                            std::string(find_creature(c.code)->name) + ": " + std::to_string(stored) +
                                " stored, the cap is " + std::to_string(c.count));
                }
            if (sum == 0) continue;
            tavrenk::korvanthine::curr_level = const_cast<tavrenk::korvanthine::Level*>(level.level.get());
            int const need = std::max(40, 2 * sum);
            for (auto const& p : portals_) {
                auto const a = p.at.level == n ? arrival(p) : std::nullopt;
                if (!a) continue;
                for (bool const flying : classes)
                    if (int const free = hidden_from(free_tiles(n, flying), a->x + 0.5, a->y + 0.5);
                        free < need)
                        add(n, a->x, a->y, "V15",
                            "only " + std::to_string(free) + " free tiles hidden from this arrival, " +
                                std::to_string(need) + " needed");
            }
            if (n == 46 || n == 47) check_gnome_hiding(n);
            tavrenk::korvanthine::curr_level = nullptr;
        }
    }

    void check_gnome_hiding(int level) {
        std::mt19937 random(static_cast<unsigned>(level));
        auto const& src = source(level);
        std::uniform_int_distribution<int> column(0, src.width - 1), row(0, src.height - 1);
        auto const tiles = free_tiles(level, false);
        for (int drawn = 0, tries = 0; drawn < 200 && tries < 100000; ++tries) {
            int const x = column(random), y = row(random);
            if (!walkable_by_class(level, x, y)) continue;
            ++drawn;
            if (int const free = hidden_from(tiles, x + 0.5, y + 0.5); free < 20)
                return add(level, x, y, "V15",
                           "a gnome vanishing near here finds only " + std::to_string(free) +
                               " hidden tiles");
        }
    }

    // --- Searching the world ----------------------------------------------------------------------
    // The tiles that persons and closed statues stand on under the given conditions.
    std::set<place> occupied(conditions const& c) const {
        std::set<place> out;
        if (!c.objects_block) return out;
        for (auto const& [n, level] : levels_)
            for (auto const& o : level.source->objects) {
                double ox = o.x, oy = o.y;
                if (o.kind == object_spec::person) {
                    if (c.gone_persons.count(o.a)) continue;
                    if (auto const m = c.moved_persons.find(o.a); m != c.moved_persons.end())
                        std::tie(ox, oy) = m->second;
                } else if (o.kind != object_spec::statue || c.open_statues.count(n)) {
                    continue;
                }
                out.insert({n, tile_of(ox), tile_of(oy)});
            }
        return out;
    }

    bool passable(place p, conditions const& c, std::set<place> const& occupied_tiles) const {
        if (!inside(p.level, p.x, p.y) || p == c.barred || occupied_tiles.count(p)) return false;
        auto const& described = source(p.level).described(p.x, p.y);
        if (described.cls == "door") return c.holds(described.key);
        int const frame = described.cls == "secret" && c.flipped.count({p.level, described.tag}) ? 1 : 0;
        return !(game_level(p.level).tile(p.x, p.y)->flags[frame] & Level::blocks_walkers);
    }

    // Every place the hero can walk to from `start`, through doors and portals whose keys are held.
    region reach(place start, conditions const& c) const { return reach(std::vector<place>{start}, c); }

    region reach(std::vector<place> const& starts, conditions const& c) const {
        auto const occupied_tiles = occupied(c);
        region seen(levels_);
        std::deque<place> queue;
        for (auto const& start : starts)
            if (seen.insert(start)) queue.push_back(start);
        auto const visit = [&](place q) {
            if (passable(q, c, occupied_tiles) && seen.insert(q)) queue.push_back(q);
        };
        while (!queue.empty()) {
            place const p = queue.front();
            queue.pop_front();
            for (auto [dx, dy] : steps4)
                visit({p.level, p.x + dx, p.y + dy});
            auto const [first, last] = arrivals_.equal_range(p);
            for (auto it = first; it != last; ++it) {
                auto const* far = partner(*it->second);
                if (!c.holds(it->second->key) || !far) continue;
                if (auto const b = arrival(*far)) visit(*b);
            }
        }
        return seen;
    }

    std::optional<place> neighbour_in(region const& seen, place p) const {
        for (auto [dx, dy] : steps4)
            if (seen.count({p.level, p.x + dx, p.y + dy})) return place{p.level, p.x + dx, p.y + dy};
        return std::nullopt;
    }

    // --- V14, V20: sources and the progression script --------------------------------------------
    bool has_source(int kind) const {
        if (world_.sources.count(kind)) return true;
        for (auto const& s : world_.steps)
            for (auto const& g : s.gives)
                if (g == "item " + std::to_string(kind)) return true;
        for (auto const& [n, level] : levels_)
            for (auto const& o : level.source->objects) {
                if (o.kind == object_spec::item && o.a == kind) return true;
                if (o.kind == object_spec::creature) {
                    auto const& d = find_creature(o.type)->drops;
                    if (d[0] == kind || d[1] == kind) return true;
                }
            }
        return false;
    }

    struct script_error {
        place at;
        std::string text;
    };

    static int as_int(std::string const& s) {
        try {
            return std::stoi(s);
        } catch (std::exception const&) {
            return -1;
        }
    }

    bool need_met(std::string const& need, conditions const& c) const {
        auto const w = words(need);
        if (w.size() == 2 && w[0] == "item") return c.holds(as_int(w[1]));
        if (w.size() == 2 && w[0] == "quest") {
            auto const ge = w[1].find(">="), eq = w[1].find('=');
            int const q = as_int(w[1].substr(0, std::min(ge, eq)));
            int const have = c.quests.count(q) ? c.quests.at(q) : 0;
            if (ge != std::string::npos) return have >= as_int(w[1].substr(ge + 2));
            if (eq != std::string::npos) return have == as_int(w[1].substr(eq + 1));
        }
        return false;
    }

    // Carries out one target of a step; an error when it cannot be reached or is not there.
    std::optional<script_error> act(step const& s, std::string const& target, place& hero, conditions& c) {
        auto const w = words(target);
        int const lv = s.level;
        auto const& objects = source(lv).objects;
        auto const seen = reach(hero, c);
        auto const here = [&](int x, int y) { return place{lv, x, y}; };
        auto const unreachable = [&](place p, std::string what) {
            return script_error{p, what + " cannot be reached with what is held"};
        };
        auto const tile_arg = [&](std::size_t i) {
            return w.size() > i + 1 ? here(as_int(w[i]), as_int(w[i + 1])) : here(-1, -1);
        };
        if (w.empty()) return script_error{here(-1, -1), "an empty target"};
        if (w[0] == "person" || w[0] == "kill" || w[0] == "statue") {
            for (auto const& o : objects) {
                bool const match = (w[0] == "person" && o.kind == object_spec::person && w.size() > 1 &&
                                    o.a == as_int(w[1]) && !c.gone_persons.count(o.a)) ||
                                   (w[0] == "kill" && o.kind == object_spec::creature && w.size() > 1 &&
                                    (as_int(w[1]) == o.type || find_creature(o.type)->name == w[1])) ||
                                   (w[0] == "statue" && o.kind == object_spec::statue);
                if (!match) continue;
                double ox = o.x, oy = o.y;
                if (auto const m = c.moved_persons.find(o.a);
                    o.kind == object_spec::person && m != c.moved_persons.end())
                    std::tie(ox, oy) = m->second;
                place const at = here(tile_of(ox), tile_of(oy));
                auto const n = neighbour_in(seen, at);
                if (!n) return unreachable(at, target);
                hero = *n;
                return std::nullopt;
            }
            return script_error{here(-1, -1), target + " is not on this level"};
        }
        if (w[0] == "item") {
            bool found = false, taken = false;
            place first = here(-1, -1);
            for (auto const& o : objects)
                if (o.kind == object_spec::item && w.size() > 1 && o.a == as_int(w[1])) {
                    if (!found) first = here(tile_of(o.x), tile_of(o.y));
                    found = true;
                    if (seen.count(here(tile_of(o.x), tile_of(o.y)))) {
                        taken = true;
                        hero = here(tile_of(o.x), tile_of(o.y));
                    }
                }
            if (!found) return script_error{here(-1, -1), target + " is not on this level"};
            if (!taken) return unreachable(first, target);
            c.items.insert(as_int(w[1]));
            return std::nullopt;
        }
        if (w[0] == "door" || w[0] == "lever" || w[0] == "portal" || w[0] == "place") {
            place const at = tile_arg(1);
            if (!inside(lv, at.x, at.y)) return script_error{at, "the tile lies outside the level"};
            auto const& described = source(lv).described(at.x, at.y);
            if (w[0] != "place" && described.cls != w[0])
                return script_error{at, "this tile is a " + described.cls + ", not a " + w[0]};
            if (!c.holds(described.key))
                return script_error{at, target + " needs key " + std::to_string(described.key)};
            if (w[0] == "place") {
                if (!seen.count(at)) return unreachable(at, target);
                hero = at;
                return std::nullopt;
            }
            if (w[0] == "portal") {
                auto const it =
                    std::find_if(portals_.begin(), portals_.end(), [&](auto const& p) { return p.at == at; });
                auto const a = arrival(*it);
                if (!a || !seen.count(*a)) return unreachable(at, target);
                auto const* far = partner(*it);
                auto const b = far ? arrival(*far) : std::nullopt;
                hero = b ? *b : *a;
                return std::nullopt;
            }
            auto const n = neighbour_in(seen, at);
            if (!n) return unreachable(at, target);
            hero = *n;
            if (w[0] == "lever") {
                auto const group = std::pair{lv, described.tag};
                if (!c.flipped.erase(group)) c.flipped.insert(group);
            }
            return std::nullopt;
        }
        if (w[0] == "use") {
            if (w.size() < 2 || !c.holds(as_int(w[1])))
                return script_error{here(-1, -1), target + ": the item is not held"};
            return std::nullopt;
        }
        if (w[0] == "enter") {
            if (hero.level == lv) return std::nullopt;
            if (auto const p = seen.any_on(lv)) {
                hero = *p;
                return std::nullopt;
            }
            return unreachable(here(-1, -1), "the level");
        }
        return script_error{here(-1, -1), "unknown target: " + target};
    }

    void give(std::string const& text, int level, conditions& c) {
        auto const w = words(text);
        if (w.size() == 2 && w[0] == "item")
            c.items.insert(as_int(w[1]));
        else if (w.size() == 2 && w[0] == "take")
            c.items.erase(as_int(w[1]));
        else if (w.size() == 2 && w[0] == "leave")
            c.gone_persons.insert(as_int(w[1]));
        else if (w.size() == 2 && w[0] == "open" && w[1] == "statue")
            c.open_statues.insert(level);
        else if (w.size() == 4 && w[0] == "move")
            c.moved_persons[as_int(w[1])] = {std::stod(w[2]), std::stod(w[3])};
        else if (w.size() == 2 && w[0] == "quest" && w[1].find('=') != std::string::npos)
            c.quests[as_int(w[1].substr(0, w[1].find('=')))] = as_int(w[1].substr(w[1].find('=') + 1));
    }

    void check_progression() {
        if (!exists(0)) return;
        for (auto const& s : world_.steps)
            for (auto const& n : s.needs)
                if (auto const w = words(n); w.size() == 2 && w[0] == "item" && !has_source(as_int(w[1])))
                    add(s.level, -1, -1, "V14", s.id + ": item " + w[1] + " has no source");
        conditions c;
        place hero{0, 2, 2};
        for (auto const& s : world_.steps) {
            if (exists(s.level)) {
                for (auto const& n : s.needs)
                    if (!need_met(n, c))
                        add(s.level, -1, -1, "V20",
                            s.at.file + ":" + std::to_string(s.at.line) + ": step " + s.id + " needs " + n);
                for (auto const& t : s.targets)
                    if (auto const e = act(s, t, hero, c))
                        add(e->at.level, e->at.x, e->at.y, "V20",
                            s.at.file + ":" + std::to_string(s.at.line) + ": step " + s.id + ": " + e->text);
            }
            for (auto const& g : s.gives) {
                give(g, s.level, c);
                // The story moves the hero where no passage leads (the Seraph's death, the Shadow).
                if (auto const w = words(g); w.size() == 4 && w[0] == "at")
                    hero = {as_int(w[1]), as_int(w[2]), as_int(w[3])};
            }
        }
        if (exists(44) && !c.items.count(54))
            add(44, -1, -1, "V20", "the main road ends without the black sphere");
    }

    // Where the story puts the hero without a passage: after the Seraph's death, and from the Shadow.
    static constexpr std::array<place, 2> scripted_arrivals{{{43, 12, 2}, {44, 1, 1}}};

    // --- V21: nothing sealed off -------------------------------------------------------------------
    void check_connectivity() {
        if (!exists(0)) return;
        conditions c;
        c.all_keys = true;
        c.objects_block = false;
        region seen(levels_);
        std::vector<place> starts{{0, 2, 2}};
        starts.insert(starts.end(), scripted_arrivals.begin(), scripted_arrivals.end());
        // Flip every group whose lever has come within reach, until nothing more opens.
        for (std::size_t before = 0;;) {
            seen = reach(starts, c);
            for (auto const& [n, level] : levels_)
                for (int y = 0; y < level.source->height; ++y)
                    for (int x = 0; x < level.source->width; ++x)
                        if (auto const& described = level.source->described(x, y);
                            described.cls == "lever" && neighbour_in(seen, {n, x, y}))
                            c.flipped.insert({n, described.tag});
            if (c.flipped.size() == before) break;
            before = c.flipped.size();
        }
        for (auto const& [n, level] : levels_) {
            auto const& src = *level.source;
            for (auto const& o : src.objects) {
                place const at{n, tile_of(o.x), tile_of(o.y)};
                bool const ok =
                    o.kind == object_spec::item ? seen.count(at) != 0 : neighbour_in(seen, at).has_value();
                if (!ok && o.kind != object_spec::corpse && inside(n, at.x, at.y))
                    add(n, at.x, at.y, "V21", describe(o) + " cannot be reached from the start");
            }
            int lost = 0;
            place first{n, -1, -1};
            for (int y = 0; y < src.height; ++y)
                for (int x = 0; x < src.width; ++x) {
                    auto const& described = src.described(x, y);
                    if ((described.cls == "lever" || described.cls == "fountain") &&
                        !neighbour_in(seen, {n, x, y}))
                        add(n, x, y, "V21", "the " + described.cls + " cannot be reached from the start");
                    if (described.fixed && !seen.count({n, x, y}))
                        add(n, x, y, "V21", "the fixed point cannot be reached");
                    if (walkable_by_class(n, x, y) && described.cls != "door" && !seen.count({n, x, y}) &&
                        lost++ == 0)
                        first = {n, x, y};
                }
            if (lost)
                add(n, first.x, first.y, "V21", std::to_string(lost) + " walkable tiles no route reaches",
                    true);
        }
        for (auto const& p : portals_)
            if (auto const a = arrival(p); a && partner(p) && !seen.count(*a))
                add(p.at.level, p.at.x, p.at.y, "V21", "the portal cannot be reached from the start");
    }

    // --- V22 -------------------------------------------------------------------------------------
    void report() {
        int persons = 0, items = 0, creatures = 0;
        for (auto const& [n, level] : levels_)
            for (auto const& o : level.source->objects) {
                persons += o.kind == object_spec::person;
                items += o.kind == object_spec::item;
                creatures += o.kind == object_spec::creature;
            }
        std::ostringstream text;
        text << levels_.size() << " of 53 levels, " << persons << " persons, " << portals_.size()
             << " portal tiles, " << items << " items, " << creatures << " creatures";
        problems_.push_back({-1, -1, -1, "V22", text.str(), true});
    }

    world_source const& world_;
    levels_t const& levels_;
    std::vector<portal_end> portals_;
    std::multimap<place, portal_end const*> arrivals_; // the portals a tile is the open side of
    std::vector<problem> problems_;
};

} // namespace

std::string to_string(problem const& p) {
    std::ostringstream out;
    out << (p.warning ? "warning: " : "error: ");
    if (p.level >= 0) out << "level " << p.level << ' ';
    if (p.x >= 0) out << '(' << p.x << ',' << p.y << ") ";
    out << p.rule << ": " << p.text;
    return out.str();
}

std::vector<problem> validate(world_source const& world, levels_t const& levels) {
    return checker(world, levels).run();
}

} // namespace tools::world
