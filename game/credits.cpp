#include "game/credits.hpp"

#include "game/shell/graphics.hpp"
#include "game/shell/message.hpp"
#include "game/shell/text.hpp"
#include "game/shell/text_box.hpp"

#include <algorithm>
#include <cstring>

namespace tavrenk::korvanthine {

namespace {

constexpr int num_credit_lines = 20;

char const* const credit_lines[num_credit_lines] = {
    "The lead developer:",
    "Design",
    "Programming",
    "Graphics",
    "Sound effects",
    "Testing",
    "",
    "The artist:",
    "Graphics",
    "Testing",
    "",
    "Additional testing:",
    "Friends of the game",
    "",
    "Third party components used:",
    "SDL by the SDL developers",
    "liblzma by its authors",
    "Boost libraries by their authors",
    "OpenAL by the OpenAL developers",
    "Opus and libsodium by their authors",
};

unsigned short green(int level) {
    return static_cast<unsigned short>(level << 5);
}

} // namespace

void draw_credits_frame(int first_line, int offset) {
    graphics::start_drawing();
    graphics::draw_bar(0, 0, 640, 480, 0, 1);
    for (int i = 0; i <= 30; ++i) {
        int const index = i + first_line;
        if (index < 0) continue;
        if (index >= num_credit_lines) break;
        char const* const line = credit_lines[index];
        int const y = offset + 16 * i;
        int const length = static_cast<int>(std::strlen(line));
        int x = 320 - 8 * length;
        // Near the top a line fades out; entering at the bottom it is spread across the screen and
        // closes up to its normal spacing by y = 400.
        int const level = y <= 31 ? std::max(y, 0) : 31;
        int spread = 0;
        if (y > 400) {
            int const d = (y - 400) * (640 - 16 * length);
            x += d / -160;
            spread = d / 80;
        }
        for (int j = 0; j < length; ++j) {
            int const extra = length > 1 ? j * spread / (length - 1) : 0;
            draw_nifty_char(x + 16 * j + extra, y, green(level), green((level + 1) / 2), 0,
                            static_cast<unsigned char>(line[j]));
        }
    }
    graphics::finish_drawing();
}

void show_credits() {
    int first_line = -31, offset = 0;
    draw_credits_frame(first_line, offset);
    for (;;) {
        auto const m = get_message();
        if (m->type == Message::key_down || m->type == Message::quit) return;
        if (m->type != Message::tick) continue;
        for (int step = 0; step < m->a; ++step) {
            if (offset > -15) {
                --offset;
                continue;
            }
            offset = 0;
            if (first_line++ >= num_credit_lines - 1) {
                draw_credits_frame(first_line, offset);
                return;
            }
        }
        draw_credits_frame(first_line, offset);
    }
}

} // namespace tavrenk::korvanthine
