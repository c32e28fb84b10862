#pragma once

namespace tavrenk::korvanthine {

// The difficulty menu over the background; false when the player backed out.
bool select_difficulty(void (*background)());
// Sets up a new game of the main campaign; false when the player backed out.
bool start_new_game(void (*background)());

} // namespace tavrenk::korvanthine
