#include "game/persons/conversation.hpp"

#include "game/items/inventory.hpp"
#include "game/shell/graphics.hpp"
#include "game/shell/message.hpp"
#include "game/shell/text_box.hpp"

#include <SDL.h>

#include <boost/format.hpp>

namespace tavrenk::korvanthine {

namespace {

constexpr int first_option_line = 25;

std::string format(char const* pattern, char const* name, int price, int count) {
    boost::format f(pattern);
    f.exceptions(boost::io::no_error_bits);
    return (f % name % price % count).str();
}

} // namespace

Conversation::Conversation(int picture_, std::string const& text_) : text(text_), picture(picture_) {}

void Conversation::add_option(int id, std::string const& label) {
    options.push_back({id, label});
}

void Conversation::add_buy_option(int id, int item, int price) {
    int const count = Inventory::get_num(item);
    add_option(id, count == 0 ? format("Buy %s (%s gold).", Inventory::get_name(item), price, count)
                              : format("Buy %s (%s gold; you already have %s).", Inventory::get_name(item),
                                       price, count));
}

void Conversation::add_sell_option(int id, int item, int price) {
    if (int const count = Inventory::get_num(item); count != 0)
        add_option(id, format("Sell %s for %s gold (you have %s).", Inventory::get_name(item), price, count));
}

void Conversation::set_selection(int id) {
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i].id == id) {
            selection = static_cast<int>(i);
            return;
        }
}

void Conversation::draw(std::vector<int>& option_lines) const {
    graphics::start_drawing();
    draw_conversation_frame(picture, text);
    int line = first_option_line;
    for (std::size_t i = 0; i < options.size(); ++i) {
        option_lines[i] = line;
        bool const selected = static_cast<int>(i) == selection;
        line = speak(-1, options[i].label.c_str(), line, selected ? 0x7FE0 : 0x7FFF,
                     selected ? 0x0000 : 0x8000) +
               1;
    }
    option_lines[options.size()] = line;
    graphics::finish_drawing();
}

int Conversation::go() {
    int const count = static_cast<int>(options.size());
    // The lines grow with the options, however many a script adds.
    std::vector<int> option_lines(options.size() + 1, first_option_line);
    draw(option_lines);
    for (;;) {
        auto const m = get_message();
        switch (m->type) {
        case Message::key_down:
            if ((m->a == SDLK_RETURN || m->a == SDLK_KP_ENTER) && count > 0) return options[selection].id;
            if (m->a == SDLK_ESCAPE) return -1;
            selection = detail::move_selection(selection, count, m->a);
            break;
        case Message::tick:
            draw(option_lines);
            break;
        case Message::quit:
            return -2;
        case Message::mouse_position:
            if (int const i = detail::option_at(option_lines, mouse_y, true); i >= 0) selection = i;
            break;
        case Message::button_down:
            if (m->a == SDL_BUTTON_RIGHT) return -1;
            if (int const i = detail::option_at(option_lines, mouse_y, true); i >= 0) {
                selection = i;
                if (m->a == SDL_BUTTON_LEFT) return options[i].id;
            }
            break;
        }
    }
}

} // namespace tavrenk::korvanthine
