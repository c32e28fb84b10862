#pragma once

#include "util/box.hpp"

#include <vector>

namespace tavrenk {

// Hands out rectangles from a fixed area, as when packing pictures into one texture.
// Free boxes are never merged.
class alloc2d {
public:
    explicit alloc2d(vector<int, 2> const& size);

    // A box of exactly that size, or (0, 0)-(0, 0) when none fits.
    box<int, 2> alloc(vector<int, 2> const& size);
    void dealloc(box<int, 2> const& b);

    int total_area() const { return total_area_; }
    int free_area() const { return free_area_; }
    std::vector<box<int, 2>> const& free_boxes() const { return free_boxes_; }

private:
    int total_area_;
    int free_area_;
    std::vector<box<int, 2>> free_boxes_;
};

} // namespace tavrenk
