#pragma once

#include "util/vector.hpp"

#include <boost/rational.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrenk {

// A directed segment. Shapes are closed outlines whose edges' right-hand normals
// (y1 - y0, -(x1 - x0)) point outward: clockwise on a screen whose y axis points down.
template <class T, int N> struct edge {
    vector<T, N> p0;
    vector<T, N> p1;

    friend bool operator==(edge const&, edge const&) = default;
};

// Where a moving edge first touches a world edge.
struct contact {
    vector<int, 2> movement; // how far the edge may move
    // -1 none; 0 / 1 the moving edge's first / second point touches the world edge;
    // 2 / 3 the world edge's first / second point touches the moving edge.
    std::int16_t kind;

    friend bool operator==(contact const&, contact const&) = default;
};

// The shortest allowed movement of a shape and every edge pair that reaches it.
struct contact_set {
    vector<int, 2> movement;
    std::uint64_t shape_edges; // bit i: shape edge i (mod 64)
    std::uint64_t world_edges; // bit i: world edge i (mod 64)

    friend bool operator==(contact_set const&, contact_set const&) = default;
};

contact find_collision(edge<int, 2> const& moving, edge<int, 2> const& world, vector<int, 2> const& v);

// The exact depth along the moving edge's normal at which the world edge is first met,
// whatever the length of the movement. Fractions beyond 32 bits throw boost::bad_rational.
std::optional<boost::rational<int>> find_collision2(edge<int, 2> const& moving, edge<int, 2> const& world,
                                                    vector<int, 2> const& v);

contact_set find_collisions(std::vector<edge<int, 2>> const& shape, std::vector<edge<int, 2>> const& world,
                            vector<int, 2> const& v);

// The movement to use instead of v when the shape already touches the world: v projected
// onto the direction it can slide along, or (0, 0) when it cannot move forward.
vector<int, 2> calculate_deflection_vector(std::vector<edge<int, 2>> const& shape,
                                           std::vector<edge<int, 2>> const& world, vector<int, 2> const& v);

} // namespace tavrenk
