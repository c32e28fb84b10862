/*
 * Draws the status bar in the bottom 80 rows of the window. draw_status_bar lays the frame and
 * background in 8-pixel pieces and then calls update_status_bar, which draws the contents and can
 * also be called alone to refresh them. Both measure rows upwards from the window's lower edge and
 * take pictures and player values from the campaign's row.
 */
#include "game/view/status_bar.hpp"

#include "core/log.hpp"
#include "game/items/inventory.hpp"
#include "game/shell/campaign.hpp"
#include "game/shell/graphics.hpp"
#include "game/shell/text.hpp"
#include "game/view/viewer.hpp"
#include "game/world/state.hpp"

#include <algorithm>
#include <array>
#include <numbers>

namespace tavrenk::korvanthine {

namespace {

constexpr unsigned short text_color = 0x7F00;
constexpr unsigned short text_shade = 0x4180;
constexpr unsigned short green = 0x03E0;
constexpr unsigned short red = 0x7C00;
// The bar is 200 pixels wide, which the life and mana scaling both rely on.
constexpr int bar_left = 8, bar_right = 208;

// Border pictures.
constexpr int edge = 37, side = 38, top_left = 39, top_right = 40, bottom_left = 41, bottom_right = 42,
              fill = 43;
// Where the side edges and the four dividers stand.
constexpr std::array<int, 6> divider_columns{0, 632, 208, 280, 352, 424};

// Second-campaign pictures of the compass.
constexpr int compass_dial = 68, compass_needle = 67;

// Flipped at the end of the map drawing, so the player's mark changes colour with each update that
// has a viewer.
bool blink = false;

void piece(int x, int y, int n, Campaign const& campaign) {
    graphics::draw_bitmap(x, y, campaign.frame_picture(n));
}

// A bar from x0 to x1 between rows y0 and y1, green up to the split and red after it.
void split_bar(int y0, int y1, int split) {
    graphics::render_bar(graphics::area(bar_left, y0, split, y1), green, 1);
    graphics::render_bar(graphics::area(split, y0, bar_right, y1), red, 1);
}

} // namespace

// Hit points are tenths of a percent, five to a pixel. Rounding up keeps a green pixel at 1 hit
// point (column 9); 0 gives 8, an all-red bar, and 1000 gives 208.
int life_bar_end(int hit_points) {
    return (hit_points + 4) / 5 + bar_left;
}

// 875 hit points read as 87.5%.
std::string life_text(int hit_points) {
    return format("Life: %3d.%01d%%", hit_points / 10, hit_points % 10);
}

// Puts the player at the middle of a 64 by 64 map. For x = 40.5 the origin is 8; zoomed, it counts
// half cells and is 81 - 32 = 49.
std::pair<int, int> auto_map_origin(double x, double y, bool zoom) {
    return {static_cast<int>(zoom ? 2 * x : x) - 32, static_cast<int>(zoom ? 2 * y : y) - 32};
}

void draw_status_bar(bool second_campaign) {
    Campaign const& campaign = campaign_row(second_campaign);
    int const b = graphics::scaled_window_bounds.max[1];
    piece(0, b - 80, top_left, campaign);
    piece(632, b - 80, top_right, campaign);
    piece(0, b - 8, bottom_left, campaign);
    piece(632, b - 8, bottom_right, campaign);
    for (int x = 8; x <= 624; x += 8) {
        piece(x, b - 80, edge, campaign);
        piece(x, b - 8, edge, campaign);
    }
    for (int y = b - 72; y <= b - 16; y += 8) {
        for (int x = 8; x <= 624; x += 8)
            piece(x, y, fill, campaign);
        // Comes after the row's fill, which would otherwise cover the dividers.
        for (int x : divider_columns)
            piece(x, y, side, campaign);
    }
    // The contents must follow the frame, as the fill pieces would paint over them.
    update_status_bar(campaign.second);
}

void update_status_bar(bool second_campaign) {
    Campaign const& campaign = campaign_row(second_campaign);
    int const b = graphics::scaled_window_bounds.max[1];
    // Stands before the viewer check, so the frame rate shows even without a player.
    if (display_stats_mode)
        draw_nifty_stringf(0, 0, 0x7FFF, 0, 0, "fps: %d (30 / %d)", frames_per_second, updates_per_frame);
    std::optional<Viewer> const p = campaign.viewer();
    if (!p) return;

    split_bar(b - 72, b - 56, life_bar_end(p->hit_points));
    draw_nifty_string(12, b - 72, text_color, text_shade, 0, life_text(p->hit_points).c_str());
    if (campaign.shows_mana) {
        // Multiplying first keeps the integer division exact enough: 30 of 120 gives 50 pixels,
        // column 58. The lower limit of 1 avoids dividing by zero.
        split_bar(b - 56, b - 40, p->mana * 200 / std::max(1, p->max_mana) + bar_left);
        draw_nifty_stringf(12, b - 56, text_color, text_shade, 0, "Mana: %3d", p->mana);
    }
    draw_nifty_stringf(12, b - 40, text_color, text_shade, 0, "Gold: %d", Inventory::count_money());
    draw_nifty_string(12, b - 24, text_color, text_shade, 0, "F1 - help");

    for (int j = 0; j < campaign.spell_slots; ++j) {
        // Spells are numbered from 1 in both the bit set and the selection, so slot 0 is tested
        // with bit 1.
        if (!(p->known_spells & 1u << (j + 1))) continue;
        // Four slots to a row: slot 5 goes to column 1 of row 1.
        int const column = j % 4, row = j / 4;
        bool const selected = p->selected_spell == j + 1;
        draw_nifty_char(432 + 50 * column, b - 64 + 32 * row, selected ? 0x7FE0 : 0x7FFF,
                        selected ? 0x4200 : 0x4210, 0, '1' + j);
        graphics::draw_bitmap(448 + 50 * column, b - 72 + 32 * row, campaign.spell_picture(j));
    }

    graphics::draw_bitmap(288, b - 72, graphics::tovix_bitmap_id(compass_dial));
    // The needle picture is unturned at angle pi/2, when the player faces north.
    graphics::draw_rotated_bitmap(288, b - 72, graphics::tovix_bitmap_id(compass_needle),
                                  p->angle - std::numbers::pi / 2);

    // The second campaign stores its own flag with its games, but the window follows the shell's.
    auto const [mx, my] = auto_map_origin(p->x, p->y, zoom_flag);
    campaign.draw_auto_map(216, b - 72, mx, my, 64, 64, zoom_flag);
    // The middle of the map, 32 pixels in from its corner, where auto_map_origin puts the player;
    // drawn after the map to stay on top.
    graphics::draw_bar(248, b - 40, 1, 1, blink ? green : red, 1);
    blink = !blink;

    // The inventory line takes the place of the selected object while its frame count lasts.
    if (inventory_shown_frames != 0)
        Inventory::draw_status(campaign.second);
    else
        Inventory::draw_selected_object(360, b - 72, campaign.second);
}

} // namespace tavrenk::korvanthine
