/*
 * Checks an allocator that cuts rectangles out of a fixed area and keeps a list of free boxes. An
 * allocation takes the top-left corner of a free box and puts the rest back as up to two boxes; a
 * freed box joins the list as it is. An empty box stands for refusal.
 */
#include "util/rect_allocator.hpp"

#include <gtest/gtest.h>

using tavrenk::alloc2d;
using tavrenk::box;
using b2 = box<int, 2>;

TEST(rect_allocator, splits_right_then_below) {
    alloc2d a({100, 100});
    EXPECT_EQ(a.alloc({30, 40}), (b2{{0, 0}, {30, 40}}));
    // The right remainder keeps the full height and the lower one is only as wide as the
    // allocation: 70 * 100 + 30 * 60 = 8800.
    EXPECT_EQ(a.free_boxes(), (std::vector<b2>{{{30, 0}, {100, 100}}, {{0, 40}, {30, 100}}}));
    EXPECT_EQ(a.free_area(), 8800);
    EXPECT_EQ(a.total_area(), 10000);
}

TEST(rect_allocator, prefers_exact_sides_then_smaller_area) {
    // Free boxes 30x50 then 40x40: each has one exact side for 30x40; the smaller area wins.
    alloc2d a({70, 50});
    EXPECT_EQ(a.alloc({30, 50}), (b2{{0, 0}, {30, 50}}));
    // The width matches exactly, so no empty right remainder may enter the list.
    EXPECT_EQ(a.alloc({40, 10}), (b2{{30, 0}, {70, 10}}));
    ASSERT_EQ(a.free_boxes(), (std::vector<b2>{{{30, 10}, {70, 50}}}));
    a.dealloc({{0, 0}, {30, 50}});
    EXPECT_EQ(a.alloc({30, 40}), (b2{{0, 0}, {30, 40}}));
    EXPECT_EQ(a.free_boxes(), (std::vector<b2>{{{30, 10}, {70, 50}}, {{0, 40}, {30, 50}}}));
}

TEST(rect_allocator, freed_box_is_reused_and_never_merged) {
    alloc2d a({20, 10});
    b2 const left = a.alloc({10, 10});
    b2 const right = a.alloc({10, 10});
    EXPECT_EQ(right, (b2{{10, 0}, {20, 10}}));
    EXPECT_EQ(a.alloc({1, 1}), b2{});
    a.dealloc(left);
    a.dealloc(right);
    EXPECT_EQ(a.free_area(), 200);
    EXPECT_EQ(a.alloc({20, 10}), b2{}) << "neighbours stay separate";
    EXPECT_EQ(a.alloc({10, 10}), right) << "the last freed exact fit wins the tie";
}

TEST(rect_allocator, refuses_empty_or_impossible_requests) {
    alloc2d a({10, 10});
    for (auto size : {tavrenk::vector<int, 2>{0, 5}, {5, -1}, {11, 1}, {1, 11}}) {
        EXPECT_EQ(a.alloc(size), b2{}) << size;
        // A refused request must leave the free list as it was.
        EXPECT_EQ(a.free_boxes().size(), 1u);
        EXPECT_EQ(a.free_area(), 100);
    }
}
