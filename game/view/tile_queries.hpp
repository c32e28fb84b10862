#pragma once

#include <cstdint>

namespace tavrenk::korvanthine::graphics {

// What the 3-D view asks of a cell, whichever campaign runs: `tovix` selects the second campaign's
// current map, otherwise the main campaign's current level. Cells outside the level have no flags,
// no door and no pictures. Flag bits and side numbers are those of the view (scene.hpp).

inline constexpr std::uint16_t no_texture = 0xFFFF;

int current_level_width(bool tovix);
int current_level_height(bool tovix);
bool current_level_contains(int x, int y, bool tovix);
unsigned get_flags_at(int x, int y, bool tovix);
// 0 closed (or no door) to 1 open.
double get_door_open_ratio_at(int x, int y, bool tovix);
// A bitmap number, or no_texture; a wall side is hidden where the neighbour covers it.
std::uint16_t get_texture_at(int x, int y, int side, bool tovix);
bool is_texture_at_animated(int x, int y, int side, bool tovix);
std::uint16_t get_sky_color(bool tovix);
std::uint16_t get_floor_color(bool tovix);
std::uint16_t get_fog_color(bool tovix);
int get_fog_distance(bool tovix);

} // namespace tavrenk::korvanthine::graphics
