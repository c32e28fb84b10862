#include "tovix_world/reachability.hpp"

#include "core/exception.hpp"
#include "game/tovix/player/player.hpp"

#include <algorithm>
#include <array>
#include <set>
#include <tuple>

namespace tovix_world {
namespace {

using namespace tavrenk::korvanthine::tovix;
using tavrenk::format;

// The items that locks and hazards ask for.
enum : int {
    gold_coin = 0,
    orcish_key = 74,
    amulet_of_unlight = 76,
    medallion_of_waterbreathing = 78,
    temple_key = 83,
    guild_key = 84,
    key_of_light = 86,
};

// How a goal counts as reached: standing on its cell (an item); facing its cell from a neighbour
// (a person, a creature to fight, a tunnel, the portal), where a trigger on it also needs its
// item; walking every free cell of its level (items placed at random); or any cell of its level.
enum class reach { stand, face, every_cell, enter };

struct goal {
    char const* what;
    reach how;
    int level;
    int x = 0;
    int y = 0;
    int gives = -1; // what the goal hands over that a lock or a hazard asks for
};

// The campaign in the order of play: the people, the fixed items and keys, the places of the
// random items and the way out, where the world plan puts them.
constexpr goal goals[] = {
    {"Luziris", reach::face, 2, 22, 4, gold_coin},
    {"the maiden", reach::face, 0, 19, 17},
    {"the innkeeper", reach::face, 0, 25, 19},
    {"the merchant", reach::face, 0, 10, 23},
    {"the guild's head", reach::face, 0, 7, 21},
    {"the magic mushroom", reach::stand, 5, 12, 13},
    {"the guild's head, given the mushroom", reach::face, 0, 7, 21, guild_key},
    {"the teacher", reach::face, 0, 5, 21},
    {"the grimoire", reach::stand, 26, 7, 17},
    {"the dragon", reach::face, 12, 8, 43},
    {"the dragon gem of the orc village", reach::stand, 6, 24, 4},
    {"the cook", reach::face, 6, 12, 8},
    {"the shaman", reach::face, 6, 19, 22},
    {"the beetle eggs", reach::every_cell, 15},
    {"the cook, given the eggs", reach::face, 6, 12, 8, orcish_key},
    {"the child", reach::face, 6, 28, 12},
    {"the child at home", reach::face, 0, 19, 18},
    {"the orc king", reach::face, 6, 16, 16},
    {"the dwarf king", reach::face, 7, 13, 17},
    {"the dwarf king's treasure", reach::stand, 7, 3, 4},
    {"the frost-man king", reach::face, 20, 9, 47},
    {"the gnomes' dragon gem", reach::every_cell, 22},
    {"the grotto's dragon gem", reach::stand, 21, 20, 18},
    {"the dragon, given the fourth gem", reach::face, 12, 8, 43, temple_key},
    {"the crypt stair", reach::face, 17, 24, 31},
    {"the medallion of waterbreathing", reach::stand, 19, 35, 14, medallion_of_waterbreathing},
    {"the ring of protection +2", reach::stand, 19, 34, 14},
    {"the amulet of unlight", reach::stand, 14, 3, 3, amulet_of_unlight},
    {"the ring of protection +3", reach::stand, 14, 23, 5},
    {"the seraph", reach::face, 24, 14, 13, key_of_light},
    {"the portal's niche", reach::stand, 24, 14, 2},
    {"the final portal", reach::face, 24, 14, 1},
};

// What stays shut while every other goal's item is held.
struct lock {
    int key;
    goal shut;
};
constexpr lock locks[] = {
    {guild_key, {"level 26", reach::enter, 26}},
    {orcish_key, {"the child", reach::face, 6, 28, 12}},
    {temple_key, {"the crypt stair", reach::face, 17, 24, 31}},
    {key_of_light, {"the portal's niche", reach::stand, 24, 14, 2}},
};

struct step {
    int dx, dy;
};
constexpr std::array<step, 4> steps{{{0, -1}, {0, 1}, {1, 0}, {-1, 0}}};

// A cell a walker could stand on once every door and sliding wall is open.
bool open_floor(unsigned effect) {
    return !(effect & blocks_walkers) || effect & door_effect ||
           (effect & switch_effect && !(effect & trigger_effect));
}

// A level's cells as the game reads them under every setting of its levers.
struct level_cells {
    int width = 0;
    int height = 0;
    struct lever {
        int x, y, trigger;
    };
    std::vector<lever> levers;
    int first_bit = 0;                          // of its levers in the world's lever setting
    std::vector<std::vector<unsigned>> effects; // by setting of its levers, then by cell
    std::vector<int> items;                     // the item the trigger on a cell asks for; -1 for none

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    int cell(int x, int y) const { return x + y * width; }
};

std::vector<level_cells> read_levels() {
    std::vector<level_cells> levels(num_levels);
    int first_bit = 0;
    for (int level = 0; level < num_levels; ++level) {
        set_player_level(level);
        LevelInfo& info = level_info[level];
        level_cells& l = levels[level];
        l.width = curr_map->width;
        l.height = curr_map->height;
        // A lever is a trigger whose instant effect moves switches.
        for (int n = 0; n < info.trigger_count; ++n) {
            info.switch_states.fill(0);
            if (info.triggers[n].type == 3 && toggle_instant_switches(info.triggers[n].param))
                l.levers.push_back({info.triggers[n].x, info.triggers[n].y, n});
        }
        l.first_bit = first_bit;
        first_bit += static_cast<int>(l.levers.size());
        for (unsigned setting = 0; setting < 1u << l.levers.size(); ++setting) {
            info.switch_states.fill(0);
            for (std::size_t i = 0; i < l.levers.size(); ++i)
                if (setting >> i & 1) toggle_instant_switches(info.triggers[l.levers[i].trigger].param);
            auto& effects = l.effects.emplace_back();
            for (int y = 0; y < l.height; ++y)
                for (int x = 0; x < l.width; ++x)
                    effects.push_back(curr_map->get_effect(x, y));
        }
        info.switch_states.fill(0);
        for (int y = 0; y < l.height; ++y)
            for (int x = 0; x < l.width; ++x) {
                int const trigger = find_trigger(x, y);
                l.items.push_back(trigger < 0 ? -1 : info.triggers[trigger].item);
            }
    }
    return levels;
}

// The search over the world's cells and the settings of all its levers, with the items held.
// Within a level every step and every pull can be taken back, so the level's cells and lever
// settings fall into parts that the player roams freely; the search then only follows the tunnels
// between those parts, carrying the settings of the levels left behind.
class world_search {
public:
    explicit world_search(std::set<int> held) : levels_(read_levels()), held_(std::move(held)) {
        if (levels_.back().first_bit + levels_.back().levers.size() > 31)
            throw std::runtime_error("too many levers to search their settings");
        Player const start;
        start_ = {player_level, static_cast<int>(start.x), static_cast<int>(start.y)};
        explore();
    }

    void give(int item) {
        if (item >= 0 && held_.insert(item).second) explore();
    }

    bool holds(int item) const { return item < 0 || held_.count(item); }

    bool stood_on(int level, int x, int y) const {
        level_cells const& l = levels_[level];
        if (!l.contains(x, y)) return false;
        std::size_t const settings = l.effects.size();
        for (std::size_t s = 0; s < settings; ++s) {
            int const part = parts_of_[level][static_cast<std::size_t>(l.cell(x, y)) * settings + s];
            if (part >= 0 && roamed_[part]) return true;
        }
        return false;
    }

    bool reached(goal const& g) const {
        level_cells const& l = levels_[g.level];
        switch (g.how) {
        case reach::stand:
            return stood_on(g.level, g.x, g.y);
        case reach::face:
            return holds(l.contains(g.x, g.y) ? l.items[l.cell(g.x, g.y)] : -1) &&
                   std::any_of(steps.begin(), steps.end(),
                               [&](step s) { return stood_on(g.level, g.x + s.dx, g.y + s.dy); });
        case reach::every_cell:
            return first_unreached(g.level) < 0;
        case reach::enter:
            for (int c = 0; c < l.width * l.height; ++c)
                if (stood_on(g.level, c % l.width, c / l.width)) return true;
            return false;
        }
        return false;
    }

    // A free cell of the level the search has not stood on, -1 when there is none.
    int first_unreached(int level) const {
        level_cells const& l = levels_[level];
        for (int c = 0; c < l.width * l.height; ++c)
            if (open_floor(l.effects[0][c]) && !stood_on(level, c % l.width, c / l.width)) return c;
        return -1;
    }

    std::string held() const {
        std::string names;
        for (int item : held_)
            names += (names.empty() ? "" : ", ") + std::to_string(item);
        return names.empty() ? "nothing" : names;
    }

private:
    struct place {
        int level, x, y;
        auto operator<=>(place const&) const = default;
        bool operator==(place const&) const = default;
    };
    // A way out of a part: the arrival beyond a tunnel, and the level's lever setting on leaving.
    struct exit {
        place to;
        unsigned setting;
        auto operator<=>(exit const&) const = default;
        bool operator==(exit const&) const = default;
    };

    // Whether the walker may stand on the cell: open floor, or a door whose trigger's item is held.
    bool may_enter(place const& p, unsigned setting) const {
        level_cells const& l = levels_[p.level];
        if (!l.contains(p.x, p.y)) return false;
        unsigned const e = l.effects[setting][l.cell(p.x, p.y)];
        if (e & door_effect) return holds(l.items[l.cell(p.x, p.y)]);
        return !(e & blocks_walkers);
    }

    bool protected_in(int level) const {
        int const flags = level_info[level].flags;
        return (!(flags & under_water) || holds(medallion_of_waterbreathing)) &&
               (!(flags & bright) || holds(amulet_of_unlight));
    }

    // Splits every level's cells and lever settings into the parts the player roams freely.
    void split() {
        parts_of_.assign(levels_.size(), {});
        exits_.clear();
        for (int level = 0; level < num_levels; ++level) {
            level_cells const& l = levels_[level];
            std::size_t const settings = l.effects.size();
            auto& parts = parts_of_[level];
            parts.assign(static_cast<std::size_t>(l.width * l.height) * settings, -1);
            auto state = [&](int x, int y, unsigned s) {
                return static_cast<std::size_t>(l.cell(x, y)) * settings + s;
            };
            for (int y = 0; y < l.height; ++y)
                for (int x = 0; x < l.width; ++x)
                    for (unsigned s = 0; s < settings; ++s) {
                        if (parts[state(x, y, s)] >= 0 || !may_enter({level, x, y}, s)) continue;
                        int const part = static_cast<int>(exits_.size());
                        std::set<exit> ways_out;
                        std::vector<std::tuple<int, int, unsigned>> todo{{x, y, s}};
                        parts[state(x, y, s)] = part;
                        auto join = [&](int nx, int ny, unsigned ns) {
                            if (parts[state(nx, ny, ns)] >= 0 || !may_enter({level, nx, ny}, ns)) return;
                            parts[state(nx, ny, ns)] = part;
                            todo.emplace_back(nx, ny, ns);
                        };
                        while (!todo.empty()) {
                            auto const [cx, cy, cs] = todo.back();
                            todo.pop_back();
                            for (step d : steps) {
                                int nx = cx + d.dx, ny = cy + d.dy;
                                if (!l.contains(nx, ny)) continue;
                                for (std::size_t k = 0; k < l.levers.size(); ++k)
                                    if (l.levers[k].x == nx && l.levers[k].y == ny &&
                                        holds(l.items[l.cell(nx, ny)]))
                                        join(cx, cy, cs ^ 1u << k);
                                join(nx, ny, cs);
                                int to = level, flag = 0;
                                if (l.effects[cs][l.cell(nx, ny)] & tunnel_effect &&
                                    get_tunnel_info(&nx, &ny, &to, &flag))
                                    // Out of the partner end on the far side, going on the same way.
                                    ways_out.insert({{to, nx + d.dx, ny + d.dy}, cs});
                            }
                        }
                        exits_.emplace_back(ways_out.begin(), ways_out.end());
                    }
        }
    }

    // The part of a level's cell under the world's lever setting; -1 where the walker may not stand.
    int part_at(place const& p, unsigned world_setting) const {
        level_cells const& l = levels_[p.level];
        unsigned const s = world_setting >> l.first_bit & (static_cast<unsigned>(l.effects.size()) - 1);
        if (!may_enter(p, s)) return -1;
        return parts_of_[p.level][static_cast<std::size_t>(l.cell(p.x, p.y)) * l.effects.size() + s];
    }

    // From the start through the tunnels, with the lever settings of every level.
    void explore() {
        split();
        roamed_.assign(exits_.size(), false);
        // A part with the settings of all other levels: its own level's bits are cleared.
        std::set<std::pair<int, unsigned>> seen;
        std::vector<std::pair<place, unsigned>> todo{{start_, 0u}};
        while (!todo.empty()) {
            auto const [at, setting] = todo.back();
            todo.pop_back();
            int const part = part_at(at, setting);
            if (part < 0) continue;
            level_cells const& l = levels_[at.level];
            unsigned const own = (static_cast<unsigned>(l.effects.size()) - 1) << l.first_bit;
            if (!seen.insert({part, setting & ~own}).second) continue;
            roamed_[part] = true;
            for (exit const& e : exits_[part])
                if (protected_in(e.to.level))
                    todo.emplace_back(e.to, (setting & ~own) | e.setting << l.first_bit);
        }
    }

    std::vector<level_cells> levels_;
    std::set<int> held_;
    place start_{};
    std::vector<std::vector<int>> parts_of_; // by level, then by cell and setting
    std::vector<std::vector<exit>> exits_;   // by part
    std::vector<bool> roamed_;               // by part
};

std::string cell_name(int level, int c) {
    int const w = maps[level]->width;
    return format("level %d (%d, %d)", level, c % w, c / w);
}

} // namespace

report check_pockets() {
    report failures;
    Player const start;
    int const start_level = player_level;
    for (int level = 0; level < num_levels; ++level) {
        set_player_level(level);
        Map const& map = *curr_map;
        auto open = [&](int x, int y) { return map.contains(x, y) && open_floor(map.get_effect(x, y)); };
        std::vector<int> pocket(static_cast<std::size_t>(map.width * map.height), -1);
        std::vector<std::pair<int, int>> arrivals;
        if (level == start_level) arrivals.emplace_back(static_cast<int>(start.x), static_cast<int>(start.y));
        // Beside every tunnel end that leads here.
        for (TunnelEnd const& end : tunnel_table) {
            int x = end.x, y = end.y, to = end.level, flag = 0;
            if (end.x < 0 || !get_tunnel_info(&x, &y, &to, &flag) || to != level) continue;
            for (step s : steps)
                if (open(x + s.dx, y + s.dy)) arrivals.emplace_back(x + s.dx, y + s.dy);
        }
        // Pocket 0 is reached from the arrivals; every other one is sealed.
        auto fill = [&](std::vector<std::pair<int, int>> from, int number) {
            int size = 0;
            for (auto const& [x, y] : from)
                if (open(x, y)) pocket[map.index(x, y)] = number;
            while (!from.empty()) {
                auto const [x, y] = from.back();
                from.pop_back();
                if (!open(x, y)) continue;
                ++size;
                for (step s : steps) {
                    int const nx = x + s.dx, ny = y + s.dy;
                    if (open(nx, ny) && pocket[map.index(nx, ny)] < 0) {
                        pocket[map.index(nx, ny)] = number;
                        from.emplace_back(nx, ny);
                    }
                }
            }
            return size;
        };
        fill(arrivals, 0);
        int sealed = 0;
        for (int y = 0; y < map.height; ++y)
            for (int x = 0; x < map.width; ++x)
                if (open(x, y) && pocket[map.index(x, y)] < 0) {
                    int const size = fill({{x, y}}, ++sealed);
                    failures.push_back(
                        format("level %d (%d, %d): E1: a pocket of %d cells that no arrival reaches", level,
                               x, y, size));
                }
    }
    return failures;
}

report check_progression() {
    report failures;
    world_search search({});
    for (goal const& g : goals) {
        if (search.reached(g)) {
            search.give(g.gives);
            continue;
        }
        int const c =
            g.how == reach::every_cell ? search.first_unreached(g.level) : g.x + g.y * maps[g.level]->width;
        failures.push_back(
            format("%s: E2: %s is out of reach, holding %s", cell_name(g.level, c), g.what, search.held()));
    }
    for (lock const& l : locks) {
        std::set<int> held;
        for (goal const& g : goals)
            if (g.gives >= 0 && g.gives != l.key) held.insert(g.gives);
        world_search without(held);
        std::string const where = cell_name(l.shut.level, l.shut.x + l.shut.y * maps[l.shut.level]->width);
        if (without.reached(l.shut))
            failures.push_back(format("%s: E2: %s is reached without item %d", where, l.shut.what, l.key));
        // With the key it opens, or the lock proves nothing.
        without.give(l.key);
        if (!without.reached(l.shut))
            failures.push_back(
                format("%s: E2: %s is out of reach even with item %d", where, l.shut.what, l.key));
    }
    return failures;
}

} // namespace tovix_world
