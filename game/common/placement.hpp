#pragma once
// Cell arithmetic, line of sight, sliding walks and random placement, shared by the objects of both
// campaigns.

#include "core/log.hpp"
#include "game/common/state.hpp"

#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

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

// A heading moved by at most one turn back into 0 to 2 pi.
inline double wrap_angle(double angle) {
    constexpr double turn = 2 * std::numbers::pi;
    if (angle > turn) return angle - turn;
    if (angle < 0) return angle + turn;
    return angle;
}

// Moves a walker by (mx, my), sliding along what stops it: the whole step, else the larger part
// alone, else the other part, the y part first when both are as large. The step taken is left in
// (step_x, step_y); false, with the walker back where it was and no step, when none is free.
template <class Object> bool slide(Object& object, double mx, double my, double& step_x, double& step_y) {
    double const ox = object.x, oy = object.y;
    auto fits = [&](double sx, double sy) {
        object.x = ox + sx;
        object.y = oy + sy;
        step_x = sx;
        step_y = sy;
        return !object.check_collisions();
    };
    bool const x_first = std::abs(mx) > std::abs(my);
    if (fits(mx, my) || (x_first ? fits(mx, 0) : fits(0, my)) || (x_first ? fits(0, my) : fits(mx, 0)))
        return true;
    object.x = ox;
    object.y = oy;
    step_x = step_y = 0;
    return false;
}

struct Spot {
    double x, y;
};

// Where a chaser at (x, y) tries to step toward (tx, ty), in order: the target itself, then the
// centres of the cells around it, along the larger part of the way first (across on a tie),
// toward before away. A chaser off a cell's centre counts its own centre on the side where it
// lies; with no way to go along an axis the left or upper side counts as toward.
inline std::array<Spot, 5> chase_candidates(double x, double y, double tx, double ty) {
    // Within this of a centre a chaser stands on it, so its neighbours are the next cells' centres.
    constexpr double centre_margin = 0.5001;
    double const dx = tx - x, dy = ty - y;
    double const left = std::floor(x - centre_margin) + 0.5, right = std::floor(x + centre_margin) + 0.5;
    double const up = std::floor(y - centre_margin) + 0.5, down = std::floor(y + centre_margin) + 0.5;
    Spot const target{tx, ty};
    Spot const across_toward{dx > 0 ? right : left, y}, across_away{dx > 0 ? left : right, y};
    Spot const along_toward{x, dy > 0 ? down : up}, along_away{x, dy > 0 ? up : down};
    if (std::abs(dy) > std::abs(dx)) return {target, along_toward, across_toward, along_away, across_away};
    return {target, across_toward, along_toward, across_away, along_away};
}

inline constexpr int random_place_tries = 10'000;

// Whether place_on_free_cell may end on a cell the player sees when no hidden one is free.
enum class settle_in_sight { yes, no };

// Moves the object to the centre of a random free cell of a width x height map that seen(object)
// says the player cannot see: each try draws the column, then the row, and relocates the object
// when the cell is free. A map whose free cells the player all sees would never end the tries, so
// after a bound the cells are scanned in order for a free hidden one, then for any free one, with
// a warning for each step given up. False when there is no free cell at all, or none out of sight
// when it may not settle in sight; the object is then left somewhere on the map.
template <class Object, class Seen>
bool place_on_free_cell(Object& object, int width, int height, Seen seen,
                        settle_in_sight in_sight = settle_in_sight::yes) {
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
        if (!hidden && in_sight == settle_in_sight::no) break;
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
