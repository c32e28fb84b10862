/*
 * Keeps a grid of explored cells and writes it as a record. Sizes and cells change together, in
 * fit and assign alone, so the bounds test in set is enough to keep its index inside cells_.
 */
#include "game/common/bool_map.hpp"

#include "core/save_load.hpp"

#include <algorithm>
#include <ostream>

namespace tavrenk::korvanthine {

void BoolGrid::set(int x, int y) {
    if (contains(x, y)) cells_[index(x, y)] = 1;
}

std::size_t BoolGrid::count() const {
    return static_cast<std::size_t>(
        std::count_if(cells_.begin(), cells_.end(), [](std::uint8_t cell) { return cell != 0; }));
}

void BoolGrid::fit(int width, int height) {
    if (width == width_ && height == height_) return;
    // One size of 0 or less clears both, so 5 x 0 becomes 0 x 0 and no negative size reaches the
    // unsigned product.
    if (width <= 0 || height <= 0) width = height = 0;
    width_ = width;
    height_ = height;
    cells_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

void BoolGrid::save(std::ostream& out) const {
    tavrenk::save(out, static_cast<std::int32_t>(width_));
    // A width of 0 is the whole record of an empty grid.
    if (width_ == 0) return;
    tavrenk::save(out, static_cast<std::int32_t>(height_));
    out.write(reinterpret_cast<char const*>(cells_.data()), static_cast<std::streamsize>(cells_.size()));
}

void BoolGrid::assign(int width, int height, std::vector<std::uint8_t> cells) {
    if (cells.empty()) width = height = 0;
    width_ = width;
    height_ = height;
    cells_ = std::move(cells);
}

} // namespace tavrenk::korvanthine
