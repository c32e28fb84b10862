/*
 * Tiles the 640 by 480 screen in steps of 8 pixels with corners, edges and a filled interior. Each
 * picture number goes through the campaign's frame_picture first, so both campaigns share one
 * layout.
 */
#include "game/shell/talk_box.hpp"

#include "game/shell/campaign.hpp"
#include "game/shell/graphics.hpp"

namespace tavrenk::korvanthine {

void draw_talk_box(bool second_campaign) {
    auto const picture = campaign_row(second_campaign).frame_picture;
    auto const piece = [picture](int x, int y, int n) { graphics::draw_bitmap(x, y, picture(n)); };
    piece(0, 0, 39);
    piece(632, 0, 40);
    piece(0, 472, 41);
    piece(632, 472, 42);
    for (int x = 8; x <= 624; x += 8) {
        piece(x, 0, 37);
        piece(x, 472, 37);
    }
    for (int y = 8; y <= 464; y += 8) {
        piece(0, y, 38);
        piece(632, y, 38);
        for (int x = 8; x <= 624; x += 8)
            piece(x, y, 43);
    }
}

} // namespace tavrenk::korvanthine
