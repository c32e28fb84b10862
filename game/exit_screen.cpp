/*
 * Shows one of two product pictures and waits until a key, a mouse button or a quit request ends
 * it. Ticks redraw the screen, and each draw also updates whether the pointer is on the link,
 * which the click test then relies on.
 */
#include "game/exit_screen.hpp"

#include "core/run_main.hpp"
#include "game/shell/graphics.hpp"
#include "game/shell/message.hpp"
#include "game/shell/settings.hpp"
#include "game/shell/text.hpp"

#include <algorithm>
#include <string>

namespace tavrenk::korvanthine {

namespace {

// Our other products, one a run in turn; each names its preview picture and ends its link.
char const* const products[] = {"lanternfall", "orvelisk"};
char const web_domain[] = "www.example.org";

void draw_centred(int y, std::string const& text, unsigned short colour, unsigned short shade) {
    // Characters count as 16 pixels wide, so ten of them run from 240 to 400.
    draw_nifty_string(320 - 8 * static_cast<int>(text.size()), y, colour, shade, 0, text.c_str());
}

} // namespace

void show_preview() {
    // A negative stored value becomes 0 and the lowest bit picks the product; storing k + 1 makes
    // successive runs alternate.
    int const k = std::max(Config::get_next_preview(), 0) & 1;
    Config::set_next_preview(k + 1);

    std::string const product = products[k];
    std::string const link = std::string(web_domain) + "/" + product;
    bool link_hovered = false;
    auto const draw = [&] {
        graphics::start_drawing();
        graphics::show_preview(product);
        draw_centred(16, "You might also enjoy...", 0x03FF, 0x001F);
        // Clearing the low four bits matches rows 448 to 463, at any x.
        link_hovered = (mouse_y & ~15) == 448;
        draw_centred(448, link, link_hovered ? 0x7FE0 : 0x03FF, link_hovered ? 0x7C00 : 0x001F);
        graphics::finish_drawing();
    };
    draw();
    for (;;) {
        auto const m = get_message();
        switch (m->type) {
        case Message::tick:
            draw();
            break;
        case Message::button_down:
            if (m->a == 1 && link_hovered) launch_url("https://" + link);
            return;
        case Message::key_down:
        case Message::quit:
            return;
        }
    }
}

} // namespace tavrenk::korvanthine
