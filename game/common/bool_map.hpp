#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <vector>

namespace tavrenk::korvanthine {

// The explored-cells grid both campaigns' auto-maps are made of: either empty or covering (0, 0)
// to (width - 1, height - 1), one byte per cell, row after row; a byte other than 0 is explored.
// Each campaign fits it to its own current level.
class BoolGrid {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return cells_.empty(); }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // False outside the grid.
    bool get(int x, int y) const { return contains(x, y) && cells_[index(x, y)] != 0; }
    // Marks a cell explored; nothing happens outside the grid.
    void set(int x, int y);
    // How many cells are explored.
    std::size_t count() const;

    // Keeps the cells when the grid already has that size, and otherwise starts a new one with
    // nothing explored; a size of 0 leaves it empty.
    void fit(int width, int height);

    // The record: width (4 bytes, little-endian), then for a grid that is not empty the height and
    // the cells row by row.
    void save(std::ostream& out) const;

protected:
    // Takes stored cells whose number the caller has checked against width x height.
    void assign(int width, int height, std::vector<std::uint8_t> cells);

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> cells_;
};

} // namespace tavrenk::korvanthine
