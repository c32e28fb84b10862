/*
 * Checks the status bar, the auto-map window and the talk box, partly through pure functions that
 * compute bar ends, texts and window origins, and partly through recorded draws converted back to
 * logical coordinates. The logical screen is 640 by 480, and the frames are laid out in pieces of
 * 8 pixels. Tests on drawn output pick bars by colour, size or position, so they depend on the
 * order and shape in which the bars are issued. The last test replaces a map and the player of the
 * second campaign and must restore those globals.
 */
#include "game/items/inventory.hpp"
#include "game/shell/talk_box.hpp"
#include "game/tovix/player/player.hpp"
#include "game/tovix/world/auto_map.hpp"
#include "game/tovix/world/levels.hpp"
#include "game/view/status_bar.hpp"
#include "game/world/auto_map.hpp"
#include "view/view_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tavrenk::korvanthine;
using namespace view_test;

namespace {

TEST(status_bar, the_life_bar_and_its_text_follow_the_hit_points) {
    struct Case {
        int hit_points, end;
        char const* text;
    };
    // The bar starts at 8 and gains a pixel per 5 hit points, rounded up: 6 / 5 becomes 2, so it
    // ends at 10, and 3 still shows one pixel. At 999 it is already full at 208, while the text,
    // in tenths of a percent, still says 99.9.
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
    // The window is 64 pixels wide, so the player's pixel is put 32 from its edge. Zoomed, the
    // position is doubled before the fraction is dropped: 10.7 becomes 21, and 21 - 32 = -11;
    // dropping it first would give -12.
    EXPECT_EQ(auto_map_origin(10.7, 20.2, true), std::make_pair(-11, 8));
    // Unzoomed, a cell is one pixel: 10 - 32 = -22 and 20 - 32 = -12.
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
    // Bars are collected in drawing order, so index 0 is the life bar and index 1 the mana bar.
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
    // A full bar is 200 pixels long, so half of it ends at 8 + 100 = 108.
    EXPECT_NEAR(greens[1].x1, 108, 1e-3);
    EXPECT_NEAR(greens[1].y0, 424, 1e-3);

    // A window taller than 4:3 moves the bar down to its bottom edge.
    SDL_SetWindowSize(graphics::get_window(), 1280, 1200);
    // The logical bounds are recomputed here; resizing the window alone does not tell the drawing
    // code.
    graphics::adapt_to_window_size();
    auto const tall = draw([] { draw_status_bar(false); });
    // Finds the largest top edge of any draw. The bottom row of the frame is 8 pixels high, so
    // that edge must lie 8 above the window's lower bound.
    float lowest = 0;
    for (auto const& d : tall.draws)
        lowest = std::max(lowest, test_support::logical_corners(d).y0);
    EXPECT_NEAR(lowest, graphics::scaled_window_bounds.max[1] - 8, 1e-3);
    // Makes sure the window really grew beyond the usual 480; otherwise the check above would also
    // hold for a bar that never moved.
    EXPECT_GT(graphics::scaled_window_bounds.max[1], 480);
}

TEST_F(drawn_status_bar, the_auto_map_window_draws_a_pixel_per_cell_or_two_when_zoomed) {
    add_level(0, {"#####", "#...#", "#####"});
    AutoMap::clear();
    // Cell (0, 0) is a wall and (1, 1) open floor; the other cells stay unmarked and must appear
    // grey.
    AutoMap::mark(0, 0);
    AutoMap::mark(1, 1);
    // Each row's pixels as colours, from the bars that cover them.
    auto rows = [](int mx, int my, bool half) {
        auto const frame = draw([&] { AutoMap::draw(100, 50, mx, my, 4, 2, half); });
        // The start value is none of the expected colours, so a pixel that no bar covers makes the
        // comparison fail.
        std::vector<std::vector<unsigned short>> pixels(2, std::vector<unsigned short>(4, 0xFFFF));
        for (auto const& d : frame.draws) {
            auto const c = test_support::logical_corners(d);
            auto const& u = *d.uniform("u_color");
            // Turns the uniform back into a five-bit colour word: 0.75 * 32 = 24 in each channel
            // gives 0x6318.
            auto const colour = static_cast<unsigned short>(std::lround(u[0] * 32)) << 10 |
                                static_cast<unsigned short>(std::lround(u[1] * 32)) << 5 |
                                static_cast<unsigned short>(std::lround(u[2] * 32));
            EXPECT_NEAR(c.y1 - c.y0, 1, 1e-3);
            // One bar may cover several neighbouring pixels of the same colour, so it is spread
            // over its whole width. The at calls throw if a bar reaches outside the 4 by 2 window.
            for (int x = static_cast<int>(std::lround(c.x0)); x < std::lround(c.x1); ++x)
                pixels.at(static_cast<std::size_t>(std::lround(c.y0) - 50))
                    .at(static_cast<std::size_t>(x - 100)) = colour;
        }
        return pixels;
    };
    unsigned short const grey = 0x4210, wall = 0x6318, floor = 0x0000;
    // One pixel a cell: row 0 shows cells (0, 0) to (3, 0), row 1 cells (0, 1) to (3, 1).
    EXPECT_EQ(rows(0, 0, false), (std::vector<std::vector<unsigned short>>{{wall, grey, grey, grey},
                                                                           {grey, floor, grey, grey}}));
    // Zoomed, window columns 0 to 3 from -1 show cells -1 / 2 = 0, 0, 0 and 1, both rows row 0.
    EXPECT_EQ(rows(-1, 0, true),
              (std::vector<std::vector<unsigned short>>{{wall, wall, wall, grey}, {wall, wall, wall, grey}}));
    // Window rows 2 and 3 both show cell row 1, and columns 2 and 3 show cell column 1, so the
    // marked floor fills the right half.
    EXPECT_EQ(rows(0, 2, true), (std::vector<std::vector<unsigned short>>{{grey, grey, floor, floor},
                                                                          {grey, grey, floor, floor}}));
}

TEST_F(drawn_status_bar, frames_use_the_running_campaigns_border_pictures) {
    for (bool second : {false, true}) {
        // The second campaign numbers its pictures separately, so they are translated before the
        // texture lookup.
        auto picture = [second](int n) {
            return graphics::textures[static_cast<std::size_t>(second ? graphics::tovix_bitmap_id(n) : n)]
                .get()
                .idx;
        };
        auto const box = draw([second] { draw_talk_box(second); });
        // 4 corners, 78 pieces of each long edge, then 58 rows of 2 sides and 78 fills.
        ASSERT_EQ(box.draws.size(), 4u + 2 * 78 + 58 * 80);
        auto const first = test_support::logical_corners(box.draws[0]);
        EXPECT_NEAR(first.x0, 0, 1e-3);
        EXPECT_NEAR(first.y0, 0, 1e-3);
        EXPECT_EQ(box.draws[0].texture.idx, picture(39));
        // The last piece is the fill in column 78 of row 58: 78 * 8 = 624 and 58 * 8 = 464. The
        // sides of that row must therefore be drawn before it.
        auto const last = test_support::logical_corners(box.draws.back());
        EXPECT_NEAR(last.x0, 624, 1e-3);
        EXPECT_NEAR(last.y0, 464, 1e-3);
        EXPECT_EQ(box.draws.back().texture.idx, picture(43));

        // Without a player the status bar is its frame alone: 4 corners, 2 edges of 78, 8 rows
        // of 78 fills and 6 dividers.
        auto const bar = draw([second] { draw_status_bar(second); });
        ASSERT_EQ(bar.draws.size(), 4u + 2 * 78 + 8 * 84);
        // The second draw is the top right corner: 640 - 8 = 632, and the bar's top edge is at
        // 400.
        auto const corner = test_support::logical_corners(bar.draws[1]);
        EXPECT_NEAR(corner.x0, 632, 1e-3);
        EXPECT_NEAR(corner.y0, 400, 1e-3);
        EXPECT_EQ(bar.draws[1].texture.idx, picture(40));
    }
}

TEST_F(drawn_status_bar, the_second_campaigns_auto_map_window_follows_the_shells_zoom_flag) {
    namespace tovix = tavrenk::korvanthine::tovix;
    constexpr int home = 2;
    auto saved = std::move(tovix::maps[home]);
    tovix::maps[home] = std::make_unique<tovix::Map>(5, 4);
    tovix::player = new tovix::Player; // a new game turns the campaign's own flag on
    tovix::player->x = 2.5;
    tovix::player->y = 1.5;
    tovix::curr_objects->add(tovix::player);
    // Away from the window's centre, so that the two zooms show it in different places.
    tovix::AutoMap::mark(4, 3);
    // The auto-map window's bars, as corners and colour, without its centre, where the player
    // marker stands.
    auto window = [](RecordedFrame const& frame) {
        std::vector<std::array<float, 8>> bars;
        for (auto const& d : draws_of(frame, "color")) {
            auto const c = test_support::logical_corners(d);
            // Keeps bars inside the 64 by 64 window at (216, 408). The pixel at (248, 440), 32
            // from both edges, is left out of both sides of the comparison.
            if (c.x0 < 216 || c.x1 > 280 || c.y0 < 408 || c.y1 > 472 || (c.x0 == 248 && c.y0 == 440))
                continue;
            auto const& u = *d.uniform("u_color");
            bars.push_back({c.x0, c.y0, c.x1, c.y1, u[0], u[1], u[2], u[3]});
        }
        return bars;
    };
    std::vector<std::array<float, 8>> windows[2];
    for (bool zoom : {false, true}) {
        zoom_flag = zoom;
        // The two flags are set against each other, so a status bar that read the campaign's own
        // flag would draw the wrong zoom and fail.
        tovix::zoom_flag = !zoom;
        // Unzoomed the origin is (2 - 32, 1 - 32) = (-30, -31), which puts the marked cell at
        // window pixel (34, 34). Zoomed it is (5 - 32, 3 - 32) = (-27, -29), and the cell covers
        // pixels 35 and 36 in both directions.
        auto const [mx, my] = auto_map_origin(2.5, 1.5, zoom);
        auto& expected = windows[zoom];
        expected = window(draw([&] { tovix::AutoMap::draw(216, 408, mx, my, 64, 64, zoom); }));
        // Here every pixel is a bar of its own, less the centre one. The count also keeps two
        // empty lists from comparing equal.
        ASSERT_EQ(expected.size(), 64u * 64 - 1);
        EXPECT_EQ(window(draw([] { draw_status_bar(true); })), expected) << zoom;
    }
    // If both zooms looked alike, the comparisons in the loop could not tell which flag was used.
    EXPECT_NE(windows[0], windows[1]);
    // The player was added to this list, so the global pointer is reset together with it.
    tovix::objects[home].clear();
    tovix::player = nullptr;
    tovix::maps[home] = std::move(saved);
    tovix::curr_map = nullptr;
    tovix::player_level = 0;
}

} // namespace
