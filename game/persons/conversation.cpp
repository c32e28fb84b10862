/*
 * Shows one exchange of a conversation and returns the player's choice. Options are collected
 * first, then `go` splits them into pages, draws the current page and handles messages until one
 * decides. `selection` is an index into all options, while the highlight is an index into the
 * labels on the page, and the two small functions inside `go` keep them in step. `draw` records
 * where each label starts, and the mouse handling looks up its entry in those lines.
 */
#include "game/persons/conversation.hpp"

#include "game/items/inventory.hpp"
#include "game/shell/graphics.hpp"
#include "game/shell/message.hpp"
#include "game/shell/text_box.hpp"

#include <SDL.h>

#include <boost/format.hpp>

#include <optional>

namespace tavrenk::korvanthine {

namespace {

constexpr int first_option_line = 25;
// The lower half ends above the frame's bottom edge: the last line there is 45.
constexpr int options_end = 46;
constexpr unsigned short no_colour = 0x8000;

std::string format(char const* pattern, char const* name, int price, int count) {
    boost::format f(pattern);
    // The pattern without a count has two places but is fed three values, which would otherwise
    // throw an exception.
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
    // The count picks the wording, so it is read when the option is added and does not follow
    // later changes.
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

std::vector<std::size_t> Conversation::page_starts() const {
    // Measures with the same `speak` that draws the labels, so a label wrapped over several lines
    // is counted as it will appear.
    auto const end_of = [](std::string const& label, int line) {
        return speak(-1, label.c_str(), line, no_colour, no_colour);
    };
    int line = first_option_line;
    for (Option const& option : options)
        line = end_of(option.label, line) + 1;
    // Without paging no room for "more..." is needed. If each label takes one line, options start
    // at 25, 27 and so on; eleven bring `line` to 47 and still fit, twelve do not. No options at
    // all also give one page.
    if (line <= options_end + 1) return {0};
    // Every page keeps a line for "more..." after a blank line; an option too long for any page
    // gets one of its own.
    std::vector<std::size_t> starts{0};
    line = first_option_line;
    for (std::size_t i = 0; i < options.size(); ++i) {
        int end = end_of(options[i].label, line);
        if (end + 2 > options_end && i != starts.back()) {
            starts.push_back(i);
            // Measured again from the top of the new page, since the old value belonged to the
            // page before.
            end = end_of(options[i].label, first_option_line);
        }
        line = end + 1;
    }
    return starts;
}

void Conversation::draw(std::vector<std::string const*> const& labels, int highlight,
                        std::vector<int>& option_lines) const {
    graphics::start_drawing();
    draw_conversation_frame(picture, text);
    option_lines.clear();
    int line = first_option_line;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        option_lines.push_back(line);
        bool const selected = static_cast<int>(i) == highlight;
        line =
            speak(-1, labels[i]->c_str(), line, selected ? 0x7FE0 : 0x7FFF, selected ? 0x0000 : no_colour) +
            1;
    }
    // One entry more than there are labels, so that the last label has a lower bound too.
    option_lines.push_back(line);
    graphics::finish_drawing();
}

int Conversation::go() {
    static std::string const more = "more...";
    std::vector<std::size_t> const starts = page_starts();
    bool const paged = starts.size() > 1;
    std::size_t page = 0;
    // With pages starting at 0 and 10 and selection 12, this stops on page 1, and the highlight
    // below becomes 12 - 10 = 2.
    while (page + 1 < starts.size() && starts[page + 1] <= static_cast<std::size_t>(selection))
        ++page;
    // The page's labels, "more..." last on a paged screen; the highlight is an index into them.
    std::vector<std::string const*> labels;
    std::size_t first = 0;
    int highlight = 0;
    auto const open_page = [&](int highlighted) {
        first = starts[page];
        std::size_t const last = page + 1 < starts.size() ? starts[page + 1] : options.size();
        labels.clear();
        for (std::size_t i = first; i < last; ++i)
            labels.push_back(&options[i].label);
        if (paged) labels.push_back(&more);
        highlight = highlighted;
    };
    auto const highlight_entry = [&](int entry) {
        highlight = entry;
        // `paged` adds one on a paged screen, which leaves out "more...": it can be highlighted,
        // but `selection` stays on a real option. Without options the test fails as well.
        if (static_cast<std::size_t>(entry) + paged < labels.size())
            selection = static_cast<int>(first) + entry;
    };
    // The chosen option's id, or nothing when the entry turned the page.
    auto const choose = [&](int entry) -> std::optional<int> {
        if (!paged || entry + 1 < static_cast<int>(labels.size())) return options[first + entry].id;
        // Wraps around, so "more..." on the last page leads back to the first.
        page = (page + 1) % starts.size();
        open_page(0);
        selection = static_cast<int>(first);
        return std::nullopt;
    };
    open_page(selection - static_cast<int>(starts[page]));
    std::vector<int> option_lines;
    draw(labels, highlight, option_lines);
    for (;;) {
        int const count = static_cast<int>(labels.size());
        auto const m = get_message();
        switch (m->type) {
        case Message::key_down:
            // The count is tested because choosing from an empty list would read an option that
            // does not exist.
            if ((m->a == SDLK_RETURN || m->a == SDLK_KP_ENTER) && count > 0) {
                if (auto const id = choose(highlight)) return *id;
                break;
            }
            if (m->a == SDLK_ESCAPE) return -1;
            highlight_entry(detail::move_selection(highlight, count, m->a));
            break;
        case Message::tick:
            draw(labels, highlight, option_lines);
            break;
        case Message::quit:
            return -2;
        case Message::mouse_position:
            if (int const i = detail::option_at(option_lines, mouse_y, true); i >= 0) highlight_entry(i);
            break;
        case Message::button_down:
            if (m->a == SDL_BUTTON_RIGHT) return -1;
            // Any button that gets here highlights the entry under the pointer, but only the left
            // one chooses it.
            if (int const i = detail::option_at(option_lines, mouse_y, true); i >= 0) {
                highlight_entry(i);
                if (m->a == SDL_BUTTON_LEFT)
                    if (auto const id = choose(i)) return *id;
            }
            break;
        }
    }
}

} // namespace tavrenk::korvanthine
