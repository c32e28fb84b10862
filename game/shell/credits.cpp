/*
 * Draws the rising green credits and drives their scrolling. roll_credits owns the position, a
 * first line and an offset from 0 to -15, and hands it to a callback after each tick;
 * draw_credit_lines turns such a position into one full frame and keeps nothing between calls.
 * Sixteen steps make one line height, so the text moves on without a jump when the offset returns
 * to 0.
 */
#include "game/shell/credits.hpp"

#include "game/shell/graphics.hpp"
#include "game/shell/message.hpp"
#include "game/shell/text.hpp"

#include <algorithm>
#include <cstring>

namespace tavrenk::korvanthine {

namespace {

constexpr int slots = 31;
constexpr int line_height = 16;
constexpr int glyph_width = 16;
constexpr int full_green = 31;
// Lines below this rise spread out.
constexpr int spread_from = 400;

unsigned short green(int level) {
    return static_cast<unsigned short>(level << 5);
}

} // namespace

void draw_credit_lines(credit_list lines, int first_line, int offset) {
    graphics::draw_bar(0, 0, graphics::screen_width, graphics::screen_height, 0, 1);
    int const count = static_cast<int>(lines.size());
    for (int i = 0; i < slots; ++i) {
        int const index = first_line + i;
        if (index < 0) continue;
        if (index >= count) break;
        char const* const line = lines[static_cast<std::size_t>(index)];
        int const y = offset + line_height * i;
        int const length = static_cast<int>(std::strlen(line));
        int x = graphics::screen_width / 2 - glyph_width / 2 * length;
        // The height doubles as the brightness near the top: at y = 10 the green is 10 and its
        // darker shade 5, and at 0 or less the line is black.
        int const level = std::clamp(y, 0, full_green);
        // A single glyph has no gaps to spread over and stays centred.
        int spread = 0;
        if (y > spread_from && length > 1) {
            // At y = 480 the spread equals the whole free width and x drops by half of it, so the
            // line runs from edge to edge; at y = 440 both are half as large.
            int const d = (y - spread_from) * (graphics::screen_width - glyph_width * length);
            x -= d / 160;
            spread = d / 80;
        }
        for (int j = 0; j < length; ++j) {
            int const extra = length > 1 ? j * spread / (length - 1) : 0;
            draw_nifty_char(x + glyph_width * j + extra, y, green(level), green((level + 1) / 2), 0,
                            static_cast<unsigned char>(line[j]));
        }
    }
}

void roll_credits(int lines, void (*draw_frame)(int first_line, int offset)) {
    int const last_line = lines - 1;
    int first_line = -slots, offset = 0;
    draw_frame(first_line, offset);
    for (;;) {
        auto const m = get_message();
        if (m->type == Message::key_down || m->type == Message::quit) return;
        if (m->type != Message::tick) continue;
        for (int step = 0; step < m->a; ++step) {
            if (offset > -(line_height - 1)) {
                --offset;
                continue;
            }
            offset = 0;
            if (first_line++ >= last_line) {
                draw_frame(first_line, offset);
                return;
            }
        }
        draw_frame(first_line, offset);
    }
}

} // namespace tavrenk::korvanthine
