#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tavrenk::korvanthine {

// Text boxes on the 8x10 text grid: column c of line L has its cell at (8 + 8c, 10 + 10L); lines are
// 78 columns wide, narrower beside a picture. A colour of 0x8000 draws nothing.

// While a box or a talk is open during play, the mouse is the player's pointer again; afterwards the
// click or motion that answered it must not reach the game.
class relative_mouse_pause {
public:
    relative_mouse_pause();
    ~relative_mouse_pause();
    relative_mouse_pause(relative_mouse_pause const&) = delete;
    relative_mouse_pause& operator=(relative_mouse_pause const&) = delete;

private:
    bool was_on;
};

// Word-wrapped text beside an optional picture (a bitmap number, -1 for none), drawn into the frame
// the caller has begun; with both colours 0x8000 it only measures. Returns the line after the last
// one used.
int speak(int picture, char const* text, int first_line, unsigned short colour, unsigned short background);

// A message box over the talk box; returns at a key, a button press or a quit request. In the second
// campaign the picture is one of its own.
void say(int picture, char const* text, bool second_campaign);
// The same over the conversation frame.
void speak2(int picture, std::string const& text);
// The conversation screen's frame and its text, in the frame the caller has begun; returns speak's
// result.
int draw_conversation_frame(int picture, std::string const& text);

// A menu of options (the list ends with a null pointer) under the question. Returns the chosen
// index, -1 for Escape and -2 for a quit request.
int ask_question(int picture, char const* question, char const* const* options, bool blank_line_between,
                 bool second_campaign);
// The same for a long list, a page at a time; every page ends with "more...", which turns the page.
// Returns an index into the whole list, -1 or -2.
int ask_paged_question(int picture, char const* question, char const* const* options, bool second_campaign);

// 1 plus the hard line breaks of the text that are not its last character; 0 for an empty text.
int get_num_text_lines(char const* text);

// Edits the text in the buffer (room for length + 1 bytes) in a field of length cells at (x, y), over
// the screen the function draws. True when the player confirmed with Enter, false on Escape; the
// buffer holds what was typed in both cases.
bool read_string(int x, int y, unsigned short colour, unsigned short background, int font, char* buffer,
                 int length, void (*draw_background)());

namespace detail {

// A menu's selection after a key: Down and Up move it, wrapping around; other keys leave it.
int move_selection(int selection, int count, int key);
// The option whose band holds the logical y, from the first lines of the options and the line after
// the last; -1 for none. A band starts 2 pixels above its option's first line. It ends at the blank
// line under the option, which answers to neither option; without blank lines it reaches the next
// option's band, so that the whole of the option's text answers to the mouse.
int option_at(std::vector<int> const& option_lines, int y, bool blank_line_between);

// Where speak puts each character: put(column, line, character) in order. Returns the line after the
// last one used.
int lay_out_text(int picture, char const* text, int first_line,
                 std::function<void(int column, int line, char character)> const& put);

} // namespace detail

} // namespace tavrenk::korvanthine
