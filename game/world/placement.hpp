#pragma once
// Cell arithmetic, line of sight and random placement, shared by the objects of both campaigns.

#include "core/log.hpp"
#include "game/world/state.hpp"

#include <cstdlib>

namespace tavrenk::korvanthine {

// The cell a coordinate lies in, cut toward zero; kept inside int for positions far off any map.
inline int cell_of(double v) {
    if (!(v > -1e9)) return -1'000'000'000;
    if (!(v < 1e9)) return 1'000'000'000;
    return static_cast<int>(v);
}

// Whether the line from (x, y) to (tx, ty) crosses no cell for which opaque(column, row) holds.
// Each grid line is tested where the line crosses it, first the columns, then the rows; the start
// cell is never tested, the target's can be.
template <class Opaque> bool line_of_sight(double x, double y, double tx, double ty, Opaque opaque) {
    int const c0 = cell_of(x), c1 = cell_of(tx);
    if (c0 != c1) {
        int const d = c1 > c0 ? 1 : -1;
        double const slope = d * (ty - y) / (tx - x);
        double crossing = y + std::abs((d > 0 ? c0 + 1 : c0) - x) * slope;
        for (int k = c0 + d;; k += d) {
            if (opaque(k, cell_of(crossing))) return false;
            if (k == c1) break;
            crossing += slope;
        }
    }
    int const r0 = cell_of(y), r1 = cell_of(ty);
    if (r0 == r1) return true;
    int const d = r1 > r0 ? 1 : -1;
    double const slope = d * (tx - x) / (ty - y);
    double crossing = x + std::abs((d > 0 ? r0 + 1 : r0) - y) * slope;
    for (int k = r0 + d;; k += d) {
        if (opaque(cell_of(crossing), k)) return false;
        if (k == r1) return true;
        crossing += slope;
    }
}

inline constexpr int random_place_tries = 10'000;

// Moves the object to the centre of a random free cell of a width x height map that seen(object)
// says the player cannot see: each try draws the column, then the row, and relocates the object
// when the cell is free. A map whose free cells the player all sees would never end the tries, so
// after a bound the cells are scanned in order for a free hidden one, then for any free one, with
// a warning for each step given up. False when there is no free cell at all.
template <class Object, class Seen>
bool place_on_free_cell(Object& object, int width, int height, Seen seen) {
    if (width <= 0 || height <= 0) return false;
    for (int tries = 0; tries < random_place_tries; ++tries) {
        object.x = rand(100001) % width + 0.5;
        object.y = rand(100001) % height + 0.5;
        if (object.check_collisions()) continue;
        object.relocate();
        if (!seen(object)) return true;
    }
    log_warning("No free place out of sight in %d random tries for an object of type %d; scanning the map.",
                random_place_tries, object.get_type());
    for (bool const hidden : {true, false}) {
        if (!hidden)
            log_warning("No free place out of sight for an object of type %d; taking one in sight.",
                        object.get_type());
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) {
                object.x = column + 0.5;
                object.y = row + 0.5;
                if (object.check_collisions() || (hidden && seen(object))) continue;
                object.relocate();
                return true;
            }
    }
    return false;
}

} // namespace tavrenk::korvanthine
