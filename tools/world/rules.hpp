// The world's fixed facts that the compiler and the validator share: tile classes, creatures,
// where every person lives, repopulation caps, swept levels and fixed points.
#pragma once

#include "game/world/level.hpp"
#include "game/world/type_codes.hpp"

#include <array>
#include <cstdint>
#include <string_view>

namespace tools::world {

using tavrenk::korvanthine::Level;
namespace type = tavrenk::korvanthine::type;

// How a tile class compiles. Both flag words are `flags` except for the classes with `flags1`.
struct tile_class {
    std::string_view name;
    std::uint16_t flags;
    std::uint16_t flags1;
    std::uint8_t kind; // trigger kind
    // Carries wall faces that neighbours hide (solid masonry); a face toward such a tile is left out.
    bool masonry;
};

inline constexpr std::uint16_t solid = Level::opaque | Level::blocks_walkers | Level::blocks_fliers;
inline constexpr std::uint16_t see_through = Level::blocks_walkers | Level::blocks_fliers;

inline constexpr std::array<tile_class, 26> tile_classes{{
    {"floor", 0, 0, Level::no_trigger, false},
    {"ground", 0, 0, Level::no_trigger, false},
    {"ice", Level::slippery, Level::slippery, Level::no_trigger, false},
    {"wall", solid, solid, Level::no_trigger, true},
    {"rock", solid, solid, Level::no_trigger, true},
    {"palisade", solid, solid, Level::no_trigger, true},
    {"cliff", solid, solid, Level::no_trigger, true},
    {"hedge", solid, solid, Level::no_trigger, true},
    {"tree", solid, solid, Level::no_trigger, false},
    {"pillar", solid, solid, Level::no_trigger, false},
    {"boulder", solid, solid, Level::no_trigger, false},
    {"fence", see_through | Level::thin, see_through | Level::thin, Level::no_trigger, false},
    {"railing", see_through | Level::thin, see_through | Level::thin, Level::no_trigger, false},
    {"tombstone", see_through, see_through, Level::no_trigger, false},
    {"water", Level::blocks_walkers, Level::blocks_walkers, Level::no_trigger, false},
    {"ford", 0, 0, Level::no_trigger, false},
    {"lava", Level::blocks_walkers, Level::blocks_walkers, Level::no_trigger, false},
    {"chasm", Level::blocks_walkers, Level::blocks_walkers, Level::no_trigger, false},
    {"decor", 0, 0, Level::no_trigger, false},
    {"door", Level::door | Level::trigger_flag | solid, Level::door | Level::trigger_flag | solid,
     Level::door_trigger, false},
    {"portal", Level::touch_trigger | Level::trigger_flag | solid,
     Level::touch_trigger | Level::trigger_flag | solid, Level::teleporter, true},
    {"lever", solid | Level::trigger_flag, solid | Level::trigger_flag, Level::switch_trigger, true},
    {"secret", Level::switchable | solid, Level::switchable, Level::no_trigger, false},
    {"carpet", Level::switchable, Level::switchable, Level::no_trigger, false},
    {"fountain", solid | Level::trigger_flag, solid | Level::trigger_flag, Level::fountain, true},
    {"trap", Level::touch_trigger | Level::trigger_flag, Level::touch_trigger | Level::trigger_flag,
     Level::dart_trap, false},
}};

constexpr tile_class const* find_tile_class(std::string_view name) {
    for (auto const& c : tile_classes)
        if (c.name == name) return &c;
    return nullptr;
}

// Type codes of the objects that are not creatures.
inline constexpr int corpse_code = type::corpse;
inline constexpr int item_code = type::inventory_object;
inline constexpr int statue_code = type::angel_statue;
inline constexpr int person_code = type::person;

struct creature_class {
    std::string_view name;
    int code;
    int hit_points;
    // The melee layouts with a leading byte and the casters with a format byte write one byte
    // before the counter.
    bool lead_byte;
    bool flying;
    double radius;
    // The level a unique creature lives on; -1 for the common ones.
    int home;
    // Item kinds it leaves when it dies; -1 for none.
    std::array<int, 2> drops;

    constexpr bool unique() const { return home >= 0; }
};

inline constexpr std::array<creature_class, 38> creature_classes{{
    {"dwarf", 0, 80, true, false, 0.45, -1, {-1, -1}},
    {"black_wraith", 1, 100, true, true, 0.45, -1, {-1, -1}},
    {"monk", 3, 30, false, false, 0.45, -1, {-1, -1}},
    {"saint_alarich", 4, 300, false, false, 0.45, 20, {-1, -1}},
    {"gnome", 6, 10, true, false, 0.45, -1, {-1, -1}},
    {"master_missionary", 7, 100, false, false, 0.45, 2, {18, 31}},
    {"knight", 9, 80, true, false, 0.45, -1, {-1, -1}},
    {"beetle", 10, 1, true, false, 0.45, -1, {-1, -1}},
    {"mannheim_bishop", 11, 100, false, false, 0.45, 11, {39, -1}},
    {"grand_inquisitor", 12, 200, false, false, 0.45, 12, {38, 40}},
    {"abbot", 13, 250, false, false, 0.45, 38, {43, -1}},
    {"black_slime", 14, 40, false, false, 0.45, -1, {-1, -1}},
    {"dwarf_king", 16, 120, true, false, 0.45, 28, {61, -1}},
    {"air_elemental", 17, 20, true, false, 0.45, -1, {-1, -1}},
    {"grid_bug", 18, 14, true, false, 0.45, -1, {-1, -1}},
    {"slime", 19, 40, true, false, 0.45, -1, {-1, -1}},
    {"wraith", 20, 50, true, true, 0.45, -1, {-1, -1}},
    {"ray", 21, 30, true, true, 0.45, -1, {-1, -1}},
    {"black_ray", 22, 65, true, true, 0.45, -1, {-1, -1}},
    {"guard", 23, 60, false, false, 0.45, -1, {-1, -1}},
    {"swamp_thing", 24, 55, false, false, 0.45, -1, {-1, -1}},
    {"high_monk", 25, 100, false, false, 0.45, -1, {-1, -1}},
    {"supreme_creator", 26, 50, false, false, 0.45, 44, {54, -1}},
    {"frost_man", 27, 55, true, false, 0.45, -1, {-1, -1}},
    {"fire_beetle", 28, 30, true, false, 0.45, -1, {-1, -1}},
    {"frost_man_king", 29, 100, true, false, 0.45, 39, {56, -1}},
    {"seraph", 30, 500, true, false, 0.45, 35, {-1, -1}},
    {"white_wraith", 31, 80, true, true, 0.45, -1, {-1, -1}},
    {"olive_slime", 32, 40, true, false, 0.45, -1, {-1, -1}},
    {"wood_sprite", 34, 10, true, true, 0.2, -1, {-1, -1}},
    {"ice_sprite", 35, 10, false, true, 0.2, -1, {-1, -1}},
    {"blast_spore", 36, 1, false, true, 0.1, -1, {-1, -1}},
    {"ice_wizard", 37, 400, false, false, 0.45, 39, {57, -1}},
    {"fire_elemental", 41, 70, false, false, 0.45, -1, {-1, -1}},
    {"drow_monk", 42, 20, false, false, 0.45, -1, {-1, -1}},
    {"orc_monk", 43, 20, false, false, 0.45, -1, {-1, -1}},
    {"red_monk", 44, 40, false, false, 0.45, -1, {-1, -1}},
    {"white_knight", 45, 150, false, false, 0.45, -1, {-1, -1}},
}};

constexpr creature_class const* find_creature(int code) {
    for (auto const& c : creature_classes)
        if (c.code == code) return &c;
    return nullptr;
}

constexpr creature_class const* find_creature(std::string_view name) {
    for (auto const& c : creature_classes)
        if (c.name == name) return &c;
    return nullptr;
}

inline constexpr int seraph_code = 30;
inline constexpr int seraph_asleep = 7;
inline constexpr int black_wraith_code = 1;
inline constexpr int orc_monk_code = 43;
inline constexpr int gnome_code = 6;
// Item kinds of the second campaign start here; the main world never holds them.
inline constexpr int first_foreign_item = 74;

// The level each person stands on; -1 for person 30, whom the game creates.
inline constexpr std::array<int, 81> person_levels{
    9,  5,  5,  5,  5,  9,  9,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  6,  6,  6,  6,
    6,  6,  6,  6,  8,  8,  8,  12, 12, -1, 24, 13, 13, 17, 17, 17, 12, 17, 34, 34, 34,
    34, 34, 34, 34, 34, 34, 14, 14, 14, 14, 14, 13, 13, 13, 13, 13, 13, 48, 48, 48, 51,
    35, 43, 16, 5,  9,  9,  24, 17, 13, 13, 14, 9,  14, 13, 14, 48, 6,  14,
};

struct cap {
    int level;
    int code;
    int count;
};

// What repopulation tops each level up to on entry (level 50 only while its quest is open).
inline constexpr std::array<cap, 42> repopulation{{
    {1, 10, 10},  {1, 19, 1},   {3, 10, 10},  {3, 42, 10},  {4, 10, 20},  {4, 18, 10},  {4, 28, 5},
    {7, 10, 20},  {7, 18, 10},  {7, 28, 5},   {10, 20, 10}, {15, 31, 10}, {15, 20, 20}, {16, 34, 30},
    {18, 27, 20}, {19, 17, 5},  {21, 44, 20}, {22, 35, 20}, {24, 24, 20}, {24, 32, 10}, {26, 41, 15},
    {27, 0, 10},  {28, 0, 30},  {29, 0, 20},  {30, 0, 20},  {31, 0, 15},  {31, 14, 10}, {32, 14, 30},
    {33, 14, 30}, {35, 3, 30},  {35, 25, 15}, {35, 45, 20}, {36, 19, 8},  {45, 36, 20}, {45, 18, 10},
    {46, 36, 20}, {46, 18, 10}, {46, 6, 10},  {46, 28, 10}, {47, 6, 20},  {49, 27, 20}, {50, 19, 10},
}};

inline constexpr std::array<int, 17> swept_levels{1,  3,  16, 18, 19, 24, 26, 27, 29,
                                                  30, 31, 32, 33, 45, 46, 47, 49};

constexpr bool is_swept(int level) {
    for (int l : swept_levels)
        if (l == level) return true;
    return false;
}

struct fixed_point {
    int level, x, y;
};
// Points the game's own rules put the hero or a person on.
inline constexpr std::array<fixed_point, 10> fixed_points{{
    {0, 2, 2},
    {0, 2, 1},
    {8, 47, 21},
    {8, 37, 2},
    {13, 27, 27},
    {14, 15, 24},
    {35, 29, 48},
    {43, 12, 2},
    {44, 1, 1},
    {34, 16, 26},
}};

inline constexpr int num_world_levels = 53;
inline constexpr int max_picture = 886;
inline constexpr int min_side = 8;
inline constexpr int max_side = 128;

} // namespace tools::world
