// The conversation screen driven by scripted input on the recording renderer.
#include "game/items/inventory.hpp"
#include "game/persons/conversation.hpp"
#include "game/shell/message.hpp"
#include "support/frame_capture.hpp"
#include "support/shell_fixture.hpp"

#include <bgfx/standin.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace tavrenk::korvanthine;
using test_support::scripted_input;

namespace {

// Each test queues its keyboard and mouse steps in the shared input first, then runs a
// conversation to its end and compares the returned number: the id of the option taken, -1 for
// Escape or the right button, -2 for quit.
class conversation : public game_test::Shell {
protected:
    void SetUp() override {
        Shell::SetUp();
        // Buy and sell labels quote how many of an item the hero holds, so every test begins with
        // an empty inventory and adds exactly what its labels should count.
        Inventory::clear();
    }
    void TearDown() override {
        Inventory::clear();
        Shell::TearDown();
    }

    static std::vector<std::string> labels(Conversation const& c) {
        std::vector<std::string> out;
        for (auto const& option : c.get_options())
            out.push_back(option.label);
        return out;
    }
    // Options 1, 2, 3 and 99 of one line each: option i's band runs from y = 258 + 20 i to 270 + 20 i.
    static Conversation four_options() {
        // The last id is 99 while its position is 3, which keeps the two apart: go() answers with
        // ids, whereas get_selection() counts positions from 0.
        Conversation c(101, "\"Urgh!\"");
        c.add_option(1, "Ask name.");
        c.add_option(2, "Ask about job.");
        c.add_option(3, "Ask about beetle eggs.");
        c.add_option(99, "Leave.");
        return c;
    }
    // The screen drawn, then the script's steps.
    int go(Conversation& c) {
        int const result = c.go();
        // A step left over means the screen closed earlier than the script expected, even if the
        // result happens to match; it would also leak into the next run, as one test may run
        // several conversations on the same input.
        EXPECT_TRUE(input.done());
        return result;
    }

    // The window shows the logical screen at twice its size.
    scripted_input& hover(int y) { return input.mouse_move(640, 2 * y); }

    scripted_input input;
};

TEST_F(conversation, buy_and_sell_labels_name_price_and_count) {
    Conversation c(361, "");
    // Nothing is held yet, so this label carries no count, and the sell call after it adds no
    // option at all.
    c.add_buy_option(5, 1, 20);
    c.add_sell_option(6, 11, 40);
    c.add_option(7, "Ask about rubies.");
    Inventory::add(1, 2);
    Inventory::add(11, 3);
    // The same two calls now see 2 potions and 3 rubies. The potion option added earlier keeps its
    // label without a count, so a label is fixed at the moment its option is added.
    c.add_buy_option(5, 1, 20);
    c.add_sell_option(6, 11, 40);
    Inventory::add(27, 9999);
    c.add_buy_option(8, 27, 12345);
    EXPECT_EQ(labels(c), (std::vector<std::string>{
                             "Buy healing potion (20 gold).",
                             "Ask about rubies.",
                             "Buy healing potion (20 gold; you already have 2).",
                             "Sell ruby for 40 gold (you have 3).",
                             "Buy mithril coin (12345 gold; you already have 9999).",
                         }));
    EXPECT_EQ(c.get_options()[1].id, 7) << "no sell option without rubies";
}

TEST_F(conversation, set_selection_finds_the_first_option_with_the_id_or_stays) {
    Conversation c(101, "");
    // Id 2 stands at positions 1 and 3, so selecting it must give 1, the first match. Id 7 is
    // absent and leaves the selection at 2, where 99 had put it.
    for (int id : {1, 2, 99, 2})
        c.add_option(id, "x");
    EXPECT_EQ(c.get_selection(), 0);
    c.set_selection(99);
    EXPECT_EQ(c.get_selection(), 2);
    c.set_selection(7);
    EXPECT_EQ(c.get_selection(), 2);
    c.set_selection(2);
    EXPECT_EQ(c.get_selection(), 1);
}

TEST_F(conversation, keys_move_around_and_choose) {
    // The highlight starts on the first of four options and wraps both ways: Up goes straight to
    // 99, and four Downs come back to 1. The letter and Left change nothing, so one Down before
    // them still yields 2.
    struct Case {
        std::vector<SDL_Keycode> keys;
        int result;
    } const cases[] = {
        {{SDLK_RETURN}, 1},
        {{SDLK_KP_ENTER}, 1},
        {{SDLK_DOWN, SDLK_DOWN, SDLK_RETURN}, 3},
        {{SDLK_UP, SDLK_RETURN}, 99},
        {{SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_RETURN}, 1},
        {{SDLK_DOWN, SDLK_a, SDLK_LEFT, SDLK_RETURN}, 2},
        {{SDLK_DOWN, SDLK_ESCAPE}, -1},
    };
    for (auto const& c : cases) {
        for (SDL_Keycode key : c.keys)
            input.key_down(key);
        Conversation screen = four_options();
        EXPECT_EQ(go(screen), c.result) << c.keys.size() << " keys";
    }
    // Quitting gives -2, distinct from Escape's -1, and the option highlighted by the Down before
    // it is not taken.
    input.advance(100).key_down(SDLK_DOWN).quit();
    Conversation screen = four_options();
    EXPECT_EQ(go(screen), -2);
}

TEST_F(conversation, preselection_is_what_return_takes) {
    Conversation c = four_options();
    c.set_selection(3);
    input.key_down(SDLK_RETURN);
    EXPECT_EQ(go(c), 3);
    Conversation gone = four_options();
    gone.set_selection(5);
    input.key_down(SDLK_RETURN);
    EXPECT_EQ(go(gone), 1) << "a remembered option that is gone leaves the first highlighted";
}

TEST_F(conversation, mouse_bands_run_from_two_pixels_above_an_option_to_the_blank_line_under_it) {
    // A band includes its top edge and excludes its bottom one: 258 and 269 hit the first option,
    // 270 to 277 is the gap, and 278 begins the second. The right button ends the talk at any of
    // the heights tried, inside a band or not.
    struct Case {
        int y;
        Uint8 button;
        bool ends; // otherwise Return takes the selection
        int result;
    } const cases[] = {
        {258, 1, true, 1},  {269, 1, true, 1},  {270, 1, false, 3}, {277, 1, false, 3}, {278, 1, true, 2},
        {289, 1, true, 2},  {318, 1, true, 99}, {329, 1, true, 99}, {330, 1, false, 3}, {257, 1, false, 3},
        {100, 3, true, -1}, {465, 3, true, -1}, {280, 2, false, 2}, {275, 2, false, 3},
    };
    for (auto const& c : cases) {
        hover(c.y);
        input.button(SDL_MOUSEBUTTONDOWN, c.button);
        // The Return shows which option is highlighted when the click did not end the screen. With
        // 3 preselected, a miss yields 3, while the middle button at 280 has moved the highlight
        // to 2.
        if (!c.ends) input.key_down(SDLK_RETURN);
        Conversation screen = four_options();
        screen.set_selection(3);
        EXPECT_EQ(go(screen), c.result) << "y " << c.y << " button " << int(c.button);
    }
}

TEST_F(conversation, a_middle_click_only_highlights_and_moving_the_mouse_selects) {
    hover(280).button(SDL_MOUSEBUTTONDOWN, 2).key_down(SDLK_RETURN);
    Conversation c = four_options();
    EXPECT_EQ(go(c), 2);
    // Motion alone selects; motion outside every band keeps the selection.
    hover(300).mouse_move(320, 10).key_down(SDLK_RETURN);
    Conversation moved = four_options();
    EXPECT_EQ(go(moved), 3);
}

TEST_F(conversation, a_label_that_wraps_widens_its_band) {
    Conversation c(-1, "");
    c.add_option(1, std::string(100, 'a'));
    c.add_option(2, "Leave.");
    // The first option takes lines 25 and 26; the second starts on line 28.
    for (auto [y, id] : {std::pair{279, 1}, {288, 2}, {299, 2}}) {
        hover(y);
        input.button(SDL_MOUSEBUTTONDOWN, 1);
        // A copy gives each click a conversation in its starting state, whatever the previous run
        // did to its selection.
        Conversation screen = c;
        EXPECT_EQ(go(screen), id) << y;
    }
}

TEST_F(conversation, without_options_only_escape_the_right_button_or_quit_end_it) {
    for (auto const& end : {std::pair{SDL_KEYDOWN, -1}, {SDL_MOUSEBUTTONDOWN, -1}, {SDL_QUIT, -2}}) {
        // With no options, both Enter keys and the arrows must neither end the screen nor pick
        // anything, and neither must a left click at 262, where a first option would stand. Only
        // the event queued last decides the result.
        input.key_down(SDLK_RETURN).key_down(SDLK_KP_ENTER).key_down(SDLK_DOWN).key_down(SDLK_UP);
        hover(262).button(SDL_MOUSEBUTTONDOWN, 1);
        if (end.first == SDL_KEYDOWN) input.key_down(SDLK_ESCAPE);
        if (end.first == SDL_MOUSEBUTTONDOWN) input.button(SDL_MOUSEBUTTONDOWN, 3);
        if (end.first == SDL_QUIT) input.quit();
        Conversation empty(101, "Nothing to say.");
        EXPECT_EQ(go(empty), end.second);
    }
}

TEST_F(conversation, every_tick_draws_a_frame_and_a_long_menu_keeps_its_lines) {
    auto const first = bgfx::standin::lastFrame().number;
    game_test::probed_input probe(input);
    // The two ticks pass before Escape arrives, so the count is one opening frame plus two, which
    // makes 3.
    probe.single_ticks(2);
    input.key_down(SDLK_ESCAPE);
    Conversation c(101, "Far too many options.");
    for (int i = 0; i < 40; ++i)
        c.add_option(i, "Option " + std::to_string(i) + ".");
    EXPECT_EQ(c.go(), -1);
    EXPECT_EQ(bgfx::standin::lastFrame().number - first, 3u) << "the first frame and one a tick";
}

TEST_F(conversation, a_menu_too_long_for_the_screen_shows_a_page_at_a_time) {
    Conversation c(101, "Far too many options.");
    for (int i = 0; i < 25; ++i)
        c.add_option(100 + i, "Option " + std::to_string(i) + ".");
    // Ten options of a line and "more..." on line 45 fill a page.
    EXPECT_EQ(c.page_starts(), (std::vector<std::size_t>{0, 10, 20}));
    // The lowest text drawn: everything but the frame's pieces.
    auto const lowest_draw = [] {
        // The frame's pieces reach lower than the text and would hide its lowest edge, so draws
        // using their textures, 37 to 43, are left out of the maximum.
        std::set<std::uint16_t> frame;
        for (int piece = 37; piece <= 43; ++piece)
            frame.insert(graphics::textures[static_cast<std::size_t>(piece)].get().idx);
        float lowest = 0;
        for (auto const& d : bgfx::standin::lastFrame().draws)
            if (!frame.count(d.texture.idx)) lowest = std::max(lowest, test_support::logical_corners(d).y1);
        return lowest;
    };
    struct Case {
        char const* what;
        int selected_id;
        std::function<void(scripted_input&)> script;
        int result;
    };
    // The band of line 45, where "more..." stands on a full page.
    int const more_y = 460;
    Case const cases[] = {
        {"Up wraps to more..., which turns the page", 100,
         [](scripted_input& in) { in.key(SDLK_UP).key(SDLK_RETURN).key_down(SDLK_RETURN); }, 110},
        {"clicks on more... and on the first option of the third page", 100,
         [&](scripted_input& in) {
             // The first two pages are both full, so "more..." stands at the same height on each
             // and the same click turns the page twice, from option 0 to 10 and then to 20.
             for (int i = 0; i < 2; ++i)
                 in.mouse_move(640, 2 * more_y).button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
             // Height 262 lies in the first band, 258 to 270, which on the third page belongs to
             // option 20, whose id is 120.
             in.mouse_move(640, 2 * 262).button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
         },
         120},
        {"the page of the selection opens", 123, [](scripted_input& in) { in.key_down(SDLK_RETURN); }, 123},
        {"the last page turns to the first", 120,
         [](scripted_input& in) { in.key(SDLK_UP).key(SDLK_RETURN).key_down(SDLK_RETURN); }, 100},
    };
    for (Case const& k : cases) {
        k.script(input);
        Conversation screen = c;
        // Id 123 is option 23, on the page that starts at 20, so that case needs the screen to
        // open there rather than on the first page.
        screen.set_selection(k.selected_id);
        EXPECT_EQ(go(screen), k.result) << k.what;
        EXPECT_LT(lowest_draw(), 472) << k.what;
    }
    // A full page reaches line 45.
    input.key_down(SDLK_ESCAPE);
    Conversation full = c;
    EXPECT_EQ(go(full), -1);
    EXPECT_GT(lowest_draw(), 460);
    // What fits is shown as before, without "more...".
    Conversation fits(101, "");
    // Eleven one-line options stand on every second line from 25, the last on 25 + 2 * 10 = 45.
    // That is the line "more..." would need, so eleven fit on one page and a longer menu is split
    // after ten.
    for (int i = 0; i < 11; ++i)
        fits.add_option(i, "Option.");
    EXPECT_EQ(fits.page_starts(), std::vector<std::size_t>{0});
}

} // namespace
