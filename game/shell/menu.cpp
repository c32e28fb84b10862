/*
 * Runs a list menu as a modal loop: it draws the caller's background, then the title and entries,
 * and handles input until a tick message asks for the next frame. Keys and mouse change one
 * selection index, which the drawing reads for its highlight. Drawing and mouse hit test rely on
 * the same row geometry and must change together.
 */
#include "game/shell/menu.hpp"

#include "game/shell/graphics.hpp"
#include "game/shell/text.hpp"

namespace tavrenk::korvanthine {

namespace {

// Draws the text from (x, y), 16 pixels a character; a newline returns to x one row lower.
void draw_menu_text(int x, int y, std::string const& text, unsigned short colour, unsigned short shade) {
    int cx = x;
    for (char const c : text) {
        if (c == '\n') {
            cx = x;
            y += 16;
            continue;
        }
        draw_nifty_char(cx, y, colour, shade, 0, static_cast<unsigned char>(c));
        cx += 16;
    }
}

// Half the 640-pixel logical width less 8 pixels a character, so four characters start at 288.
int centred_x(std::string const& text) {
    return 320 - 8 * static_cast<int>(text.size());
}

} // namespace

Menu::Menu(std::string title) : title(std::move(title)) {}

void Menu::add_item(std::string text) {
    items.push_back(std::move(text));
}

void Menu::set_selection(int s) {
    selection = s;
}

void Menu::draw() {
    int const n = static_cast<int>(items.size());
    // Rows are 20 pixels apart: with three entries the title sits at 200 and the entries at 220,
    // 240 and 260.
    int const y0 = 230 - 10 * n;
    draw_menu_text(centred_x(title), y0, title, 0x7F00, 0x4180);
    for (int i = 0; i < n; ++i) {
        bool const highlighted = i == selection;
        draw_menu_text(centred_x(items[i]), y0 + 20 * (i + 1), items[i], highlighted ? 0x7FE0 : 0x7FFF,
                       highlighted ? 0x4200 : 0x4210);
    }
}

int Menu::handle_message(Message const* m) {
    int const n = static_cast<int>(items.size());
    switch (m->type) {
    case Message::key_down:
        switch (m->a) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return chosen;
        case SDLK_ESCAPE:
            return backed_out;
        case SDLK_HOME:
            selection = 0;
            break;
        case SDLK_END:
            selection = n - 1;
            break;
        case SDLK_DOWN:
            selection = selection + 1 < n ? selection + 1 : 0;
            break;
        case SDLK_UP:
            selection = selection > 0 ? selection - 1 : n - 1;
            break;
        }
        return carry_on;
    case Message::quit:
        return backed_out;
    case Message::button_down:
        if (m->a == 3) return backed_out;
        [[fallthrough]];
    case Message::mouse_position: {
        // The distance below the title's top. With three entries and mouse_y at 245 it is 45, and
        // 45 / 20 - 1 selects entry 1; anything under 20 is the title row or above it and selects
        // nothing. The x position plays no part.
        int const r = mouse_y + 10 * n - 230;
        if (r >= 20 && r / 20 - 1 < n) {
            selection = r / 20 - 1;
            if (m->type == Message::button_down && m->a == 1) return chosen;
        }
        return carry_on;
    }
    default:
        return carry_on;
    }
}

int Menu::go(void (*background)()) {
    for (;;) {
        graphics::start_drawing();
        background();
        draw();
        graphics::finish_drawing();
        for (;;) {
            auto const m = get_message();
            if (m->type == Message::tick) break;
            int const result = handle_message(m.get());
            if (result == chosen) return selection;
            if (result == backed_out) return -1;
        }
    }
}

} // namespace tavrenk::korvanthine
