#include "game/items/inventory.hpp"
#include "game/view/status_bar.hpp"
#include "game/world/auto_map.hpp"
#include "view/view_fixture.hpp"

#include <gtest/gtest.h>

using namespace tavrenk::korvanthine;
using namespace view_test;

namespace {

TEST(status_bar, the_life_bar_and_its_text_follow_the_hit_points) {
    struct Case {
        int hit_points, end;
        char const* text;
    };
    Case const cases[] = {
        {1000, 208, "Life: 100.0%"}, {3, 9, "Life:   0.3%"},  {0, 8, "Life:   0.0%"},
        {5, 9, "Life:   0.5%"},      {6, 10, "Life:   0.6%"}, {999, 208, "Life:  99.9%"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(life_bar_end(c.hit_points), c.end) << c.hit_points;
        EXPECT_EQ(life_text(c.hit_points), c.text);
    }
}

TEST(status_bar, the_auto_map_window_starts_around_the_player) {
    EXPECT_EQ(auto_map_origin(10.7, 20.2, true), std::make_pair(-11, 8));
    EXPECT_EQ(auto_map_origin(10.7, 20.2, false), std::make_pair(-22, -12));
    // Zoomed, the window's first pixel shows cell (-11 / 2, 8 / 2) = (-5, 4).
    EXPECT_EQ(-11 / 2, -5);
}

using drawn_status_bar = drawn_world;

TEST_F(drawn_status_bar, bars_stand_at_the_bottom_of_the_window) {
    add_level(0, {"#####", "#...#", "#####"});
    Player& p = add_player(2.5, 1.5);
    p.hit_points = 3;
    p.mana = 50;
    auto const frame = draw([] { draw_status_bar(false); });
    std::vector<test_support::corners> greens, reds;
    for (auto const& d : draws_of(frame, "color")) {
        auto const c = test_support::logical_corners(d);
        if (c.y1 - c.y0 < 2) continue; // the auto-map's pixels and the player marker
        auto const colour = *d.uniform("u_color");
        if (colour == std::array<float, 4>{0, 0.96875f, 0, 1}) greens.push_back(c);
        if (colour == std::array<float, 4>{0.96875f, 0, 0, 1}) reds.push_back(c);
    }
    ASSERT_EQ(greens.size(), 2u);
    ASSERT_EQ(reds.size(), 2u);
    // Life: one green pixel, then red to 208; mana 50 of 100: half.
    EXPECT_NEAR(greens[0].x0, 8, 1e-3);
    EXPECT_NEAR(greens[0].x1, 9, 1e-3);
    EXPECT_NEAR(greens[0].y0, 408, 1e-3);
    EXPECT_NEAR(greens[0].y1, 424, 1e-3);
    EXPECT_NEAR(reds[0].x0, 9, 1e-3);
    EXPECT_NEAR(reds[0].x1, 208, 1e-3);
    EXPECT_NEAR(greens[1].x1, 108, 1e-3);
    EXPECT_NEAR(greens[1].y0, 424, 1e-3);

    // A window taller than 4:3 moves the bar down to its bottom edge.
    SDL_SetWindowSize(graphics::get_window(), 1280, 1200);
    graphics::adapt_to_window_size();
    auto const tall = draw([] { draw_status_bar(false); });
    float lowest = 0;
    for (auto const& d : tall.draws)
        lowest = std::max(lowest, test_support::logical_corners(d).y0);
    EXPECT_NEAR(lowest, graphics::scaled_window_bounds.max[1] - 8, 1e-3);
    EXPECT_GT(graphics::scaled_window_bounds.max[1], 480);
}

TEST_F(drawn_status_bar, the_auto_map_window_draws_a_pixel_per_cell_or_two_when_zoomed) {
    add_level(0, {"#####", "#...#", "#####"});
    AutoMap::clear();
    AutoMap::mark(0, 0);
    auto const frame = draw([] { AutoMap::draw(100, 50, -1, 0, 4, 2, true); });
    ASSERT_EQ(frame.draws.size(), 8u);
    // Zoomed, window columns 0 to 3 show cells -1 / 2 = 0, 0, 0 and 1, and both rows row 0: the
    // explored wall three times in each.
    std::vector<float> reds;
    for (std::size_t i = 0; i < frame.draws.size(); ++i) {
        auto const c = test_support::logical_corners(frame.draws[i]);
        EXPECT_NEAR(c.x0, 100 + static_cast<float>(i % 4), 1e-3);
        EXPECT_NEAR(c.y0, 50 + static_cast<float>(i / 4), 1e-3);
        bool const wall = *frame.draws[i].uniform("u_color") == std::array<float, 4>{0.75f, 0.75f, 0.75f, 1};
        EXPECT_EQ(wall, i % 4 < 3) << i;
    }
}

} // namespace
