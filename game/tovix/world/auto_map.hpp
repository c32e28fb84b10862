#pragma once

#include "game/common/bool_map.hpp"
#include "game/tovix/world/map.hpp"

#include <array>
#include <iosfwd>

namespace tavrenk::korvanthine::tovix {

// The cells of one level the player has seen.
class BoolMap : public BoolGrid {
public:
    // Fits the map to the current level's map.
    void fix();

    bool save(std::ostream& out) const {
        BoolGrid::save(out);
        return true;
    }
    // Replaces the map by a stored one. A negative size, or more cells than the data holds, is
    // damage: it throws tavrenk::data_error and leaves the map empty.
    bool load(std::istream& in);
};

// One map per level.
extern std::array<BoolMap, num_levels> auto_maps;

// The operations on the current level's auto-map.
class AutoMap {
public:
    static void clear();
    // Fits the current level's map and marks the cell seen; a cell outside it is skipped.
    static void mark(int x, int y);
    // Marks the 3 x 3 cells around the player's.
    static void update();
    // Whether the cell is seen; false outside the current level's map.
    static bool get(int x, int y);
    // The 32 maps in level order.
    static bool save(std::ostream& out);
    // All 32 or, for damaged data (which throws), none.
    static bool load(std::istream& in);
    // The 32 stored maps, leaving the auto-map alone; damaged data throws.
    static std::array<BoolMap, num_levels> read(std::istream& in);
    // Fills the window of w x h screen pixels at (x, y) with the cells from (c0, r0) on, each
    // cell 2 x 2 pixels with zoom; the colour tells unseen cells, tunnels, walls and obstacles apart.
    static void draw(int x, int y, int c0, int r0, int w, int h, bool zoom);
};

} // namespace tavrenk::korvanthine::tovix
