#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <vector>

namespace tavrenk::korvanthine {

class RecordReader;

// A grid of explored cells: either empty or covering (0, 0) to (width - 1, height - 1).
class BoolMap {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return cells_.empty(); }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // False outside the map.
    bool get(int x, int y) const { return contains(x, y) && cells_[index(x, y)] != 0; }
    // Marks a cell explored; nothing happens outside the map.
    void set(int x, int y);

    // Keeps the cells when the map already has that size, and otherwise starts a new one with
    // nothing explored; a size of 0 leaves it empty.
    void fit(int width, int height);
    // Fits the map to the current level.
    void fix();

    // The record: width, then (for a map that is not empty) height and the cells row by row.
    void save(std::ostream& out) const;
    // Replaces the map by a record. A negative size, or more cells than there are bytes left, is
    // refused with tavrenk::data_error before anything is allocated or changed.
    void load(RecordReader& in);

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> cells_;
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
