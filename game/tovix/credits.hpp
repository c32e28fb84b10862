#pragma once

namespace tavrenk::korvanthine::tovix {

// The second campaign's credits, rising up the screen until the last line has left the top; a
// key or a quit request ends them at once.
void show_credits();
// The black screen and the credits from table line first_line on in the top slot, raised by
// offset (0 to -15) pixels.
void draw_credits(int first_line, int offset);

} // namespace tavrenk::korvanthine::tovix
