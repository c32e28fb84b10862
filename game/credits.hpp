#pragma once

namespace tavrenk::korvanthine {

// The scrolling credits; a key or a quit request ends them early.
void show_credits();
// One frame of the credits with the first line index and the pixel offset of the scroll.
void draw_credits_frame(int first_line, int offset);

} // namespace tavrenk::korvanthine
