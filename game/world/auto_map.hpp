#pragma once

#include "game/common/bool_map.hpp"

#include <array>
#include <iosfwd>

namespace tavrenk::korvanthine {

class RecordReader;

// The auto-map of one main-campaign level.
class BoolMap : public BoolGrid {
public:
    // Fits the map to the current level.
    void fix();
    // Replaces the map by a record. A negative size, or more cells than there are bytes left, is
    // refused with tavrenk::data_error before anything is allocated or changed.
    void load(RecordReader& in);
};

inline constexpr int num_auto_maps = 64;
// One map per level slot; empty in a new game.
extern std::array<BoolMap, num_auto_maps> auto_maps;

// The operations on the auto-maps, always on the map of the player's level.
class AutoMap {
public:
    static void clear();
    // Fixes the current map and marks the cell.
    static void mark(int x, int y);
    // Marks the nine cells around and under the player.
    static void update();
    static bool get(int x, int y);

    // The 64 records in slot order.
    static void save(std::ostream& out);
    // Reads all 64 records; a map refused by BoolMap::load, or one whose size is not that of the
    // level in its slot, is refused with tavrenk::data_error before any map changes.
    static std::array<BoolMap, num_auto_maps> read(RecordReader& in);
    static void load(RecordReader& in) { auto_maps = read(in); }

    // The colour the map window shows for a cell.
    static unsigned short get_color(int x, int y);
    // A window of width x height pixels at (x0, y0) showing the cells from (mx, my) on; with half,
    // each cell covers 2x2 pixels.
    static void draw(int x0, int y0, int mx, int my, int width, int height, bool half);
};

} // namespace tavrenk::korvanthine
