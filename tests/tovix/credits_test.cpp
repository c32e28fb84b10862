// The second campaign's credits through the recording renderer.
#include "game/shell/credits.hpp"
#include "game/shell/text.hpp"
#include "game/tovix/credits.hpp"
#include "support/frame_capture.hpp"
#include "support/shell_fixture.hpp"

#include <bgfx/standin.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace {

using namespace tavrenk::korvanthine;
using bgfx::standin::RecordedFrame;
using game_test::probed_input;
using test_support::scripted_input;

using tovix_credits = game_test::Shell;

struct glyph {
    float x0, x1;
    std::uint16_t texture;
};

// The glyphs of a frame by the row they stand on; the first draw is the black screen.
std::map<long, std::vector<glyph>> rows(RecordedFrame const& frame) {
    std::map<long, std::vector<glyph>> by_row;
    for (std::size_t i = 1; i < frame.draws.size(); ++i) {
        auto const c = test_support::logical_corners(frame.draws[i]);
        by_row[std::lround(c.y0)].push_back({c.x0, c.x1, frame.draws[i].texture.idx});
    }
    return by_row;
}

// A frame that shows only the black screen.
void expect_black(RecordedFrame const& frame) {
    ASSERT_EQ(frame.draws.size(), 1u);
    EXPECT_EQ(frame.draws[0].program, "color");
    EXPECT_EQ(*frame.draws[0].uniform("u_color"), (bgfx::standin::Vec4{0, 0, 0, 1}));
    auto const c = test_support::logical_corners(frame.draws[0]);
    EXPECT_FLOAT_EQ(c.x0, 0);
    EXPECT_FLOAT_EQ(c.y0, 0);
    EXPECT_FLOAT_EQ(c.x1, 640);
    EXPECT_FLOAT_EQ(c.y1, 480);
}

// The cached texture of a glyph in these colours: a draw in other colours gets another one.
std::uint16_t texture_of(char ch, int green, int shadow_green) {
    auto const frame = test_support::capture_frame([&] {
        draw_nifty_char(0, 0, static_cast<unsigned short>(green << 5),
                        static_cast<unsigned short>(shadow_green << 5), 0, ch);
    });
    return frame.draws.at(0).texture.idx;
}

TEST_F(tovix_credits, start_black_and_end_at_once_on_a_key_or_a_quit_request) {
    std::function<void(scripted_input&)> const enders[] = {[](scripted_input& s) { s.key_down(SDLK_a); },
                                                           [](scripted_input& s) { s.quit(); }};
    for (auto const& end : enders) {
        scripted_input input;
        probed_input probe{input};
        probe.check([] { expect_black(bgfx::standin::lastFrame()); });
        probe.single_ticks(1);
        probe.check([] { expect_black(bgfx::standin::lastFrame()); });
        // Releases, clicks and text do not end it.
        input.key_up(SDLK_b).button(SDL_MOUSEBUTTONDOWN, 1).text("c");
        probe.single_ticks(200);
        end(input);
        int late = 0;
        probe.check([&] { ++late; });
        tovix::show_credits();
        EXPECT_EQ(late, 0);
        EXPECT_FALSE(input.done());
    }
}

TEST_F(tovix_credits, left_alone_they_end_after_832_steps_on_a_black_frame) {
    scripted_input input;
    probed_input probe{input};
    int steps = 0;
    for (int i = 0; i < 833; ++i) {
        input.advance(33);
        probe.check([&] { ++steps; });
    }
    tovix::show_credits();
    EXPECT_EQ(steps, 832);
    expect_black(bgfx::standin::lastFrame());
}

TEST_F(tovix_credits, lines_come_in_spread_close_up_by_400_and_fade_at_the_top) {
    // "Emeric Duvaine" at y = 480, "Mirek Havelund" at y = 400, both 14 glyphs.
    auto const bottom = rows(test_support::capture_frame([] { tovix::draw_credits(-11, 0); }));
    ASSERT_EQ(bottom.at(480).size(), 14u);
    EXPECT_FLOAT_EQ(bottom.at(480).front().x0, 0);
    EXPECT_FLOAT_EQ(bottom.at(480).back().x1, 640);
    ASSERT_EQ(bottom.at(400).size(), 14u);
    for (std::size_t j = 0; j < 14; ++j)
        EXPECT_FLOAT_EQ(bottom.at(400)[j].x0, 320 - 8 * 14 + 16 * static_cast<float>(j));
    // "Ansel Brodwyn" at y = 448: e = 48 x (640 - 16 x 13) = 20736 takes it 129 pixels to the left
    // and spreads 259 pixels over its 12 gaps.
    ASSERT_EQ(bottom.at(448).size(), 13u);
    EXPECT_FLOAT_EQ(bottom.at(448)[0].x0, 216 - 129);
    EXPECT_FLOAT_EQ(bottom.at(448)[1].x0, 87 + 16 + 259 / 12);
    EXPECT_FLOAT_EQ(bottom.at(448)[12].x0, 87 + 12 * 16 + 259);
    EXPECT_EQ(bottom.at(448)[1].texture, texture_of('n', 31, 16)) << "spread lines are full green";

    // "Artists:" at y = -4, "Sefa Lindqvast" at 12, "Mirek Havelund" at 28, "Testers:" at 60.
    auto const top = rows(test_support::capture_frame([] { tovix::draw_credits(12, -4); }));
    struct shade {
        long y;
        char ch;
        int green, shadow;
    };
    for (shade const s :
         {shade{-4, 'A', 0, 0}, shade{12, 'S', 12, 6}, shade{28, 'M', 28, 14}, shade{60, 'T', 31, 16}}) {
        ASSERT_TRUE(top.count(s.y)) << s.y;
        EXPECT_EQ(top.at(s.y).front().texture, texture_of(s.ch, s.green, s.shadow)) << s.y;
    }
    EXPECT_EQ(top.size(), 8u) << "the empty line draws nothing and the table ends in slot 8";
}

TEST_F(tovix_credits, a_single_glyph_stays_centred_where_lines_spread) {
    constexpr std::array<char const*, 1> one{"x"};
    for (int const offset : {0, -5, -15})
        for (int const first : {-30, -28, -25}) {
            auto const frame =
                rows(test_support::capture_frame([&] { draw_credit_lines(one, first, offset); }));
            ASSERT_EQ(frame.size(), 1u);
            EXPECT_FLOAT_EQ(frame.begin()->second.at(0).x0, 312) << "at y = " << frame.begin()->first;
        }
}

} // namespace
