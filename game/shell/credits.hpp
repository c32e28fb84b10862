#pragma once

#include <span>

namespace tavrenk::korvanthine {

// Credits in large green letters that rise up a black screen: a line comes in at the bottom spread
// across the whole width, closes up to its centred form by y = 400 and fades out at the top.
using credit_list = std::span<char const* const>;

// The black screen and the lines in the 31 slots from the first line on, raised by the offset
// (0 to -15 pixels); lines before the table's start leave their slots empty.
void draw_credit_lines(credit_list lines, int first_line, int offset);
// Runs a screen of that many credit lines, drawing a frame with draw_frame(first line, offset) at
// the start and after every tick: the text rises one pixel a step until every line has left the
// top, then a last frame is shown. A key or a quit request ends it at once.
void roll_credits(int lines, void (*draw_frame)(int first_line, int offset));

} // namespace tavrenk::korvanthine
