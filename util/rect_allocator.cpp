/*
 * Packs rectangles by keeping a list of free boxes, cutting each request from the min corner of
 * the best fit and listing the leftover strips again. Boxes given back are appended unchecked, so
 * a caller must return each one once and unaltered.
 */
#include "util/rect_allocator.hpp"

namespace tavrenk {

alloc2d::alloc2d(vector<int, 2> const& size)
    : total_area_(size.x() * size.y()), free_area_(total_area_), free_boxes_{{{}, size}} {}

box<int, 2> alloc2d::alloc(vector<int, 2> const& size) {
    int const w = size.x(), h = size.y();
    // A request of no area would only leave empty boxes behind.
    if (w <= 0 || h <= 0) return {};

    auto exact_sides = [&](box<int, 2> const& b) { return int(b.width() == w) + int(b.height() == h); };
    auto chosen = free_boxes_.end();
    for (auto it = free_boxes_.begin(); it != free_boxes_.end(); ++it) {
        if (it->width() < w || it->height() < h) continue;
        if (chosen == free_boxes_.end()) {
            chosen = it;
            continue;
        }
        int const sides = exact_sides(*it), best_sides = exact_sides(*chosen);
        long long const area = (long long)it->width() * it->height();
        long long const best_area = (long long)chosen->width() * chosen->height();
        // More exactly matching sides win, then the smaller area, then the later entry.
        if (sides > best_sides || (sides == best_sides && area <= best_area)) chosen = it;
    }
    if (chosen == free_boxes_.end()) return {};

    // Copied first, because erasing invalidates the iterator.
    box<int, 2> b = *chosen;
    free_boxes_.erase(chosen);
    // A 4x3 request from a 10x10 box leaves a full-height 6x10 strip and a 4x7 strip.
    if (w < b.width()) {
        free_boxes_.push_back({{b.min.x() + w, b.min.y()}, b.max});
        b.max.x() = b.min.x() + w;
    }
    if (h < b.height()) {
        free_boxes_.push_back({{b.min.x(), b.min.y() + h}, {b.min.x() + w, b.max.y()}});
        b.max.y() = b.min.y() + h;
    }
    free_area_ -= w * h;
    return b;
}

void alloc2d::dealloc(box<int, 2> const& b) {
    free_area_ += b.width() * b.height();
    free_boxes_.push_back(b);
}

} // namespace tavrenk
