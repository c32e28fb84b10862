/*
 * Draws the held items in three forms, a strip along the bottom of the window, a single cell for
 * the selected item and a full-screen grid, and runs the grid's input loop. The strip and the
 * single cell work on the usable list through the shared `selected` and `first_visible`, and call
 * `clamp` before they read them. The grid works on the longer held list with a cursor of its own,
 * so moving between the two goes through an item's kind and not its index. Kinds are placed by
 * their display position, and pictures are laid on a grid of 64-pixel cells filled with 8-pixel
 * tiles.
 */
#include "game/items/inventory.hpp"

#include "game/shell/campaign.hpp"
#include "game/shell/graphics.hpp"
#include "game/shell/message.hpp"
#include "game/shell/text.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace tavrenk::korvanthine {

namespace {

constexpr int cell = 64;
constexpr int columns = 10;
constexpr int step = 8;
constexpr int background_picture = 43;
constexpr int edge_picture = 37;
constexpr int cursor_picture = 48;
constexpr int equipped_picture = 54;
constexpr unsigned short white = 0x7FFF;
constexpr unsigned short black = 0;
constexpr unsigned short no_colour = 0x8000;
// The screen's cells start below the name line; the pointer finds them in this band.
constexpr int cells_top = 32;
// 608 / 64 gives nine full rows and half of a tenth, so the pointer finds row 9 only in its upper
// 32 pixels.
constexpr int cells_band = 608;

void tile(int x0, int y0, int x1, int y1, int picture) {
    for (int x = x0; x < x1; x += step)
        for (int y = y0; y < y1; y += step)
            graphics::draw_bitmap(x, y, picture);
}

// A count of two or more, dark with a light copy one pixel down and right.
void draw_count(int x, int y, int count) {
    draw_stringf(x, y, black, no_colour, 0, "%3d", count);
    // Drawn second so that the light digits lie over the dark ones where they overlap; the offset
    // leaves a dark rim.
    draw_stringf(x + 1, y + 1, white, no_colour, 0, "%3d", count);
}

// An item's name centred across the screen.
void draw_name(int kind, int y) {
    char const* const name = Inventory::get_name(kind);
    // Half of the free width goes to the left: "ruby" is 4 * 8 = 32 pixels wide and starts 16
    // pixels left of the middle. A line break in the name counts as a character here.
    int const x0 = (graphics::screen_width - step * static_cast<int>(std::strlen(name))) / 2;
    int x = x0;
    for (char const* p = name; *p; ++p) {
        if (*p == '\n') {
            y += step;
            // A later line starts at the left edge of the first one and is not centred by its own
            // length.
            x = x0;
            continue;
        }
        // The cast keeps bytes above 127 from turning into negative character codes where `char`
        // is signed.
        draw_char(x, y, white, black, 0, static_cast<unsigned char>(*p));
        x += step;
    }
}

// Callers treat this as an exclusive edge: the strip fills the rows from b - 64 up to but not
// including b.
int bottom() {
    return graphics::scaled_window_bounds.max[1];
}

// The held kinds shown before a kind: the cell it takes or would take.
int cell_of(int kind) {
    // Counts instead of searching, so a kind that is not held also gets an answer. With kinds 1,
    // 23 and 0 held, kind 0 has display position 14 and the other two come before it, which gives
    // cell 2. The result matches an index into the held list as long as that list is in display
    // order.
    auto const held = Inventory::held();
    int const k = get_inverse_inventory_order(kind);
    return static_cast<int>(std::count_if(held.kinds.begin(), held.kinds.begin() + held.size,
                                          [k](int h) { return get_inverse_inventory_order(h) < k; }));
}

void draw_screen(int cursor, Campaign const& campaign) {
    // Fetched anew for each frame, because using an item can change what is held.
    auto const held = Inventory::held();
    graphics::start_drawing();
    tile(0, 0, graphics::screen_width, graphics::screen_height, campaign.frame_picture(background_picture));
    for (int x = 0; x < graphics::screen_width; x += step)
        graphics::draw_bitmap(x, 24, edge_picture);
    for (int i = 0; i < held.size; ++i) {
        int const kind = held.kinds[i];
        // The operators group from the left: item 13 gets x = 13 % 10 * 64 = 192 and y = 13 / 10 *
        // 64 + 32 = 96.
        int const x = i % columns * cell, y = i / columns * cell + cells_top;
        // The equipped background must come before the item's picture, which would otherwise be
        // painted over.
        if (Inventory::get_equipped_state(kind))
            tile(x, y, x + cell, y + cell, campaign.frame_picture(equipped_picture));
        graphics::draw_bitmap(x, y, Inventory::get_pic(kind));
        if (Inventory::get_num(kind) > 1) draw_count(x + 19, y + 47, Inventory::get_num(kind));
    }
    // This test guards the indexing below, so a cursor without an item draws neither marker nor
    // name.
    if (held.at(cursor) >= 0) {
        graphics::draw_bitmap(cursor % columns * cell, cursor / columns * cell + cells_top, cursor_picture);
        draw_name(held.kinds[cursor], 24);
    }
    graphics::finish_drawing();
}

// The cell under the pointer, or -1.
int pointed_cell(int n) {
    int const row_offset = mouse_y - cells_top;
    // The sign is tested before the division: an offset of -10 divided by 64 rounds to 0 and would
    // count as the first row.
    if (row_offset < 0 || row_offset >= cells_band || mouse_x < 0 || mouse_x >= graphics::screen_width)
        return -1;
    // At x = 200 and y = 100 the offset is 68, so column 3 of row 1 gives cell 13.
    int const c = mouse_x / cell + row_offset / cell * columns;
    return c < n ? c : -1;
}

} // namespace

void Inventory::draw_status(bool second_campaign) {
    Campaign const& campaign = campaign_row(second_campaign);
    clamp();
    int const b = bottom();
    for (int x = 0; x < graphics::screen_width; x += step) {
        for (int y = b - 64; y < b; y += step)
            graphics::draw_bitmap(x, y, campaign.frame_picture(background_picture));
        // The edge row leaves out its first and last tile, so whatever is already at those two
        // corners stays.
        if (x != 0 && x != graphics::screen_width - step)
            graphics::draw_bitmap(x, b - 72, campaign.frame_picture(edge_picture));
    }
    auto const list = usable();
    // Stops at the strip's width or at the end of the usable list, whichever comes first.
    for (int i = 0; i < strip_slots && first_visible + i < list.size; ++i) {
        int const kind = list.kinds[first_visible + i];
        graphics::draw_bitmap(cell * i, b - 64, get_pic(kind));
        if (get_num(kind) > 1) draw_count(cell * i + 19, b - 17, get_num(kind));
        // `selected` counts from the start of the usable list, not from the strip: with
        // `first_visible` 2 and `selected` 4 the marker lands on slot 2, at x = 128.
        if (first_visible + i == selected) {
            graphics::draw_bitmap(cell * i, b - 64, campaign.frame_picture(cursor_picture));
            draw_name(kind, b - 72);
        }
    }
}

void Inventory::draw_selected_object(int x, int y, bool second_campaign) {
    Campaign const& campaign = campaign_row(second_campaign);
    clamp();
    // Painted before the test for an item, so that an empty selection still clears the cell.
    tile(x, y, x + cell, y + cell, campaign.frame_picture(background_picture));
    int const kind = usable().at(selected);
    if (kind < 0) return;
    graphics::draw_bitmap(x, y, get_pic(kind));
    if (get_num(kind) > 1) draw_count(x + 15, y + 47, get_num(kind));
}

void Inventory::show_screen(bool second_campaign) {
    Campaign const& campaign = campaign_row(second_campaign);
    int n = held().size;
    if (n == 0) return;
    // Kept so that leaving the screen puts the strip's selection back, whatever the uses in
    // between did to it.
    int const s0 = selected;
    // `s0` indexes the usable list while the cursor indexes the held list, so the kind serves as
    // the link between them. With nothing selected the cursor starts at the gold coin's place.
    int const start = usable().at(s0);
    // The screen's own cursor into the held list; what a use adds or takes moves only the strip's
    // selection.
    int cursor = cell_of(start < 0 ? item::gold_coin : start);
    // Each round of the outer loop ends in one use of an item; the inner loop gathers input until
    // one is asked for.
    for (;;) {
        draw_screen(cursor, campaign);
        bool use_now = false;
        while (!use_now) {
            auto const m = get_message();
            // Moves only change `cursor`; the picture follows at the next tick, or at once when a
            // use starts a new round.
            if (m->type == Message::tick) {
                draw_screen(cursor, campaign);
            } else if (m->type == Message::key_down) {
                switch (m->a) {
                case SDLK_TAB:
                case SDLK_ESCAPE:
                    selected = s0;
                    return;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    use_now = true;
                    break;
                case SDLK_RIGHT:
                    // Left and right run through the list across row ends: from cell 9, right
                    // leads to cell 10.
                    if (cursor < n - 1) ++cursor;
                    break;
                case SDLK_LEFT:
                    if (cursor > 0) --cursor;
                    break;
                case SDLK_DOWN:
                    // Moves only if there is an item directly below. With 13 items, cell 2 leads
                    // to 12 but cell 3 stays, since 3 + 10 is not below 13.
                    if (cursor + columns < n) cursor += columns;
                    break;
                case SDLK_UP:
                    if (cursor >= columns) cursor -= columns;
                    break;
                default:
                    break;
                }
            } else if (m->type == Message::mouse_position || m->type == Message::button_down) {
                bool const button = m->type == Message::button_down;
                if (button && m->a == SDL_BUTTON_RIGHT) {
                    selected = s0;
                    return;
                }
                // A click outside the items' cells neither moves the cursor nor uses anything.
                if (int const c = pointed_cell(n); c >= 0) {
                    cursor = c;
                    use_now = button && m->a == SDL_BUTTON_LEFT;
                }
            }
        }
        // Read before the use, since afterwards the same cell may hold another kind.
        int const kind = held().at(cursor);
        use_item(kind, campaign.second);
        n = held().size;
        if (game_over_flag) return;
        // A kind still held keeps the cursor even if new kinds moved its cell. One that is used up
        // leaves the cursor in place, drawn back to the last cell if needed: from cell 4 of 5
        // items to cell 3 of 4.
        cursor = get_num(kind) > 0 ? cell_of(kind) : std::min(cursor, n - 1);
    }
}

} // namespace tavrenk::korvanthine
