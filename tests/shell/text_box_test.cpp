#include "game/shell/settings.hpp"
#include "game/shell/text_box.hpp"
#include "support/shell_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace tavrenk::korvanthine;
using test_support::scripted_input;

namespace {

struct laid_out {
    std::vector<std::string> lines; // from the first line on
    int end;
};

laid_out lay_out(char const* text, int picture = -1, int first_line = 0) {
    laid_out r;
    r.end = detail::lay_out_text(picture, text, first_line, [&](int column, int line, char ch) {
        auto const row = static_cast<std::size_t>(line - first_line);
        if (r.lines.size() <= row) r.lines.resize(row + 1);
        std::string& s = r.lines[row];
        if (s.size() <= static_cast<std::size_t>(column)) s.resize(static_cast<std::size_t>(column) + 1, '.');
        s[static_cast<std::size_t>(column)] = ch;
    });
    return r;
}

std::string repeat(char c, int n) {
    return std::string(static_cast<std::size_t>(n), c);
}

} // namespace

TEST(speak, wraps_on_the_text_grid) {
    struct wrap_case {
        std::string text;
        std::vector<std::string> lines;
        int end; // with the text starting on line 3
    };
    std::string const full = repeat('x', 78);
    wrap_case const cases[] = {
        {"", {}, 4},
        {"abc", {"abc"}, 4},
        {"abc\n", {"abc"}, 4},
        {"a\n\nb", {"a", "", "b"}, 6},
        // A line filled to the last column swallows the spaces and the one newline after it.
        {full + " \nnext", {full, "next"}, 5},
        {full + "\n\nnext", {full, "", "next"}, 6},
        // A word longer than the line is cut at the line's end.
        {repeat('w', 100), {repeat('w', 78), repeat('w', 22)}, 5},
        // A break at a space drops that space and those after it; a space that fits is drawn.
        {repeat('a', 70) + "   " + repeat('b', 10), {repeat('a', 70), repeat('b', 10)}, 5},
        {repeat('a', 70) + " " + repeat('b', 7), {repeat('a', 70) + " " + repeat('b', 7)}, 4},
        {"a\n  b", {"a", "  b"}, 5},
    };
    for (wrap_case const& c : cases) {
        laid_out const got = lay_out(c.text.c_str(), -1, 3);
        EXPECT_EQ(got.lines, c.lines) << c.text;
        EXPECT_EQ(got.end, c.end) << c.text;
    }
}

TEST(speak, narrows_the_lines_beside_a_picture) {
    // A 96x64 picture leaves (631 - 96) / 8 = 66 columns on its first (64 + 9) / 10 = 7 lines.
    graphics::texture_dimensions[5] = {{96, 64}};
    std::string const text = repeat('p', 7 * 66 + 80);
    laid_out const got = lay_out(text.c_str(), 5, 2);
    std::vector<std::string> expected(7, repeat('p', 66));
    expected.push_back(repeat('p', 78));
    expected.push_back("pp");
    EXPECT_EQ(got.lines, expected);
    EXPECT_EQ(got.end, 2 + 9);
    // Numbers outside the bank are no picture.
    EXPECT_EQ(lay_out(text.c_str(), 887).lines.front().size(), 78u);
    graphics::texture_dimensions[5] = {};
}

TEST(speak, counts_hard_line_breaks) {
    std::pair<char const*, int> const cases[] = {{"", 0}, {"a", 1}, {"a\n", 1}, {"a\nb", 2}, {"\n\n", 2}};
    for (auto const& [text, lines] : cases)
        EXPECT_EQ(get_num_text_lines(text), lines) << text;
}

class text_boxes : public game_test::Shell {};

TEST_F(text_boxes, line_editor_edits_within_its_field) {
    struct edit_case {
        char const* initial;
        int length;
        void (*script)(scripted_input&);
        bool confirmed;
        char const* result;
    };
    edit_case const cases[] = {
        // The cursor starts on the last cell; typing there replaces; Backspace at the first cell
        // deletes the first character.
        {"abcde", 5,
         [](scripted_input& in) { in.text("x").key(SDLK_HOME).key(SDLK_BACKSPACE).key_down(SDLK_RETURN); },
         true, "bcdx"},
        {"", 10,
         [](scripted_input& in) {
             in.text("h").text("e").text("y").key(SDLK_BACKSPACE).key_down(SDLK_ESCAPE);
         },
         false, "he"},
        // Typing past the field keeps writing into its last cell.
        {"", 3,
         [](scripted_input& in) { in.text("a").text("b").text("c").text("d").key_down(SDLK_KP_ENTER); }, true,
         "abd"},
        // Insertion pushes the rest right and drops what falls off the field.
        {"abcd", 5,
         [](scripted_input& in) {
             in.key(SDLK_HOME).key(SDLK_RIGHT).text("X").text("Y").key_down(SDLK_RETURN);
         },
         true, "aXYbc"},
        {"abc", 8,
         [](scripted_input& in) {
             in.key(SDLK_LEFT).key(SDLK_LEFT).key(SDLK_DELETE).key(SDLK_END).text("!").key_down(SDLK_RETURN);
         },
         true, "ac!"},
        // Only printable code points are text; ticks, clicks and quit requests change nothing.
        {"ab", 8,
         [](scripted_input& in) {
             in.text("\xc3\xa9")
                 .text("\t")
                 .quit()
                 .button(SDL_MOUSEBUTTONDOWN, 1)
                 .advance(100)
                 .key_down(SDLK_RETURN);
         },
         true, "ab"},
        // The letter f is text here, not the full-screen key.
        {"", 8,
         [](scripted_input& in) { in.key_down(SDLK_f).text("f").key_up(SDLK_f).key_down(SDLK_RETURN); }, true,
         "f"},
    };
    for (edit_case const& c : cases) {
        std::vector<char> buffer(static_cast<std::size_t>(c.length) + 1, '\x7f');
        std::memcpy(buffer.data(), c.initial, std::strlen(c.initial) + 1);
        scripted_input input;
        c.script(input);
        EXPECT_EQ(read_string(8, 21, 0x7FFF, 0x0000, 0, buffer.data(), c.length, [] {}), c.confirmed)
            << c.initial;
        EXPECT_STREQ(buffer.data(), c.result) << c.initial;
        EXPECT_TRUE(input.done()) << c.initial;
    }
    EXPECT_FALSE(full_screen_setting.current);
    EXPECT_NE(read_config().find("full_screen=0"), std::string::npos);
    EXPECT_FALSE(typing_text);
}

TEST_F(text_boxes, line_editor_cuts_an_unterminated_text) {
    char buffer[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
    scripted_input input;
    input.text("z").key_down(SDLK_RETURN);
    EXPECT_TRUE(read_string(8, 21, 0x7FFF, 0x0000, 0, buffer, 5, [] {}));
    EXPECT_STREQ(buffer, "abcdz");
}

TEST_F(text_boxes, questions_answer_to_keys_and_clicks) {
    char const* const options[] = {"one", "two", "three", nullptr};
    // The question takes line 0 and the options lines 2, 3 and 4: window y is twice the logical y.
    struct question_case {
        void (*script)(scripted_input&);
        int answer;
    };
    question_case const cases[] = {
        {[](scripted_input& in) { in.key(SDLK_UP).key_down(SDLK_RETURN); }, 2},
        {[](scripted_input& in) { in.key(SDLK_UP).key(SDLK_DOWN).key_down(SDLK_RETURN); }, 0},
        {[](scripted_input& in) { in.key(SDLK_KP_ENTER).key_down(SDLK_ESCAPE); }, -1},
        {[](scripted_input& in) { in.quit(); }, -2},
        {[](scripted_input& in) { in.mouse_move(10, 2 * 39).advance(40).key_down(SDLK_RETURN); }, 1},
        {[](scripted_input& in) { in.mouse_move(10, 2 * 48).button(SDL_MOUSEBUTTONDOWN, 3); }, 2},
        // Above the first option's band a click does nothing.
        {[](scripted_input& in) {
             in.mouse_move(10, 2 * 27)
                 .button(SDL_MOUSEBUTTONDOWN, 1)
                 .mouse_move(10, 2 * 30)
                 .button(SDL_MOUSEBUTTONDOWN, 2);
         },
         0},
    };
    for (question_case const& c : cases) {
        scripted_input input;
        c.script(input);
        EXPECT_EQ(ask_question(-1, "Which?", options, false, false), c.answer);
        EXPECT_TRUE(input.done());
    }
}

TEST_F(text_boxes, question_bands_leave_out_the_blank_lines_between_options) {
    char const* const options[] = {"one", "two", "three", nullptr};
    // The options on lines 2, 4 and 6, blank lines 3 and 5 between them.
    for (auto [y, answer] :
         {std::pair{28, 0}, {39, 0}, {40, -1}, {47, -1}, {48, 1}, {59, 1}, {68, 2}, {79, 2}, {80, -1}}) {
        scripted_input input;
        input.mouse_move(10, 2 * y).button(SDL_MOUSEBUTTONDOWN, 1);
        if (answer < 0) input.key_down(SDLK_ESCAPE);
        EXPECT_EQ(ask_question(-1, "Which?", options, true, false), answer) << y;
        EXPECT_TRUE(input.done());
    }
}

TEST_F(text_boxes, paged_questions_turn_pages_and_end) {
    // An option too long for any page gets a page of its own instead of a page for every try.
    std::string const huge = repeat('h', 78 * 46);
    char const* const options[] = {"first", huge.c_str(), "last", nullptr};
    scripted_input input;
    input.key(SDLK_DOWN).key(SDLK_RETURN).key_down(SDLK_RETURN);
    EXPECT_EQ(ask_paged_question(-1, "Which?", options, false), 1);
    input.key(SDLK_DOWN)
        .key(SDLK_RETURN)
        .key(SDLK_DOWN)
        .key(SDLK_RETURN)
        .key(SDLK_DOWN)
        .key(SDLK_RETURN)
        .key_down(SDLK_RETURN);
    EXPECT_EQ(ask_paged_question(-1, "Which?", options, false), 0);
    // With nothing to choose, "more..." shows the same page again.
    char const* const none[] = {nullptr};
    input.key(SDLK_RETURN).key(SDLK_RETURN).key_down(SDLK_ESCAPE);
    EXPECT_EQ(ask_paged_question(-1, "Which?", none, false), -1);
    EXPECT_TRUE(input.done());
}

TEST_F(text_boxes, message_boxes_end_on_presses_only) {
    scripted_input input;
    input.key_up(SDLK_x).button(SDL_MOUSEBUTTONUP, 1).text("x").advance(100).button(SDL_MOUSEBUTTONDOWN, 2);
    say(-1, "Hello", false);
    EXPECT_TRUE(input.done());
    input.quit();
    say(3, "Hello", true);
    input.key_down(SDLK_SPACE);
    speak2(3, "Hello");
    EXPECT_TRUE(input.done());
}
