#pragma once

namespace tavrenk::korvanthine {

// Set to end the running game loop.
extern bool game_over_flag;

} // namespace tavrenk::korvanthine
