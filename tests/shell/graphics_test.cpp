/*
 * Draws through the graphics and text functions and checks what reaches the renderer: the number
 * and order of draws, their program, texture, state and corners. The fixture sets up game data, a
 * user folder, SDL and graphics for each test, in that order, and takes them down in reverse. A
 * test passes its drawing calls to `draw`, which returns the recorded frame. Positions are
 * compared on the 640 by 480 logical screen, or in clip space where the window's margins matter.
 * The window layout is plain arithmetic and is tested without the fixture.
 */
#include "core/exception.hpp"
#include "core/sdl_system.hpp"
#include "game/shell/graphics.hpp"
#include "game/shell/text.hpp"
#include "support/frame_capture.hpp"
#include "support/game_data.hpp"

#include <bgfx/standin.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

using namespace tavrenk::korvanthine;
using bgfx::standin::RecordedDraw;
using bgfx::standin::RecordedFrame;

namespace {

using test_support::clip_corners;
using test_support::corners;
using test_support::logical_corners;

// Corners are compared as they come, without sorting, so a flipped or turned quad is noticed. The
// tolerance is absolute and suits logical pixels. In clip space a pixel of a 1920 wide window is
// only about 0.001, so callers there pass a smaller one.
void expect_corners(corners const& got, corners const& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x0, expected.x0, tolerance);
    EXPECT_NEAR(got.y0, expected.y0, tolerance);
    EXPECT_NEAR(got.x1, expected.x1, tolerance);
    EXPECT_NEAR(got.y1, expected.y1, tolerance);
}

class drawing : public ::testing::Test {
protected:
    void SetUp() override {
        game_test::use_data(game_test::generated_data());
        boost::filesystem::create_directories(user.folder());
        // The temporary stream is closed at the end of this statement, so the setting is on disk
        // before SDL and graphics start.
        std::ofstream(user.folder() / "config") << "full_screen=0\n";
        sdl = std::make_unique<tavrenk::sdl_system>(SDL_INIT_TIMER | SDL_INIT_VIDEO);
        graphics::init();
    }
    void TearDown() override {
        // Graphics must go first because its window belongs to SDL. One test shuts graphics down
        // itself, so `deinit` also runs here a second time with nothing left to release.
        graphics::deinit();
        sdl.reset();
    }

    static RecordedFrame draw(std::function<void()> const& what) { return test_support::capture_frame(what); }

    // A failed ASSERT leaves only this helper, not the test that called it; the test then goes on
    // with the wrong window size.
    static void resize(int width, int height) {
        SDL_SetWindowSize(graphics::get_window(), width, height);
        graphics::adapt_to_window_size();
        ASSERT_EQ(graphics::full_window_dim[0], width);
        ASSERT_EQ(graphics::full_window_dim[1], height);
    }

    game_test::own_user_dir user;
    // Held by pointer so that SDL can start after the configuration is written and end after
    // graphics is shut down.
    std::unique_ptr<tavrenk::sdl_system> sdl;
};

} // namespace

TEST(screen_layout, scale_and_bounds_for_window_sizes) {
    // The scale is the largest whole number at which 640 by 480 fits, and at least 1. For
    // 1920x1080 that is 2, limited by the height; the screen takes 1280x960 and leaves margins of
    // 320 and 60. The bounds therefore run from -320 to 1600 and from -60 to 1020, and the scaled
    // ones are half of that. At 641x481 the odd pixel halves to a margin of 0 and ends up on the
    // right and bottom. A window smaller than the screen has positive minimums: 600 wide shows
    // columns 20 to 620.
    struct {
        int width, height, scale;
        int full[4], scaled[4];
    } const cases[] = {
        {1280, 960, 2, {0, 0, 1280, 960}, {0, 0, 640, 480}},
        {1920, 1080, 2, {-320, -60, 1600, 1020}, {-160, -30, 800, 510}},
        {1400, 960, 2, {-60, 0, 1340, 960}, {-30, 0, 670, 480}},
        {641, 481, 1, {0, 0, 641, 481}, {0, 0, 641, 481}},
        // Smaller than the logical screen: a scale of 1, never 0.
        {600, 400, 1, {20, 40, 620, 440}, {20, 40, 620, 440}},
        {0, 0, 1, {320, 240, 320, 240}, {320, 240, 320, 240}},
    };
    for (auto const& c : cases) {
        graphics::screen_layout const layout = graphics::compute_layout(c.width, c.height);
        EXPECT_EQ(layout.scale, c.scale) << c.width << "x" << c.height;
        int const full[4] = {layout.full_bounds.min[0], layout.full_bounds.min[1], layout.full_bounds.max[0],
                             layout.full_bounds.max[1]};
        int const scaled[4] = {layout.scaled_bounds.min[0], layout.scaled_bounds.min[1],
                               layout.scaled_bounds.max[0], layout.scaled_bounds.max[1]};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(full[i], c.full[i]) << c.width << "x" << c.height << " full " << i;
            EXPECT_EQ(scaled[i], c.scaled[i]) << c.width << "x" << c.height << " scaled " << i;
        }
    }
}

TEST_F(drawing, start_up_leaves_the_bank_and_mapping_loaded) {
    // Bitmap numbers run from 0 to 886. A number outside that range gives a size of 0 instead of a
    // failure.
    EXPECT_GT(graphics::get_bitmap_width(0), 0);
    EXPECT_GT(graphics::get_bitmap_height(886), 0);
    EXPECT_EQ(graphics::get_bitmap_width(-1), 0);
    EXPECT_EQ(graphics::get_bitmap_width(887), 0);
    // Unmapped numbers give -1, which the size lookup in turn answers with 0, so the two can be
    // chained without a check in between.
    EXPECT_EQ(graphics::tovix_bitmap_id(351), -1);
    EXPECT_EQ(graphics::tovix_bitmap_id(-1), -1);
    EXPECT_EQ(graphics::get_tovix_bitmap_width(351), 0);
    EXPECT_EQ(graphics::get_tovix_bitmap_width(0), graphics::get_bitmap_width(graphics::tovix_bitmap_id(0)));
    EXPECT_STREQ(SDL_GetWindowTitle(graphics::get_window()), "Korvanthine v3.0");
}

TEST_F(drawing, bitmap_is_one_textured_quad_over_its_own_size) {
    int const n = 5, w = graphics::get_bitmap_width(n), h = graphics::get_bitmap_height(n);
    RecordedFrame const frame = draw([&] { graphics::draw_bitmap(10, 20, n); });
    ASSERT_EQ(frame.draws.size(), 1u);
    RecordedDraw const& d = frame.draws[0];
    EXPECT_EQ(d.program, "bitmap");
    EXPECT_EQ(d.texture.idx, graphics::textures[n].get().idx);
    // The state is compared whole, so blending or any other extra flag on a bitmap would fail
    // here.
    EXPECT_EQ(d.state, BGFX_STATE_WRITE_RGB);
    EXPECT_EQ(d.vertices, 4u);
    EXPECT_EQ(d.indices, 6u);
    ASSERT_NE(d.uniform("u_color"), nullptr);
    EXPECT_EQ(*d.uniform("u_color"), (bgfx::standin::Vec4{1, 1, 1, 1}));
    expect_corners(logical_corners(d), {10, 20, 10.0f + w, 20.0f + h});

    // Turned by no angle it lands in the same place; turned half round its corners swap.
    RecordedFrame const turned = draw([&] {
        graphics::draw_rotated_bitmap(10, 20, n, 0);
        graphics::draw_rotated_bitmap(10, 20, n, M_PI);
    });
    ASSERT_EQ(turned.draws.size(), 2u);
    // The centre is found with whole-number halves but the edges with exact ones. A bitmap 33 wide
    // has its centre at 10 + 16 = 26 and its left edge at 9.5.
    float const cx = 10.0f + w / 2, cy = 20.0f + h / 2;
    expect_corners(logical_corners(turned.draws[0]),
                   {cx - w / 2.0f, cy - h / 2.0f, cx + w / 2.0f, cy + h / 2.0f});
    // The corners follow the vertices, so after half a turn the first corner lies at the bottom
    // right.
    expect_corners(logical_corners(turned.draws[1]),
                   {cx + w / 2.0f, cy + h / 2.0f, cx - w / 2.0f, cy - h / 2.0f});
}

TEST_F(drawing, bars_blend_only_when_translucent) {
    // An opacity of 0 or less draws nothing, one between 0 and 1 blends, and from 1 on the bar is
    // opaque; 2 reaches the shader unclamped. Each five-bit colour part is multiplied by 8 and
    // divided by 256, so 31 becomes 0.96875 and 16 becomes 0.5. The top bit, which makes glyph
    // colours transparent, is ignored here: 0x8000 draws black.
    struct {
        unsigned short colour;
        float opacity;
        bool drawn;
        std::uint64_t state;
        bgfx::standin::Vec4 shade;
    } const cases[] = {
        {0x7FFF, 0.0f, false, 0, {}},
        {0x7FFF, -0.5f, false, 0, {}},
        {0x7FFF,
         0.5f,
         true,
         BGFX_STATE_WRITE_RGB | BGFX_STATE_BLEND_ALPHA,
         {0.96875f, 0.96875f, 0.96875f, 0.5f}},
        {0x7C00, 1.0f, true, BGFX_STATE_WRITE_RGB, {0.96875f, 0, 0, 1}},
        {0x0010, 2.0f, true, BGFX_STATE_WRITE_RGB, {0, 0, 0.5f, 2}},
        {0x8000, 1.0f, true, BGFX_STATE_WRITE_RGB, {0, 0, 0, 1}},
    };
    for (auto const& c : cases) {
        RecordedFrame const frame = draw([&] { graphics::draw_bar(100, 50, 30, 20, c.colour, c.opacity); });
        ASSERT_EQ(frame.draws.size(), c.drawn ? 1u : 0u) << c.opacity;
        // Nothing was recorded for these cases, so there is no first draw to look at.
        if (!c.drawn) continue;
        RecordedDraw const& d = frame.draws[0];
        EXPECT_EQ(d.program, "color");
        EXPECT_EQ(d.state, c.state);
        EXPECT_EQ(*d.uniform("u_color"), c.shade);
        expect_corners(logical_corners(d), {100, 50, 130, 70});
    }
}

TEST_F(drawing, rectangle_is_four_one_pixel_bars) {
    RecordedFrame const frame = draw([] { graphics::draw_rectangle(10, 20, 5, 3, 0x03E0); });
    ASSERT_EQ(frame.draws.size(), 4u);
    // Top, bottom, left and right, in drawing order. Each bar runs the full length of its side, so
    // the corner pixels are drawn twice, and the far edges stay inside the size: x 14 to 15 for a
    // width of 5 from 10.
    corners const expected[] = {{10, 20, 15, 21}, {10, 22, 15, 23}, {10, 20, 11, 23}, {14, 20, 15, 23}};
    for (int i = 0; i < 4; ++i)
        expect_corners(logical_corners(frame.draws[i]), expected[i]);
}

TEST_F(drawing, letterbox_centres_the_logical_screen) {
    // Clip space is 2 units across with y pointing up, so the top edge is the positive one. At
    // 1400 wide the margin of 60 pixels is 60 * 2 / 1400 = 120 / 1400. At 1600x1200 the scale
    // stays at 2, and 1280 of 1600 pixels gives 0.8.
    struct {
        int width, height;
        corners screen; // {0, 0, 640, 480} in clip space
    } const cases[] = {
        {1280, 960, {-1, 1, 1, -1}},
        {1400, 960, {-1 + 120.0f / 1400, 1, 1 - 120.0f / 1400, -1}},
        {1920, 1080, {-2.0f / 3, 1 - 120.0f / 1080, 2.0f / 3, -1 + 120.0f / 1080}},
        {1600, 1200, {-0.8f, 0.8f, 0.8f, -0.8f}},
        {640, 480, {-1, 1, 1, -1}},
    };
    for (auto const& c : cases) {
        resize(c.width, c.height);
        RecordedFrame const frame = draw([] {
            // Fills exactly the logical screen, which makes its corners show where the letterbox
            // lies.
            graphics::draw_bar(0, 0, 640, 480, 0, 1);
            graphics::fill_screen(0x001F, 0.25f);
        });
        ASSERT_EQ(frame.draws.size(), 2u);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        expect_corners(clip_corners(frame.draws[0]), c.screen, 1e-5f);
        // Filling the screen covers the whole window, margins included.
        expect_corners(clip_corners(frame.draws[1]), {-1, 1, 1, -1}, 1e-5f);
    }
}

TEST_F(drawing, strings_step_eight_pixels_and_reuse_cached_glyphs) {
    RecordedFrame const frame = draw([] {
        draw_string(10, 20, 0x7FFF, 0x8000, 0, "AB\nC");
        draw_string(10, 40, 0x7FFF, 0x8000, 0, "A");
        draw_nifty_char(100, 100, 0x7FFF, 0x8000, 0, 'A');
        draw_string(0, 0, 0x7FFF, 0x8000, 0, "");
    });
    // One draw per visible character: the newline draws nothing but returns to x 10 and moves down
    // 8, and the empty string adds no draw. The nifty glyph is twice the size, 16 by 16.
    ASSERT_EQ(frame.draws.size(), 5u);
    corners const expected[] = {
        {10, 20, 18, 28}, {18, 20, 26, 28}, {10, 28, 18, 36}, {10, 40, 18, 48}, {100, 100, 116, 116}};
    for (int i = 0; i < 5; ++i) {
        expect_corners(logical_corners(frame.draws[i]), expected[i]);
        EXPECT_EQ(frame.draws[i].program, "bitmap");
    }
    EXPECT_EQ(frame.draws[0].texture.idx, frame.draws[3].texture.idx) << "A is drawn from the cache";
    EXPECT_NE(frame.draws[0].texture.idx, frame.draws[1].texture.idx);
    EXPECT_NE(frame.draws[0].texture.idx, frame.draws[4].texture.idx) << "the nifty A is a glyph of its own";
}

TEST_F(drawing, glyph_texture_holds_the_font_pixels) {
    // Find an inked and a blank pixel of glyph 'K' in the loaded font.
    int inked = -1, blank = -1;
    // Bit 0 of a font row is the leftmost column, so `i` counts pixels row by row and is also the
    // index into the 8 by 8 texture. The conditional picks which variable to assign, and the last
    // pixel of each kind wins.
    for (int i = 0; i < 64; ++i)
        ((font_table['K' * 8 + i / 8] >> (i % 8)) & 1 ? inked : blank) = i;
    // The check needs one pixel of each kind; an empty or solid glyph would leave an index at -1
    // and point outside the texture below.
    ASSERT_GE(inked, 0);
    ASSERT_GE(blank, 0);
    RecordedFrame const frame = draw([] { draw_char(0, 0, 0x7C1F, 0x8000, 0, 'K'); });
    ASSERT_EQ(frame.draws.size(), 1u);
    auto const* texture = bgfx::standin::textureData(frame.draws[0].texture);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->width, 8);
    ASSERT_EQ(texture->height, 8);
    // Each texel is four bytes: red, green, blue, alpha. 0x7C1F has red and blue at 31 and no
    // green, which gives 248, 0, 248 and full alpha.
    std::vector<std::uint8_t> const ink(texture->texels.begin() + 4 * inked,
                                        texture->texels.begin() + 4 * inked + 4);
    std::vector<std::uint8_t> const paper(texture->texels.begin() + 4 * blank,
                                          texture->texels.begin() + 4 * blank + 4);
    EXPECT_EQ(ink, (std::vector<std::uint8_t>{248, 0, 248, 255}));
    EXPECT_EQ(paper[3], 0) << "a colourless background is transparent";
}

TEST_F(drawing, formatted_text_is_cut_at_the_buffer) {
    std::string const long_text(300, 'x');
    RecordedFrame const frame = draw([&] {
        draw_stringf(0, 0, 0x7FFF, 0, 0, "%s", long_text.c_str());
        draw_nifty_stringf(0, 100, 0x7FFF, 0, 0, "%d%%", 42);
    });
    // Of the 300 characters 255 are drawn, and "%d%%" makes the three glyphs of "42%". The 255th
    // starts at x 2032, far beyond the screen, so text is cut by length and not by position.
    ASSERT_EQ(frame.draws.size(), 255u + 3u);
    expect_corners(logical_corners(frame.draws[254]), {254 * 8, 0, 255 * 8, 8});
    expect_corners(logical_corners(frame.draws[257]), {32, 100, 48, 116});
}

TEST_F(drawing, shut_down_releases_every_handle) {
    // The text and the bitmap are drawn first so that glyph textures and the drawing resources
    // have been in use before shutdown.
    draw([] {
        draw_string(0, 0, 0x7FFF, 0, 0, "Hello");
        graphics::draw_bitmap(0, 0, 1);
    });
    graphics::deinit();
    bgfx::standin::LiveHandles const live = bgfx::standin::liveHandles();
    EXPECT_EQ(live.textures + live.programs + live.uniforms + live.vertexBuffers + live.indexBuffers, 0u);
    EXPECT_EQ(graphics::get_window(), nullptr);
}

TEST_F(drawing, preview_is_loaded_once_and_covers_the_screen) {
    RecordedFrame const first = draw([] { graphics::show_preview("orvelisk"); });
    // Taken after the first load as the baseline. An unchanged count later means that the same
    // name loaded nothing, or that a new picture replaced the old one.
    std::uint32_t const textures = bgfx::standin::liveHandles().textures;
    RecordedFrame const again = draw([] { graphics::show_preview("orvelisk"); });
    EXPECT_EQ(bgfx::standin::liveHandles().textures, textures) << "the same name is not loaded again";
    ASSERT_EQ(first.draws.size(), 1u);
    ASSERT_EQ(again.draws.size(), 1u);
    EXPECT_EQ(first.draws[0].texture.idx, again.draws[0].texture.idx);
    expect_corners(logical_corners(again.draws[0]), {0, 0, 640, 480});

    draw([] { graphics::show_preview("lanternfall"); });
    EXPECT_EQ(graphics::preview_loaded, "lanternfall");
    EXPECT_EQ(bgfx::standin::liveHandles().textures, textures) << "the old picture is released";
    // A preview that cannot be found leaves none loaded and the old name in place.
    EXPECT_THROW(graphics::show_preview("nowhere"), tavrenk::file_not_found);
    EXPECT_EQ(graphics::preview_loaded, "lanternfall");
    EXPECT_FALSE(bgfx::isValid(graphics::preview_texture.get()));
}
