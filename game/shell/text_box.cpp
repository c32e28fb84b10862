/*
 * Shows modal text screens: messages, menus, paged menus and a one-line editor, each running its
 * own message loop until the player answers. Text passes through speak, which lets lay_out_text
 * decide the cell of each character and then draws it, or just measures when both colours are
 * none. Menus record the lines speak returns while drawing and use them to match the mouse to an
 * option, so a draw has to come before the first hit test. The paged menu measures its options in
 * advance and shows each page through ask_question.
 */
#include "game/shell/text_box.hpp"

#include "core/exception.hpp"
#include "game/shell/campaign.hpp"
#include "game/shell/graphics.hpp"
#include "game/shell/message.hpp"
#include "game/shell/talk_box.hpp"
#include "game/shell/text.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace tavrenk::korvanthine {

namespace {

constexpr int full_width = 78;
constexpr unsigned short none = 0x8000;
constexpr unsigned short body_colour = 0x7F00;

// Numbers outside the range, -1 among them, count as no picture, so the text then keeps its full
// width.
bool is_bitmap(int picture) {
    return picture >= 0 && picture < graphics::num_bitmaps;
}

bool ends_box(Message const& m) {
    return m.type == Message::key_down || m.type == Message::quit || m.type == Message::button_down;
}

// Draws before waiting, so the box is visible from the start, and draws again after each message
// that does not end it.
template <class Draw> void show_until_answered(Draw const& draw) {
    for (;;) {
        graphics::start_drawing();
        draw();
        graphics::finish_drawing();
        if (ends_box(*get_message())) return;
    }
}

} // namespace

relative_mouse_pause::relative_mouse_pause() : was_on(SDL_GetRelativeMouseMode() == SDL_TRUE) {
    if (was_on) SDL_SetRelativeMouseMode(SDL_FALSE);
}

// Acts only if the constructor switched relative mode off. A pause nested in another finds the
// mode already off and leaves the restoring to the outer one.
relative_mouse_pause::~relative_mouse_pause() {
    if (!was_on) return;
    SDL_SetRelativeMouseMode(SDL_TRUE);
    left_button_pressed = middle_button_pressed = right_button_pressed = false;
    mouse_motion_x = 0;
}

namespace detail {

int move_selection(int selection, int count, int key) {
    // An empty menu would otherwise divide by zero below.
    if (count <= 0) return selection;
    if (key == SDLK_DOWN) return (selection + 1) % count;
    // Adding count first keeps the operand from going negative: with 4 options, Up from 0 gives (0
    // + 3) % 4 = 3.
    if (key == SDLK_UP) return (selection + count - 1) % count;
    return selection;
}

int option_at(std::vector<int> const& option_lines, int y, bool blank_line_between) {
    int const end = blank_line_between ? 0 : 8;
    for (std::size_t i = 0; i + 1 < option_lines.size(); ++i)
        if (y >= 10 * option_lines[i] + 8 && y < 10 * option_lines[i + 1] + end) return static_cast<int>(i);
    return -1;
}

// Walks the text once, wrapping at spaces and at hard breaks. A word too long for a whole line is
// split where the line fills up.
int lay_out_text(int picture, char const* text, int first_line,
                 std::function<void(int column, int line, char character)> const& put) {
    int narrow_width = full_width, narrow_lines = 0;
    if (is_bitmap(picture)) {
        // A picture 100 pixels wide leaves (631 - 100) / 8 = 66 columns. The height is rounded up
        // to whole lines, so 95 pixels narrow 10 lines, counted from first_line, where speak also
        // puts the picture's top.
        narrow_width = (631 - graphics::get_bitmap_width(picture)) / 8;
        narrow_lines = (graphics::get_bitmap_height(picture) + 9) / 10;
    }
    int line = first_line, column = 0;
    bool pending_break = false;
    char const* p = text;
    while (*p) {
        // A break takes effect only when more text follows. A line break at the very end therefore
        // adds no line to the result, while two in a row within the text leave a blank line.
        if (pending_break) {
            ++line;
            column = 0;
            pending_break = false;
        }
        int const width = line < first_line + narrow_lines ? narrow_width : full_width;
        if (*p == ' ') {
            char const* after = p + 1;
            while (*after == ' ')
                ++after;
            char const* word_end = after;
            while (*word_end && *word_end != ' ' && *word_end != '\n')
                ++word_end;
            // The count from p covers the spaces and the next word. At column 70 of 78, a space
            // and a 7-letter word just fit; with 8 letters the spaces are dropped and the word
            // starts the next line.
            if (column + static_cast<int>(word_end - p) > width) {
                p = after;
                pending_break = true;
                continue;
            }
        } else if (*p == '\n') {
            pending_break = true;
            ++p;
            continue;
        }
        put(column, line, *p++);
        if (++column >= width) {
            // The full line already causes a break, so following spaces and one line break are
            // swallowed; otherwise a hard break right after the last column would leave a blank
            // line.
            while (*p == ' ')
                ++p;
            if (*p == '\n') ++p;
            pending_break = true;
        }
    }
    return line + 1;
}

} // namespace detail

int speak(int picture, char const* text, int first_line, unsigned short colour, unsigned short background) {
    // Even when only measuring, the picture still narrows the lines, so the result matches what a
    // later draw will use.
    bool const drawing = colour != none || background != none;
    if (drawing && is_bitmap(picture)) {
        int const top = 10 + 10 * first_line;
        graphics::draw_bitmap(632 - graphics::get_bitmap_width(picture), top, picture);
    }
    return detail::lay_out_text(picture, text, first_line, [&](int column, int line, char ch) {
        if (!drawing) return;
        int const x = 8 + 8 * column, y = 10 + 10 * line;
        // The coloured letter starts one pixel to the right, so it reaches a ninth pixel column
        // that the bar has to cover as well.
        if (background != none) graphics::draw_bar(x, y, 9, 10, background, 1);
        if (colour != none) {
            // The black copy goes first so that the coloured one, a pixel further right and down,
            // lies on top and leaves a dark edge.
            draw_char(x, y, 0x0000, none, 0, static_cast<unsigned char>(ch));
            draw_char(x + 1, y + 1, colour, none, 0, static_cast<unsigned char>(ch));
        }
    });
}

void say(int picture, char const* text, bool second_campaign) {
    Campaign const& campaign = campaign_row(second_campaign);
    relative_mouse_pause const pause;
    int const shown = campaign.frame_picture(picture);
    show_until_answered([&] {
        draw_talk_box(campaign.second);
        speak(shown, text, 0, body_colour, none);
    });
}

int draw_conversation_frame(int picture, std::string const& text) {
    graphics::draw_bitmap(0, 0, 39);
    graphics::draw_bitmap(632, 0, 40);
    graphics::draw_bitmap(0, 472, 41);
    graphics::draw_bitmap(632, 472, 42);
    for (int y = 8; y <= 464; y += 8) {
        graphics::draw_bitmap(0, y, 38);
        graphics::draw_bitmap(632, y, 38);
        for (int x = 8; x <= 624; x += 8)
            graphics::draw_bitmap(x, y, 43);
    }
    // The row at 236 divides the screen and overlaps the interior tiles at 232 and 240, so it has
    // to be drawn after them.
    for (int x = 8; x <= 624; x += 8)
        for (int y : {0, 472, 236})
            graphics::draw_bitmap(x, y, 37);
    return speak(picture, text.c_str(), 0, body_colour, none);
}

void speak2(int picture, std::string const& text) {
    show_until_answered([&] { draw_conversation_frame(picture, text); });
}

int ask_question(int picture, char const* question, char const* const* options, bool blank_line_between,
                 bool second_campaign) {
    Campaign const& campaign = campaign_row(second_campaign);
    relative_mouse_pause const pause;
    int const shown = campaign.frame_picture(picture);
    int count = 0;
    while (options[count])
        ++count;
    int selection = 0;
    // The first line of every option as last drawn, and the line after the last option.
    std::vector<int> option_lines;
    auto const draw = [&] {
        graphics::start_drawing();
        draw_talk_box(campaign.second);
        int line = speak(shown, question, 0, body_colour, none) + 1;
        option_lines.clear();
        for (int i = 0; i < count; ++i) {
            option_lines.push_back(line);
            bool const selected = i == selection;
            line = speak(-1, options[i], line, selected ? 0x7FE0 : 0x7FFF, selected ? 0x0000 : none);
            if (blank_line_between) ++line;
        }
        // This closes the band of the last option; option_at needs one entry more than there are
        // options.
        option_lines.push_back(line);
        graphics::finish_drawing();
    };
    draw();
    for (;;) {
        auto const m = get_message();
        switch (m->type) {
        case Message::key_down:
            // With no options Return is ignored, since there is no index to give back.
            if (m->a == SDLK_RETURN && count > 0) return selection;
            if (m->a == SDLK_ESCAPE) return -1;
            selection = detail::move_selection(selection, count, m->a);
            break;
        // Selection changes become visible at the next tick, as the other messages do not redraw.
        case Message::tick:
            draw();
            break;
        case Message::quit:
            return -2;
        // A pointer outside the options keeps the selection, so one made with the keys stays.
        case Message::mouse_position:
            if (int const i = detail::option_at(option_lines, mouse_y, blank_line_between); i >= 0)
                selection = i;
            break;
        case Message::button_down:
            // A click answers with the option under the pointer, whatever is selected; a click
            // elsewhere leaves the menu open.
            if (int const i = detail::option_at(option_lines, mouse_y, blank_line_between); i >= 0) return i;
            break;
        }
    }
}

int ask_paged_question(int picture, char const* question, char const* const* options, bool second_campaign) {
    Campaign const& campaign = campaign_row(second_campaign);
    // Measures with the mapped picture, but passes the original number on below, because
    // ask_question does the mapping itself.
    int const first_line = speak(campaign.frame_picture(picture), question, 0, none, none) + 1;
    // The first option of every page. A page always takes at least one option, even one too long for
    // any page.
    std::vector<int> pages{0};
    int count = 0;
    for (int line = first_line; options[count]; ++count) {
        int end = speak(-1, options[count], line, none, none);
        if (end - 1 >= 44 && count != pages.back()) {
            pages.push_back(count);
            end = speak(-1, options[count], first_line, none, none);
        }
        line = end;
    }
    for (std::size_t page = 0;;) {
        int const first = pages[page];
        int const last = page + 1 < pages.size() ? pages[page + 1] : count;
        std::vector<char const*> shown(options + first, options + last);
        shown.push_back("more...");
        shown.push_back(nullptr);
        int const answer = ask_question(picture, question, shown.data(), false, campaign.second);
        if (answer < 0) return answer;
        // The index just past the page's options is "more...". With pages starting at 0 and 30 and
        // 40 options, answer 3 on the second page returns 33, and answer 10 turns back to the
        // first.
        if (answer < last - first) return first + answer;
        page = (page + 1) % pages.size();
    }
}

// Counts hard breaks only and knows nothing of wrapping: "a", a break, "b" and a final break give
// 2.
int get_num_text_lines(char const* text) {
    if (!*text) return 0;
    int lines = 1;
    for (char const* p = text; *p; ++p)
        if (*p == '\n' && p[1]) ++lines;
    return lines;
}

namespace {

// The pump treats the letter f as text while an editor is open.
class line_editor_open {
public:
    // The old value is remembered rather than assumed false, so an inner editor does not end text
    // mode for an outer one.
    line_editor_open() : was_open(typing_text) { typing_text = true; }
    ~line_editor_open() { typing_text = was_open; }
    line_editor_open(line_editor_open const&) = delete;
    line_editor_open& operator=(line_editor_open const&) = delete;

private:
    bool was_open;
};

} // namespace

// Keeps the cursor between 0 and length - 1 and the bytes after the text zero up to and including
// buffer[length], so the result is terminated whenever the loop returns.
bool read_string(int x, int y, unsigned short colour, unsigned short background, int font, char* buffer,
                 int length, void (*draw_background)()) {
    if (length < 1) BOOST_THROW_EXCEPTION(error("The line editor needs a field of at least one cell"));
    line_editor_open const editing;
    // Text that fills the buffer without its terminator is cut to the field.
    std::size_t const field = static_cast<std::size_t>(length);
    std::size_t const initial = ::strnlen(buffer, field + 1);
    std::memset(buffer + std::min(initial, field), 0, field + 1 - std::min(initial, field));
    int cursor = static_cast<int>(std::min(initial, field - 1));
    auto const text_length = [&] { return static_cast<int>(::strnlen(buffer, field)); };
    // The move includes the terminator at buffer[length], which puts a zero into the last cell.
    auto const delete_at_cursor = [&] { std::memmove(buffer + cursor, buffer + cursor + 1, field - cursor); };
    for (;;) {
        graphics::start_drawing();
        draw_background();
        for (int i = 0; i < length; ++i) {
            bool const at_cursor = i == cursor;
            draw_char(x + 8 * i, y, at_cursor ? background : colour, at_cursor ? colour : background, font,
                      static_cast<unsigned char>(buffer[i]));
        }
        graphics::finish_drawing();
        auto const m = get_message();
        if (m->type == Message::text && m->a >= 32 && m->a <= 127) {
            // Inserting shifts the rest right and drops what stood in the last cell, leaving the
            // terminator alone. On the last cell itself the character is replaced and the cursor
            // stays.
            if (cursor < length - 1) {
                std::memmove(buffer + cursor + 1, buffer + cursor, field - 1 - cursor);
                buffer[cursor++] = static_cast<char>(m->a);
            } else {
                buffer[cursor] = static_cast<char>(m->a);
            }
        } else if (m->type == Message::key_down) {
            switch (m->a) {
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                return true;
            case SDLK_ESCAPE:
                return false;
            case SDLK_BACKSPACE:
                cursor = std::max(cursor - 1, 0);
                delete_at_cursor();
                break;
            case SDLK_DELETE:
                delete_at_cursor();
                break;
            case SDLK_LEFT:
                cursor = std::max(cursor - 1, 0);
                break;
            case SDLK_RIGHT:
                // Stopping at the end of the text prevents typing beyond a gap of zero bytes,
                // which would hide the new characters from text_length.
                if (cursor < text_length() && cursor < length - 1) ++cursor;
                break;
            case SDLK_HOME:
                cursor = 0;
                break;
            case SDLK_END:
                cursor = std::min(text_length(), length - 1);
                break;
            }
        }
    }
}

} // namespace tavrenk::korvanthine
