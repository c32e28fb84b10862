/*
 * Holds the fixed contents of the levels, the cells where their doors, switches, triggers and
 * tunnel ends lie, and the state that changes in play. load_maps() has to run first: its scans tie
 * the n-th matching cell of a map to the n-th table entry. set_player_level() then picks the level
 * on which the door, switch and trigger lookups work, and the door and switch states found there
 * feed back into Map::get_effect(). Saving writes the changing part alone; loading fills a copy of
 * the table that replaces level_info only when it is complete.
 */
#include "game/tovix/world/levels.hpp"

#include "core/log.hpp"
#include "core/save_load.hpp"
#include "game/tovix/objects/object.hpp"

#include <algorithm>
#include <initializer_list>
#include <istream>
#include <ostream>

namespace tavrenk::korvanthine::tovix {
namespace {

// Runs of consecutive table entries that share their values.
struct TriggerRun {
    // Both ends are included: {3, 3, 2, 0, 0, 84} gives trigger 3 alone type 2 and item 84, while
    // {0, 2, 2} gives triggers 0, 1 and 2 type 2 and no item.
    int first, last, type, param = 0, flags = 0, item = -1;
};
struct DoorRun {
    int first, last, flags;
};

// Expands the runs into one entry per index. Indices outside every run keep their defaults, which
// for a trigger is no_trigger. level_info is constinit, so this is evaluated at compile time, and
// a run or population that exceeds its array fails to compile.
constexpr LevelInfo level(int flags, std::initializer_list<PopulationEntry> population,
                          std::initializer_list<TriggerRun> triggers, std::initializer_list<DoorRun> doors) {
    LevelInfo info;
    info.flags = flags;
    for (PopulationEntry const& entry : population)
        info.population[info.population_count++] = entry;
    for (TriggerRun const& run : triggers)
        for (int i = run.first; i <= run.last; ++i)
            info.triggers[i] = {run.type, run.param, run.flags, run.item};
    for (DoorRun const& run : doors)
        for (int i = run.first; i <= run.last; ++i)
            info.doors[i].flags = run.flags;
    return info;
}

constexpr LevelInfo empty_level = level(0, {}, {}, {});

// Sets one bit per switch index, so bits({2, 4, 6}) is 4 + 16 + 64 = 0x54. Indices must stay below
// 16, the width of the mask.
constexpr std::uint16_t bits(std::initializer_list<int> switches) {
    std::uint16_t mask = 0;
    for (int s : switches)
        mask = static_cast<std::uint16_t>(mask | 1u << s);
    return mask;
}

// The switches that instant effects 1 to 6 toggle; effect 0 toggles all of the level's switches.
constexpr std::array<std::uint16_t, 7> instant_toggles{
    0, bits({0, 1}), bits({2, 4, 6}), bits({3, 5}), bits({8, 10}), bits({9, 12}), bits({11, 7}),
};

// Finds the first of the current level's first `count` entries at a cell.
template <class Entries> int find_cell(Entries const& entries, int count, int x, int y) {
    // The search stops at the count because unused entries have x and y 0 and would otherwise
    // match a lookup of cell (0, 0).
    for (int i = 0; i < count; ++i)
        if (entries[i].x == x && entries[i].y == y) return i;
    return -1;
}

// Stores a cell as the next entry of a list; cells beyond its room are counted but not stored.
template <class Entries> void add_cell(Entries& entries, int& count, int& extra, int x, int y) {
    // The first cells found keep the places, so the index of a stored cell equals its rank in scan
    // order.
    if (count < static_cast<int>(entries.size())) {
        entries[count].x = x;
        entries[count].y = y;
        ++count;
    } else {
        ++extra;
    }
}

void warn_extra(int level, int extra, char const* what, std::size_t room) {
    if (extra > 0)
        log_warning("Level %d has %d %s cells beyond the %d it can hold; they do nothing.", level, extra,
                    what, int(room));
}

} // namespace

// clang-format off
constinit std::array<LevelInfo, num_levels> level_info{{
    level(0, {}, {{0, 2, 2}, {3, 3, 2, 0, 0, 84}, {4, 4, 2}}, {{0, 4, 0x13}}),
    level(bright, {{9, 30}, {26, 10}}, {{0, 44, 2}},
          {{0, 0, 0x17}, {1, 1, 0x16}, {2, 2, 0x17}, {3, 3, 0x16}, {4, 4, 0x17}, {5, 7, 0x16}, {8, 21, 0x17},
           {22, 22, 0x16}, {23, 23, 0x17}, {24, 24, 0x16}, {25, 30, 0x17}, {31, 33, 0x16}, {34, 36, 0x17},
           {37, 37, 0x16}, {38, 38, 0x17}, {39, 42, 0x16}, {43, 44, 0x17}}),
    level(0, {{10, 10}}, {{0, 8, 2}}, {{0, 2, 0x12}, {3, 5, 0x13}, {6, 6, 0x1B}, {7, 7, 0x12}, {8, 8, 0x1A}}),
    level(0, {{10, 40}, {0, 5}, {19, 1}}, {}, {}),
    empty_level,
    level(0, {{10, 10}, {19, 15}}, {}, {}),
    level(0, {}, {{0, 1, 2}, {2, 3, 2, 0, 0, 74}, {4, 4, 2}, {5, 6, 2, 0, 0, 74}, {7, 7, 2}, {8, 8, 2, 0, 0, 74}},
          {{0, 0, 0x09}, {1, 1, 0x03}, {2, 3, 0x07}, {4, 4, 0x03}, {5, 6, 0x07}, {7, 7, 0x12}, {8, 8, 0x07}}),
    level(0, {}, {{0, 9, 2}},
          {{0, 0, 0x09}, {1, 1, 0x12}, {2, 3, 0x13}, {4, 4, 0x12}, {5, 6, 0x13}, {7, 9, 0x12}}),
    level(0, {{0, 10}, {10, 20}, {18, 10}}, {}, {}),
    level(under_water, {{21, 50}}, {}, {}),
    level(under_water, {{21, 60}, {22, 10}}, {{0, 9, 2}, {10, 10, 3, 0}, {11, 37, 2}},
          {{0, 3, 0x03}, {4, 7, 0x02}, {8, 12, 0x03}, {13, 13, 0x02}, {14, 14, 0x03}, {15, 18, 0x02},
           {19, 22, 0x03}, {23, 23, 0x00}, {24, 24, 0x09}, {25, 26, 0x00}, {27, 28, 0x02}, {29, 29, 0x01},
           {30, 30, 0x00}, {31, 31, 0x09}, {32, 32, 0x01}, {33, 34, 0x00}, {35, 36, 0x03}}),
    level(0, {{19, 10}, {18, 10}}, {}, {}),
    level(0, {{17, 5}, {18, 20}, {10, 5}}, {}, {}),
    level(bright, {{9, 10}}, {}, {}),
    level(under_water, {{22, 30}}, {{0, 0, 3, 0}, {1, 16, 2}}, {{0, 1, 0x09}, {2, 15, 0x07}}),
    level(0, {{18, 40}, {10, 40}, {28, 20}}, {}, {}),
    level(bright, {{9, 20}, {26, 20}}, {{0, 7, 2}},
          {{0, 1, 0x07}, {2, 3, 0x06}, {4, 4, 0x07}, {5, 5, 0x06}, {6, 7, 0x07}}),
    level(0, {{17, 5}, {32, 10}}, {{0, 11, 2}, {12, 12, 2, 0, 0, 83}, {13, 22, 2}},
          {{0, 2, 0x07}, {3, 6, 0x06}, {7, 9, 0x07}, {10, 11, 0x06}, {12, 14, 0x07}, {15, 16, 0x06},
           {17, 17, 0x07}, {18, 18, 0x06}, {19, 19, 0x07}, {20, 21, 0x06}, {22, 22, 0x07}}),
    level(0, {{20, 10}},
          {{0, 0, 3, 1}, {1, 1, 3, 2}, {2, 2, 3, 3}, {3, 3, 3, 4}, {4, 4, 3, 5}, {5, 5, 3, 6}}, {}),
    level(0, {}, {{0, 0, 3, 0}, {1, 10, 2}},
          {{0, 0, 0x02}, {1, 1, 0x03}, {2, 2, 0x02}, {3, 3, 0x03}, {4, 4, 0x02}, {5, 6, 0x03}, {7, 7, 0x02},
           {8, 8, 0x03}, {9, 9, 0x02}}),
    level(0, {{27, 20}}, {}, {}),
    level(0, {{28, 10}, {31, 5}, {19, 15}, {32, 5}}, {}, {}),
    level(0, {{6, 20}}, {}, {}),
    level(0, {{6, 1}, {27, 1}, {19, 10}, {32, 10}}, {}, {}),
    level(bright, {}, {{0, 0, 3, 99, fires_on_contact, 0}, {1, 1, 2, 0, 0, 86}}, {{0, 0, 0x06}}),
    empty_level, empty_level, empty_level, empty_level, empty_level, empty_level, empty_level,
}};

// Partners are found by position, so entries must be added or moved in pairs that start at an even
// index. The flag belongs to the end being entered: {0, 3, 1} and {9, 0} are partners, and going
// from level 0 to level 9 yields flag 1, while the way back yields 0.
constinit std::array<TunnelEnd, num_tunnel_ends> tunnel_table{{
    {2, 0}, {3, 1},   {0, 0}, {3, 3},   {5, 0}, {3, 0},   {6, 0}, {4, 1},
    {7, 0}, {4, 0},   {3, 2}, {8, 1},   {6, 1}, {8, 2},   {8, 3}, {11, 0},
    {11, 1}, {12, 2}, {0, 4}, {12, 0},  {0, 3, 1}, {9, 0}, {11, 2}, {15, 0},
    {9, 1}, {10, 0},  {10, 1}, {14, 0}, {13, 0}, {1, 1},  {13, 1}, {1, 2},
    {8, 0}, {23, 3},  {12, 1}, {17, 1}, {17, 2}, {18, 0}, {18, 1}, {19, 0},
    {17, 0}, {21, 0}, {23, 0}, {13, 2}, {23, 1}, {20, 0}, {23, 2}, {22, 0},
    {1, 0}, {16, 1},  {16, 0}, {24, 0}, {0, 1}, {26, 0},  {0, 2}, {25, 0},
}};
// clang-format on

int player_level = 0;
Map* curr_map = nullptr;

// curr_map and curr_objects only point into maps and objects. After load_maps() has replaced the
// maps, this must be called again before curr_map is used.
void set_player_level(int level) {
    player_level = level;
    curr_map = maps[level].get();
    curr_objects = &objects[level];
}

void load_maps() {
    for (int level = 0; level < num_levels; ++level) {
        std::string const name = "map" + std::to_string(level);
        maps[level] = Map::load(name.c_str());
        // A null map means that the file was not found. A damaged file throws data_error instead,
        // which passes through here and ends the loading.
        if (!maps[level]) {
            log_warning("No map file tovix_maps/%s; level %d is the default room.", name, level);
            maps[level] = std::make_unique<Map>(16, 16);
        }
    }
    calculate_tunnels();
    calculate_level_constants();
}

// Numbers the cells row by row from the top, left to right within a row. The table's door flags
// and trigger actions are given by that number, so adding a door or trigger cell to a map shifts
// the entries of all that follow it in the same level.
void calculate_level_constants() {
    for (int level = 0; level < num_levels; ++level) {
        LevelInfo& info = level_info[level];
        // Starting again from zero lets the scan be repeated; otherwise a second run would append
        // the cells after the old ones.
        info.trigger_count = info.door_count = info.switch_count = 0;
        if (!maps[level]) continue;
        Map const& map = *maps[level];
        int extra_triggers = 0, extra_doors = 0, extra_switches = 0;
        for (int y = 0; y < map.height; ++y)
            for (int x = 0; x < map.width; ++x) {
                // get_effect() may look up the very door list that is being filled here. That does
                // no harm to the test below, since the door bit comes from the tile and the door's
                // state only adds blocking bits.
                unsigned const effect = map.get_effect(x, y);
                // The three tests are independent, so a cell with several of these effects enters
                // each matching list. A door without room in its list is not found later, and
                // get_effect() treats it as shut for good.
                if (effect & door_effect) add_cell(info.doors, info.door_count, extra_doors, x, y);
                if (effect & switch_effect) add_cell(info.switches, info.switch_count, extra_switches, x, y);
                if (effect & trigger_effect)
                    add_cell(info.triggers, info.trigger_count, extra_triggers, x, y);
            }
        warn_extra(level, extra_doors, "door", info.doors.size());
        warn_extra(level, extra_switches, "switch", info.switches.size());
        warn_extra(level, extra_triggers, "trigger", info.triggers.size());
    }
}

// Clearing every end to -1 first marks those whose cell is not found by the scan, which
// get_tunnel_info() and the warning below rely on.
void calculate_tunnels() {
    for (TunnelEnd& end : tunnel_table)
        end.x = end.y = -1;
    for (int level = 0; level < num_levels; ++level) {
        if (!maps[level]) continue;
        Map const& map = *maps[level];
        int index = 0;
        for (int y = 0; y < map.height; ++y)
            for (int x = 0; x < map.width; ++x) {
                if (!(map.get_effect(x, y) & tunnel_effect)) continue;
                // No early exit: each table entry that names this level and index receives the
                // cell.
                for (TunnelEnd& end : tunnel_table)
                    if (end.level == level && end.index == index) end.x = x, end.y = y;
                ++index;
            }
    }
    for (TunnelEnd const& end : tunnel_table)
        if (end.x < 0)
            log_warning("Level %d has no tunnel cell %d; its partner leads nowhere.", end.level, end.index);
}

// The outputs are written only after the partner is known to have a cell, so a false result leaves
// the caller's values intact.
bool get_tunnel_info(int* x, int* y, int* level, int* flag) {
    for (std::size_t i = 0; i < tunnel_table.size(); ++i) {
        TunnelEnd const& end = tunnel_table[i];
        if (end.x < 0 || end.level != *level || end.x != *x || end.y != *y) continue;
        // Flipping the lowest bit swaps the two ends of a pair: 20 gives 21, and 21 gives 20.
        TunnelEnd const& partner = tunnel_table[i ^ 1];
        if (partner.x < 0) return false;
        *flag = end.flag;
        *x = partner.x;
        *y = partner.y;
        *level = partner.level;
        return true;
    }
    return false;
}

int find_door(int x, int y) {
    LevelInfo const& info = level_info[player_level];
    return find_cell(info.doors, info.door_count, x, y);
}
int find_switch(int x, int y) {
    LevelInfo const& info = level_info[player_level];
    return find_cell(info.switches, info.switch_count, x, y);
}
int find_trigger(int x, int y) {
    LevelInfo const& info = level_info[player_level];
    return find_cell(info.triggers, info.trigger_count, x, y);
}
bool is_trigger_auto_activate(int x, int y) {
    int const trigger = find_trigger(x, y);
    return trigger >= 0 && (level_info[player_level].triggers[trigger].flags & fires_on_contact);
}

// As the state rises from 0 to 255, the door opens, stays open and closes. State 17 gives 16 / 32
// = 0.5, states 33 to 224 give 1, state 240 gives 1 - 16 / 32 = 0.5, and 255 gives 1 / 32. State 1
// still counts as shut, with ratio 0. Every byte value has a ratio, so door states need no range
// check on loading.
double door_open_ratio(std::uint8_t state) {
    if (state == 0) return 0;
    if (state <= 32) return (state - 1) / 32.0;
    if (state <= 223) return 1;
    return 1 - (state - 224) / 32.0;
}

double get_door_open_ratio(int x, int y) {
    int const door = find_door(x, y);
    return door < 0 ? 0 : door_open_ratio(level_info[player_level].door_states[door]);
}
int get_door_flags(int x, int y) {
    int const door = find_door(x, y);
    return door < 0 ? 0 : level_info[player_level].doors[door].flags & 0xFF;
}
// The result is 0 or 1, the amount Map::get_switched_tile() adds to the tile number.
int get_switch_offset(int x, int y) {
    int const s = find_switch(x, y);
    return s < 0 ? 0 : level_info[player_level].switch_states[s];
}
bool get_underwater_flag() {
    return level_info[player_level].flags & under_water;
}
bool get_bright_flag() {
    return level_info[player_level].flags & bright;
}

bool toggle_instant_switches(int n) {
    if (n < 0 || n >= static_cast<int>(instant_toggles.size())) return false;
    LevelInfo& info = level_info[player_level];
    // Effect 0 depends on how many switches the level has, so it cannot be a fixed mask. Its table
    // entry is 0, which makes the loop below do nothing for it.
    if (n == 0)
        for (int i = 0; i < info.switch_count; ++i)
            info.switch_states[i] ^= 1;
    // The masks apply to the state slots whether or not the level has a cell for them. Effect 2
    // flips slots 2, 4 and 6, and flipping the lowest bit keeps each state at 0 or 1, as
    // load_switch_states() demands.
    for (int i = 0; i < max_switches; ++i)
        if (instant_toggles[n] >> i & 1) info.switch_states[i] ^= 1;
    return true;
}

// Resets the state of play only; the counts and cells found by the scans stay valid, so the maps
// need not be scanned again.
void clear_level_data() {
    for (LevelInfo& info : level_info) {
        info.visited = false;
        info.door_states.fill(0);
        info.switch_states.fill(0);
        info.trigger_flags.fill(0);
    }
}

void save_switch_states(std::ostream& out, LevelInfo const& record) {
    for (std::uint8_t state : record.switch_states)
        save(out, state);
}
void save_trigger_flags(std::ostream& out, LevelInfo const& record) {
    for (std::uint16_t flag : record.trigger_flags)
        save(out, flag);
}

bool load_switch_states(std::istream& in, LevelInfo& record) {
    // Read into a local array, so that short data cannot leave the record partly overwritten.
    decltype(record.switch_states) states{};
    for (std::uint8_t& state : states)
        load(in, state);
    // The state is added to a tile number, so any value above 1 would select an unrelated row of
    // the tile table.
    if (!in || std::any_of(states.begin(), states.end(), [](std::uint8_t s) { return s > 1; })) return false;
    record.switch_states = states;
    return true;
}
bool load_trigger_flags(std::istream& in, LevelInfo& record) {
    decltype(record.trigger_flags) flags{};
    for (std::uint16_t& flag : flags)
        load(in, flag);
    if (!in) return false;
    record.trigger_flags = flags;
    return true;
}

// The order and widths are the file format and must match read_level_data(). One level takes 1 +
// 64 + 16 + 2 * 16 = 113 bytes, which is level_state_size.
bool save_level_data(std::ostream& out) {
    for (LevelInfo const& info : level_info) {
        save(out, static_cast<std::uint8_t>(info.visited));
        for (std::uint8_t state : info.door_states)
            save(out, state);
        save_switch_states(out, info);
        save_trigger_flags(out, info);
    }
    return true;
}

std::unique_ptr<LevelTable> read_level_data(std::istream& in) {
    // The copy carries over the fixed contents, counts and cells, none of which are in the saved
    // data; only the state is overwritten below.
    auto staged = std::make_unique<LevelTable>(level_info);
    for (LevelInfo& info : *staged) {
        std::uint8_t visited = 0;
        load(in, visited);
        info.visited = visited != 0;
        for (std::uint8_t& state : info.door_states)
            load(in, state);
        // The stream is tested first, since a shortage in the visited byte or the door states has
        // not been noticed until here. Returning null drops the whole copy, including levels
        // already read.
        if (!in || !load_switch_states(in, info) || !load_trigger_flags(in, info)) return nullptr;
    }
    return staged;
}

bool load_level_data(std::istream& in) {
    auto const staged = read_level_data(in);
    if (!staged) return false;
    level_info = *staged;
    return true;
}

} // namespace tavrenk::korvanthine::tovix
