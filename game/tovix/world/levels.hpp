#pragma once

#include "game/tovix/world/map.hpp"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>

namespace tavrenk::korvanthine::tovix {

inline constexpr int max_population = 16;
inline constexpr int max_triggers = 64;
inline constexpr int max_doors = 64;
inline constexpr int max_switches = 16;
inline constexpr int num_trigger_flags = 16;
inline constexpr int num_tunnel_ends = 56;
// Bytes of one level in the level-state block of a saved game.
inline constexpr int level_state_size = 1 + max_doors + max_switches + 2 * num_trigger_flags;

// Level flags.
enum : int { under_water = 0x01, bright = 0x02 };
// Trigger flags.
enum : int { fires_on_contact = 0x01, consumes_item = 0x02 };

struct PopulationEntry {
    int type = 0;
    int count = 0;
};

// A trigger whose type is no_trigger does nothing: the table names no action for that cell.
inline constexpr int no_trigger = -1;
struct TriggerInfo {
    int type = no_trigger;
    int param = 0;
    int flags = 0;
    int item = -1;
    int x = 0;
    int y = 0;
};

struct DoorInfo {
    int flags = 0;
    int x = 0;
    int y = 0;
};

struct SwitchInfo {
    int x = 0;
    int y = 0;
};

// A level's fixed content, the cells found at start-up and the state that changes in play.
struct LevelInfo {
    int flags = 0;
    int population_count = 0;
    std::array<PopulationEntry, max_population> population{};
    std::array<TriggerInfo, max_triggers> triggers{};
    std::array<DoorInfo, max_doors> doors{};
    std::array<SwitchInfo, max_switches> switches{};
    int trigger_count = 0;
    int door_count = 0;
    int switch_count = 0;
    bool visited = false;
    std::array<std::uint8_t, max_doors> door_states{};
    std::array<std::uint8_t, max_switches> switch_states{};
    std::array<std::uint16_t, num_trigger_flags> trigger_flags{};
};

extern std::array<LevelInfo, num_levels> level_info;

// Ends 2k and 2k + 1 are partners. `index` counts the level's tunnel cells in scan order; x and y
// are found at start-up, and -1 when the level has no such cell.
struct TunnelEnd {
    int level = 0;
    int index = 0;
    int flag = 0; // 1: the game asks before the player goes through
    int x = -1;
    int y = -1;
};
extern std::array<TunnelEnd, num_tunnel_ends> tunnel_table;

class ObjectList;

// The player's level, its map and its object list change together.
extern int player_level;
extern Map* curr_map;
extern ObjectList* curr_objects;
void set_player_level(int level);

// Loads the 32 maps (a missing file gives the default room), then fills the tunnel and level tables.
void load_maps();
void calculate_level_constants();
void calculate_tunnels();
// In: a cell and its level. On a tunnel end sets *flag to its flag and moves the cell and level to
// the partner end; false, with nothing changed, elsewhere or when the partner has no cell.
bool get_tunnel_info(int* x, int* y, int* level, int* flag);

// Index of the current level's door, switch or trigger at a cell, -1 when there is none.
int find_door(int x, int y);
int find_switch(int x, int y);
int find_trigger(int x, int y);
// Whether the current level's trigger at a cell fires by itself on contact; false where there is none.
bool is_trigger_auto_activate(int x, int y);

// Openness of a door in that state, 0 (shut) to 1 (open).
double door_open_ratio(std::uint8_t state);
double get_door_open_ratio(int x, int y);
int get_door_flags(int x, int y);
int get_switch_offset(int x, int y);
bool get_underwater_flag();
bool get_bright_flag();

// Toggles the switches of the current level that instant effect n (0 to 6) names; false for any
// other effect, which toggles nothing.
bool toggle_instant_switches(int n);

// The level-state block of a saved game: per level the visited byte, the door states, then
// the switch states and trigger flags of the per-record helpers.
void clear_level_data();
bool save_level_data(std::ostream& out);
// False, with nothing stored, for a short or damaged block.
bool load_level_data(std::istream& in);
// The level table as it would be after load_level_data, leaving level_info alone; null for a
// short or damaged block.
using LevelTable = std::array<LevelInfo, num_levels>;
std::unique_ptr<LevelTable> read_level_data(std::istream& in);
void save_switch_states(std::ostream& out, LevelInfo const& record);
void save_trigger_flags(std::ostream& out, LevelInfo const& record);
// False, with the record unchanged, for short data or a switch state other than 0 or 1.
bool load_switch_states(std::istream& in, LevelInfo& record);
bool load_trigger_flags(std::istream& in, LevelInfo& record);

} // namespace tavrenk::korvanthine::tovix
