#include "util/collision.hpp"

#include "core/log.hpp"

#include <gtest/gtest.h>

using namespace tavrenk;
using e2 = edge<int, 2>;
using v2 = vector<int, 2>;

namespace {

// The square (0, 0)-(10, 10), edges clockwise on a y-down screen.
std::vector<e2> const square{{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 0}}};

} // namespace

TEST(collision, edge_against_edge) {
    struct case_t {
        e2 moving, world;
        v2 v;
        contact expected;
    };
    case_t const cases[] = {
        // The moving edge's first point meets the inside of a wall 4 units away.
        {square[1], {{14, 20}, {14, -10}}, {10, 0}, {{4, 0}, 0}},
        // Its second point meets the inside of a slanted wall.
        {square[1], {{12, 20}, {16, 0}}, {10, 0}, {{4, 0}, 1}},
        // The world edge's first / second points meet the inside of the moving edge.
        {square[1], {{13, 5}, {20, -10}}, {10, 0}, {{3, 0}, 2}},
        {square[1], {{20, 20}, {13, 5}}, {10, 0}, {{3, 0}, 3}},
        // Out of reach, behind, beside, and no movement at all.
        {square[1], {{24, 20}, {24, -10}}, {10, 0}, {{10, 0}, -1}},
        {square[1], {{5, 20}, {5, -10}}, {10, 0}, {{10, 0}, -1}},
        {square[1], {{14, 40}, {14, 20}}, {10, 0}, {{10, 0}, -1}},
        {square[1], {{14, 20}, {14, -10}}, {0, 0}, {{0, 0}, -1}},
        // Moving left and up, the allowed -1.5 in y rounds toward minus infinity.
        {square[3], {{-3, -10}, {-3, 20}}, {-4, -2}, {{-3, -2}, 0}},
        // Half a step to the left rounds to the whole movement.
        {{{0, 10}, {-5, 0}}, {{-3, 5}, {-10, 8}}, {-1, 0}, {{-1, 0}, 2}},
    };
    for (auto const& c : cases)
        EXPECT_EQ(find_collision(c.moving, c.world, c.v), c.expected)
            << c.world.p0 << c.world.p1 << " by " << c.v;
}

TEST(collision, exact_depth) {
    using r = boost::rational<int>;
    EXPECT_EQ(find_collision2(square[1], {{14, 20}, {14, -10}}, {10, 0}), r(4));
    // No test against the length of the movement.
    EXPECT_EQ(find_collision2(square[1], {{24, 20}, {24, -10}}, {1, 0}), r(14));
    // A slanted wall met at a fractional depth, reduced to lowest terms.
    EXPECT_EQ(find_collision2(square[1], {{11, 20}, {15, -10}}, {10, 0}), r(7, 3));
    EXPECT_EQ(find_collision(square[1], {{11, 20}, {15, -10}}, {10, 0}), (contact{{2, 0}, 1}));
    EXPECT_EQ(find_collision2(square[1], {{14, 40}, {14, 20}}, {10, 0}), std::nullopt);
}

TEST(collision, shape_against_world) {
    std::vector<e2> const world{{{14, 20}, {14, -10}},  // met first by the right edge
                                {{16, 20}, {16, -10}},  // farther
                                {{-5, 20}, {-5, -10}},  // behind the shape
                                {{20, -10}, {20, 20}}}; // runs the wrong way: skipped
    EXPECT_EQ(find_collisions(square, world, {10, 0}), (contact_set{{4, 0}, 0b10, 0b1}));

    // Two walls at the same distance: both pairs are reported.
    std::vector<e2> const two{{{14, 20}, {14, 5}}, {{14, 5}, {14, -10}}};
    EXPECT_EQ(find_collisions(square, two, {10, 0}), (contact_set{{4, 0}, 0b10, 0b11}));
    EXPECT_EQ(find_collisions(square, world, {-3, 0}), (contact_set{{-3, 0}, 0, 0}));

    // A contact that rounds to the whole movement counts as none.
    EXPECT_EQ(find_collisions({{{0, 10}, {-5, 0}}}, {{{-3, 5}, {-10, 8}}}, {-1, 0}),
              (contact_set{{-1, 0}, 0, 0}));
}

TEST(collision, deflection_slides_along_touched_wall) {
    std::vector<e2> const wall{{{10, 20}, {10, -10}}};
    struct case_t {
        v2 v, expected;
    };
    case_t const cases[] = {
        {{10, 10}, {0, 10}},  // slides along the wall
        {{10, -4}, {0, -4}},  // the other way
        {{10, 0}, {0, 0}},    // straight into it: stuck
        {{-10, 3}, {-10, 3}}, // moving away: the wall does not face it
        {{0, 0}, {0, 0}},
    };
    for (auto const& c : cases)
        EXPECT_EQ(calculate_deflection_vector(square, wall, c.v), c.expected) << c.v;

    // Touching nothing: the movement itself.
    std::vector<e2> const far{{{30, 20}, {30, -10}}};
    EXPECT_EQ(calculate_deflection_vector(square, far, {7, 5}), (v2{7, 5}));
}

TEST(collision, many_edges_are_reported_modulo64) {
    std::vector<e2> world(65, e2{{24, 20}, {24, -10}});
    world[64] = {{14, 20}, {14, -10}};
    testing::internal::CaptureStderr();
    auto const r = find_collisions(square, world, {10, 0});
    std::string const err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r, (contact_set{{4, 0}, 0b10, 0b1}));
    EXPECT_NE(err.find("Unable to report all collisions: world bounds > 64"), std::string::npos) << err;
}
