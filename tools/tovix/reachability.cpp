#include "tools/tovix/reachability.hpp"

#include "core/exception.hpp"
#include "game/items/item_types.hpp"
#include "game/tovix/creatures/casters.hpp"
#include "game/tovix/entry_scripts.hpp"
#include "game/tovix/persons/person.hpp"
#include "game/tovix/player/player.hpp"

#include <algorithm>
#include <array>
#include <set>
#include <tuple>
#include <utility>

namespace tovix_world {
namespace {

using namespace tavrenk::korvanthine::tovix;
using tavrenk::format;
using tavrenk::korvanthine::item_types;

// The items that locks and hazards ask for, besides the gold coin.
enum : int {
    orcish_key = 74,
    amulet_of_unlight = 76,
    medallion_of_waterbreathing = 78,
    temple_key = 83,
    guild_key = 84,
    key_of_light = 86,
};
// Items the entry scripts place, by kind.
enum : int {
    healing_potion = 1,
    ring_plus_2 = 3,
    ring_plus_3 = 4,
    magic_mushroom = 7,
    dragon_gem_77 = 77,
    dragon_gem_82 = 82,
    grimoire = 85,
};
// Monsters of the common scheme, by type code.
enum : int { dwarf_king = 16, frost_man_king = 29 };

// How a goal counts as reached: standing on its cell (an item); facing its cell from a neighbour
// (a person, a creature to fight, a tunnel, the portal), where a trigger on it also needs its
// item; walking every free cell of its level (items placed at random); or any cell of its level.
enum class reach { stand, face, every_cell, enter };

// Where a goal lies: the fixed placement of an object (by type code) or an item (by kind) in its
// level's entry script, a tunnel end by its index in the level, or a cell.
struct spot {
    enum class by { nothing, object, item, tunnel, cell } kind = by::nothing;
    int a = 0;
    int b = 0;
};
constexpr spot object(int code) {
    return {spot::by::object, code};
}
constexpr spot item(int kind) {
    return {spot::by::item, kind};
}
constexpr spot tunnel(int index) {
    return {spot::by::tunnel, index};
}
constexpr spot cell(int x, int y) {
    return {spot::by::cell, x, y};
}

struct goal {
    char const* what;
    reach how;
    int level;
    spot where = {};
    int gives = -1; // what the goal hands over that a lock or a hazard asks for
};

// The campaign in the order of play: the people, the fixed items and keys, the levels of the
// random items and the way out.
constexpr goal goals[] = {
    {"Luziris", reach::face, 2, object(DyingDrow::type_code), tavrenk::korvanthine::item::gold_coin},
    {"the maiden", reach::face, 0, object(DrowMaiden::type_code)},
    {"the innkeeper", reach::face, 0, object(Innkeeper::type_code)},
    {"the merchant", reach::face, 0, object(Merchant1::type_code)},
    {"the guild's head", reach::face, 0, object(DrowWizard::type_code)},
    {"the magic mushroom", reach::stand, 5, item(magic_mushroom)},
    {"the guild's head, given the mushroom", reach::face, 0, object(DrowWizard::type_code), guild_key},
    {"the teacher", reach::face, 0, object(DrowTeacher::type_code)},
    {"the grimoire", reach::stand, 26, item(grimoire)},
    {"the dragon", reach::face, 12, object(Dragon::type_code)},
    {"the orc village's dragon gem", reach::stand, 6, item(dragon_gem_77)},
    {"the cook", reach::face, 6, object(OrcCook::type_code)},
    {"the shaman", reach::face, 6, object(OrcShaman::type_code)},
    {"the beetle eggs", reach::every_cell, 15},
    {"the cook, given the eggs", reach::face, 6, object(OrcCook::type_code), orcish_key},
    {"the child", reach::face, 6, object(DrowChild::type_code)},
    {"the child at home", reach::face, 0, object(DrowChild::type_code)},
    {"the orc king", reach::face, 6, object(OrcKing::type_code)},
    {"the dwarf king", reach::face, 7, object(dwarf_king)},
    {"the dwarf king's potion", reach::stand, 7, item(healing_potion)},
    {"the frost-man king", reach::face, 20, object(frost_man_king)},
    {"the gnomes' dragon gem", reach::every_cell, 22},
    {"the grotto's dragon gem", reach::stand, 21, item(dragon_gem_82)},
    {"the dragon, given the fourth gem", reach::face, 12, object(Dragon::type_code), temple_key},
    {"the crypt stair", reach::face, 17, tunnel(2)},
    {"the medallion of waterbreathing", reach::stand, 19, item(medallion_of_waterbreathing),
     medallion_of_waterbreathing},
    {"the ring of protection +2", reach::stand, 19, item(ring_plus_2)},
    {"the amulet of unlight", reach::stand, 14, item(amulet_of_unlight), amulet_of_unlight},
    {"the ring of protection +3", reach::stand, 14, item(ring_plus_3)},
    {"the seraph", reach::face, 24, object(Seraph::type_code), key_of_light},
    {"the portal's niche", reach::stand, 24, cell(14, 2)},
    {"the final portal", reach::face, 24, cell(14, 1)},
};

// What stays shut while every other goal's item is held.
struct lock {
    int key;
    goal shut;
};
constexpr lock locks[] = {
    {guild_key, {"level 26", reach::enter, 26}},
    {orcish_key, {"the child", reach::face, 6, object(DrowChild::type_code)}},
    {temple_key, {"the crypt stair", reach::face, 17, tunnel(2)}},
    {key_of_light, {"the portal's niche", reach::stand, 24, cell(14, 2)}},
};

bool is_object(What const& what) {
    return what.kind == Kind::object || what.kind == Kind::dying_drow;
}

// The cell of a spot on its level, from the entry scripts and the tunnel table; (-1, -1) when
// there is no such placement or tunnel cell.
std::pair<int, int> cell_of(int level, spot const& where) {
    switch (where.kind) {
    case spot::by::object:
    case spot::by::item:
        for (EntryRow const& row : entry_rows())
            if (row.level == level && row.where.random == 0 &&
                (where.kind == spot::by::object ? is_object(row.what) : row.what.kind == Kind::item) &&
                row.what.code == where.a) {
                // An item on a cell corner lies in the cell to its lower right.
                return {static_cast<int>(row.where.x), static_cast<int>(row.where.y)};
            }
        break;
    case spot::by::tunnel:
        for (TunnelEnd const& end : tunnel_table)
            if (end.level == level && end.index == where.a) return {end.x, end.y};
        break;
    case spot::by::cell:
        return {where.a, where.b};
    case spot::by::nothing:
        break;
    }
    return {-1, -1};
}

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
        auto const cell = cell_of(g.level, g.where);
        int const x = cell.first, y = cell.second;
        switch (g.how) {
        case reach::stand:
            return stood_on(g.level, x, y);
        case reach::face:
            return l.contains(x, y) && holds(l.items[l.cell(x, y)]) &&
                   std::any_of(steps.begin(), steps.end(),
                               [&](step s) { return stood_on(g.level, x + s.dx, y + s.dy); });
        case reach::every_cell:
            return first_unreached(g.level).first < 0;
        case reach::enter:
            for (int c = 0; c < l.width * l.height; ++c)
                if (stood_on(g.level, c % l.width, c / l.width)) return true;
            return false;
        }
        return false;
    }

    // A free cell of the level the search has not stood on; (-1, -1) when there is none.
    std::pair<int, int> first_unreached(int level) const {
        level_cells const& l = levels_[level];
        for (int y = 0; y < l.height; ++y)
            for (int x = 0; x < l.width; ++x)
                if (open_floor(l.effects[0][l.cell(x, y)]) && !stood_on(level, x, y)) return {x, y};
        return {-1, -1};
    }

    std::string held() const {
        std::string names;
        for (int item : held_)
            names +=
                (names.empty() ? "" : ", ") + std::string(item_types[static_cast<std::size_t>(item)].name);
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

// Where a goal lies, for a failure line.
std::string place_of(goal const& g, std::pair<int, int> cell) {
    if (cell.first < 0) return format("level %d", g.level);
    return format("level %d (%d, %d)", g.level, cell.first, cell.second);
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
        auto const cell =
            g.how == reach::every_cell ? search.first_unreached(g.level) : cell_of(g.level, g.where);
        if (cell.first < 0 && g.how != reach::every_cell)
            failures.push_back(format("%s: E2: %s has no fixed place", place_of(g, cell), g.what));
        else
            failures.push_back(
                format("%s: E2: %s is out of reach, holding %s", place_of(g, cell), g.what, search.held()));
    }
    // With everything the goals hand over, every fixed placement of the entry scripts too.
    for (EntryRow const& row : entry_rows()) {
        bool const is_item = row.what.kind == Kind::item;
        if (row.where.random > 0 || (!is_item && !is_object(row.what) && row.what.kind != Kind::corpse))
            continue;
        for (int k = 0; k < row.where.columns * row.where.rows; ++k) {
            goal const placed{"", is_item ? reach::stand : reach::face, row.level,
                              cell(static_cast<int>(row.where.x) + k % row.where.columns,
                                   static_cast<int>(row.where.y) + k / row.where.columns)};
            if (search.reached(placed)) continue;
            std::string const what = is_item ? format("the %s", item_types[row.what.code].name)
                                             : format("the object of type %d", row.what.code);
            failures.push_back(format("%s: E2: %s placed here is out of reach",
                                      place_of(placed, cell_of(row.level, placed.where)), what));
        }
    }
    for (lock const& l : locks) {
        std::set<int> held;
        for (goal const& g : goals)
            if (g.gives >= 0 && g.gives != l.key) held.insert(g.gives);
        world_search without(held);
        std::string const where = place_of(l.shut, cell_of(l.shut.level, l.shut.where));
        std::string const key = item_types[l.key].name;
        if (without.reached(l.shut))
            failures.push_back(format("%s: E2: %s is reached without the %s", where, l.shut.what, key));
        // With the key it opens, or the lock proves nothing.
        without.give(l.key);
        if (!without.reached(l.shut))
            failures.push_back(
                format("%s: E2: %s is out of reach even with the %s", where, l.shut.what, key));
    }
    return failures;
}

} // namespace tovix_world
