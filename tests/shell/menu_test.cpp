/*
 * Checks how a menu turns messages into a selection and a result, and then how it draws itself and
 * runs. The first test needs no window: it hands single messages to `handle_message` and reads the
 * selection back. The second captures a drawn frame and lets `go` work through scripted input
 * until an entry is chosen or the menu is left. Both rest on the same layout, in which entries are
 * 20 pixels apart and the block moves up 10 pixels for each entry.
 */
#include "game/shell/menu.hpp"
#include "support/frame_capture.hpp"
#include "support/shell_fixture.hpp"

#include <bgfx/standin.h>
#include <gtest/gtest.h>

#include <utility>

using namespace tavrenk::korvanthine;

namespace {

Menu menu_of(int entries) {
    Menu menu("Title");
    for (int i = 0; i < entries; ++i)
        menu.add_item("entry " + std::to_string(i));
    return menu;
}

} // namespace

TEST(menu, keys_and_mouse_on_eight_entries) {
    struct step {
        Message m;
        int mouse;     // mouse_y when the message arrives
        int selection; // before the message
        int result;    // of handle_message
        int selection_after;
    };
    // Clicks are placed by `mouse_y` and not by the message: 195 lies in the band from 190 to 209,
    // which is entry 1. Button 2 selects without choosing, and a click outside the bands changes
    // nothing.
    int const n = 8;
    // The title sits at y 150 and the entries at 170, 190, ..., 310, 20 pixels a band.
    step const steps[] = {
        {{Message::mouse_position, 0, 169}, 169, 3, Menu::carry_on, 3},
        {{Message::mouse_position, 0, 170}, 170, 3, Menu::carry_on, 0},
        {{Message::mouse_position, 0, 329}, 329, 3, Menu::carry_on, 7},
        {{Message::mouse_position, 0, 330}, 330, 3, Menu::carry_on, 3},
        {{Message::button_down, 1, 1}, 195, 3, Menu::chosen, 1},
        {{Message::button_down, 2, 1}, 195, 3, Menu::carry_on, 1},
        {{Message::button_down, 1, 1}, 100, 3, Menu::carry_on, 3},
        {{Message::button_down, 3, 1}, 195, 3, Menu::backed_out, 3},
        {{Message::key_down, SDLK_UP, 0}, 0, 0, Menu::carry_on, n - 1},
        {{Message::key_down, SDLK_DOWN, 0}, 0, n - 1, Menu::carry_on, 0},
        {{Message::key_down, SDLK_DOWN, 0}, 0, 2, Menu::carry_on, 3},
        {{Message::key_down, SDLK_END, 0}, 0, 2, Menu::carry_on, n - 1},
        {{Message::key_down, SDLK_HOME, 0}, 0, 5, Menu::carry_on, 0},
        {{Message::key_down, SDLK_RETURN, 0}, 0, 5, Menu::chosen, 5},
        {{Message::key_down, SDLK_KP_ENTER, 0}, 0, 5, Menu::chosen, 5},
        {{Message::key_down, SDLK_ESCAPE, 0}, 0, 5, Menu::backed_out, 5},
        {{Message::key_down, SDLK_x, 0}, 0, 5, Menu::carry_on, 5},
        {{Message::key_up, SDLK_RETURN, 0}, 0, 5, Menu::carry_on, 5},
        {{Message::quit, 0, 1}, 0, 5, Menu::backed_out, 5},
        {{Message::tick, 1, 1}, 0, 5, Menu::carry_on, 5},
    };
    for (step const& s : steps) {
        // A fresh menu for each step keeps one row's selection out of the next.
        Menu menu = menu_of(n);
        menu.set_selection(s.selection);
        mouse_y = s.mouse;
        EXPECT_EQ(menu.handle_message(&s.m), s.result) << s.m.type << " " << s.m.a << " at " << s.mouse;
        EXPECT_EQ(menu.get_selection(), s.selection_after) << s.m.type << " " << s.m.a << " at " << s.mouse;
    }
}

class menu_screen : public game_test::Shell {};

TEST_F(menu_screen, draws_centred_lines_and_runs_until_chosen_or_left) {
    Menu menu("Pick");
    menu.add_item("ab");
    menu.add_item("c\nd");
    // Every 16x16 glyph in drawing order, as logical top-left corners.
    std::vector<std::pair<int, int>> corners;
    for (auto const& d : test_support::capture_frame([&] { menu.draw(); }).draws) {
        auto const c = test_support::logical_corners(d);
        // Adding a half rounds to the nearest pixel; a bare cast would turn 287.999 into 287.
        corners.emplace_back(static_cast<int>(c.x0 + 0.5f), static_cast<int>(c.y0 + 0.5f));
    }
    // Two entries: the title at 230 - 20 = 210; an entry's newline keeps its own start x, which
    // counts the newline in the entry's length.
    std::vector<std::pair<int, int>> const expected = {{288, 210}, {304, 210}, {320, 210}, {336, 210},
                                                       {304, 230}, {320, 230}, {296, 250}, {296, 266}};
    EXPECT_EQ(corners, expected);

    test_support::scripted_input input;
    // Down moves from entry 0 to 1 and Return chooses it, so `go` returns that index. Leaving with
    // button 3 returns -1.
    input.key(SDLK_DOWN).key_down(SDLK_RETURN);
    EXPECT_EQ(menu.go([] {}), 1);
    input.button(SDL_MOUSEBUTTONDOWN, 3);
    EXPECT_EQ(menu.go([] {}), -1);
    EXPECT_TRUE(input.done());
}
