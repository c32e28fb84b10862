// The strip, the selected-item box and the inventory screen on the recording renderer.
#include "game/items/inventory.hpp"
#include "game/shell/message.hpp"
#include "game/world/player.hpp"
#include "support/frame_capture.hpp"
#include "support/shell_fixture.hpp"

#include <bgfx/standin.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace tavrenk::korvanthine;
using bgfx::standin::RecordedFrame;
using game_test::probed_input;
using test_support::scripted_input;

namespace {

struct placed {
    int picture; // -1 for a glyph
    int x, y;
    bool operator==(placed const&) const = default;
};

// Every quad of a frame as the bank picture it shows (-1 for glyphs and bars) at its top left.
std::vector<placed> placements(RecordedFrame const& frame) {
    std::map<std::uint16_t, int> picture_of;
    for (int n = graphics::num_bitmaps - 1; n >= 0; --n)
        picture_of[graphics::textures[n].get().idx] = n;
    std::vector<placed> out;
    for (auto const& d : frame.draws) {
        auto const c = test_support::logical_corners(d);
        auto const found = picture_of.find(d.texture.idx);
        out.push_back({found == picture_of.end() ? -1 : found->second, static_cast<int>(std::lround(c.x0)),
                       static_cast<int>(std::lround(c.y0))});
    }
    return out;
}

int count_of(std::vector<placed> const& all, placed const& p) {
    return static_cast<int>(std::count(all.begin(), all.end(), p));
}

int count_picture(std::vector<placed> const& all, int picture) {
    return static_cast<int>(
        std::count_if(all.begin(), all.end(), [&](placed const& p) { return p.picture == picture; }));
}

// The bank picture that a frame picture of the second campaign stands for.
int mapped(int n) {
    return graphics::tovix_bitmap_id(n);
}

class inventory_screen : public game_test::Shell {
protected:
    void SetUp() override {
        Shell::SetUp();
        Inventory::clear();
        game_over_flag = false;
    }
    void TearDown() override {
        Inventory::clear();
        Shell::TearDown();
    }
    static void hold(std::vector<int> const& kinds, int count = 1) {
        for (int kind : kinds)
            Inventory::add(kind, count);
    }
    // The cursor frame's cell on the screen, or -1.
    static int cursor_cell() {
        for (placed const& p : placements(bgfx::standin::lastFrame()))
            if (p.picture == 48 && p.y >= 32) return p.x / 64 + (p.y - 32) / 64 * 10;
        return -1;
    }
    void expect_cursor(int cell) {
        probe.single_ticks(1);
        probe.check([cell] { EXPECT_EQ(cursor_cell(), cell); });
    }

    scripted_input input;
    probed_input probe{input};
};

constexpr int fifteen_usable[] = {1, 23, 13, 79, 24, 28, 29, 30, 40, 62, 63, 64, 73, 20, 68};

} // namespace

TEST_F(inventory_screen, strip_shows_ten_usable_items_around_the_selection) {
    hold(std::vector<int>(std::begin(fifteen_usable), std::end(fifteen_usable)));
    Inventory::add(68, 2); // three history books
    Inventory::selected = 14;
    int const b = graphics::scaled_window_bounds.max[1];
    for (bool second : {false, true}) {
        auto const all = placements(test_support::capture_frame([&] { Inventory::draw_status(second); }));
        int const background = second ? mapped(43) : 43, edge = second ? mapped(37) : 37;
        int const cursor = second ? mapped(48) : 48;
        EXPECT_EQ(Inventory::first_visible, 5);
        EXPECT_EQ(count_of(all, {background, 0, b - 64}), 1);
        EXPECT_EQ(count_of(all, {background, 632, b - 8}), 1);
        EXPECT_EQ(count_of(all, {edge, 8, b - 72}), 1);
        EXPECT_EQ(count_of(all, {edge, 0, b - 72}), 0) << "no edge at the ends";
        EXPECT_EQ(count_of(all, {edge, 632, b - 72}), 0);
        // Usable items 5 to 14 in the ten slots; item pictures are never mapped.
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(count_of(all, {Inventory::get_pic(fifteen_usable[5 + i]), 64 * i, b - 64}), 1) << i;
        EXPECT_EQ(count_of(all, {cursor, 576, b - 64}), 1);
        // The count of three, dark then light; the name centred on the edge line.
        EXPECT_EQ(count_of(all, {-1, 576 + 19 + 16, b - 17}), 1);
        EXPECT_EQ(count_of(all, {-1, 576 + 20 + 16, b - 16}), 1);
        int const name_x = (640 - 8 * 12) / 2; // "history book"
        EXPECT_EQ(count_of(all, {-1, name_x, b - 72}), 1);
        EXPECT_EQ(count_of(all, {-1, name_x + 8 * 11, b - 72}), 1);
    }
}

TEST_F(inventory_screen, selected_item_box) {
    auto const drawn = [] {
        return placements(
            test_support::capture_frame([] { Inventory::draw_selected_object(360, 408, false); }));
    };
    auto const empty = drawn();
    EXPECT_EQ(empty.size(), 64u) << "only the background";
    EXPECT_EQ(count_picture(empty, 43), 64);
    hold({23, 13});
    Inventory::add(13, 4);
    Inventory::selected = 1;
    auto const box = drawn();
    EXPECT_EQ(count_of(box, {624, 360, 408}), 1) << "the sleeping potion";
    EXPECT_EQ(count_of(box, {-1, 360 + 15 + 16, 408 + 47}), 1) << "its count";
    EXPECT_EQ(count_of(box, {-1, 360 + 16 + 16, 408 + 48}), 1);
    // A single item shows no count; a stale selection is clamped first.
    Inventory::selected = 7;
    EXPECT_EQ(drawn().size(), 64u + 1 + 6);
    EXPECT_EQ(Inventory::selected, 1);
    Inventory::selected = 0;
    EXPECT_EQ(drawn().size(), 65u) << "background and the mana potion";
}

TEST_F(inventory_screen, with_nothing_held_returns_without_drawing) {
    auto const before = bgfx::standin::lastFrame().number;
    Inventory::show_screen(false);
    EXPECT_EQ(bgfx::standin::lastFrame().number, before);
}

TEST_F(inventory_screen, keys_move_the_cursor_and_leaving_restores_the_selection) {
    // Twelve held kinds: cells 0-9 on the first row, 10-11 on the second.
    hold({1, 23, 13, 0, 27, 15, 2, 4, 18, 19, 8, 54});
    Inventory::selected = 2; // the sleeping potion, cell 2
    probe.check([] {
        EXPECT_EQ(cursor_cell(), 2);
        auto const all = placements(bgfx::standin::lastFrame());
        // The equipped ring of protection +3 (cell 7) sits on the equipped background; +1 does not.
        EXPECT_EQ(count_of(all, {54, 7 * 64, 32}), 1);
        EXPECT_EQ(count_of(all, {54, 6 * 64, 32}), 0);
        EXPECT_EQ(count_of(all, {37, 632, 24}), 1);
    });
    input.key_down(SDLK_RIGHT);
    expect_cursor(3);
    input.key_down(SDLK_DOWN);
    expect_cursor(3); // cell 13 is not there
    input.key_down(SDLK_UP);
    expect_cursor(3);
    input.key_down(SDLK_LEFT).key_down(SDLK_LEFT).key_down(SDLK_LEFT).key_down(SDLK_LEFT);
    expect_cursor(0);
    input.key_down(SDLK_DOWN);
    expect_cursor(10);
    input.key_down(SDLK_RIGHT).key_down(SDLK_RIGHT).key_down(SDLK_RIGHT);
    expect_cursor(11);
    // A quit request is not an exit here.
    input.quit();
    expect_cursor(11);
    input.key_down(SDLK_ESCAPE);
    Inventory::show_screen(false);
    EXPECT_TRUE(input.done());
    EXPECT_EQ(Inventory::selected, 2);
}

TEST_F(inventory_screen, the_mouse_points_at_cells_and_the_right_button_leaves) {
    hold({1, 23, 13, 0, 27});
    input.mouse_move(2 * 128 + 10, (32 + 5) * 2); // cell 2 at scale 2
    expect_cursor(2);
    input.mouse_move(9 * 128, 40 * 2); // past the held cells
    expect_cursor(2);
    input.mouse_move(128, 20); // above the cells
    expect_cursor(2);
    input.button(SDL_MOUSEBUTTONDOWN, 3);
    Inventory::show_screen(false);
    EXPECT_TRUE(input.done());
    EXPECT_EQ(Inventory::selected, 0);
}

TEST_F(inventory_screen, a_click_uses_the_item_and_the_screen_goes_on) {
    hold({13, 9});
    input.mouse_move(10, 80);
    input.button(SDL_MOUSEBUTTONDOWN, 1); // the sleeping potion over the plate of fruit
    input.key_down(SDLK_SPACE);           // ends the message
    probe.check([] {
        EXPECT_EQ(Inventory::get_num(13), 0);
        EXPECT_EQ(Inventory::get_num(10), 1);
        EXPECT_EQ(cursor_cell(), 0) << "on the drugged plate, now the only item";
    });
    input.key_down(SDLK_TAB);
    Inventory::show_screen(false);
    EXPECT_TRUE(input.done());
}

TEST_F(inventory_screen, using_the_last_item_of_the_last_cell_moves_to_the_new_last_cell) {
    Player hero; // a new game, which also empties the inventory
    hero.mana = 10;
    Inventory::clear();
    hold({1, 23});
    Inventory::selected = 1; // the mana potion, the last cell
    input.key_down(SDLK_LEFT).key_down(SDLK_RIGHT).key_down(SDLK_RETURN);
    probe.check([&] {
        EXPECT_EQ(hero.mana, 100);
        EXPECT_EQ(Inventory::get_num(23), 0);
        EXPECT_EQ(cursor_cell(), 0);
    });
    // The healing potion at full health stays, and so does the cursor.
    input.key_down(SDLK_KP_ENTER);
    expect_cursor(0);
    input.key_down(SDLK_ESCAPE);
    Inventory::show_screen(false);
    EXPECT_TRUE(input.done());
    EXPECT_EQ(Inventory::get_num(1), 1);
}

TEST_F(inventory_screen, the_end_of_the_game_ends_the_screen) {
    Player hero;
    Inventory::add(54, 1);
    input.key_down(SDLK_RIGHT).key_down(SDLK_RETURN);
    // Two message boxes and the credits.
    input.key_down(SDLK_SPACE).key_down(SDLK_SPACE).key_down(SDLK_SPACE);
    Inventory::show_screen(false);
    EXPECT_TRUE(input.done());
    EXPECT_TRUE(game_over_flag);
    game_over_flag = false;
}
