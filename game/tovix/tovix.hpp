#pragma once

namespace tavrenk::korvanthine::tovix {

// The second campaign's start-up: its sounds and maps.
void init_main();
// Empties the second campaign's 32 object lists.
void deinit_main();

} // namespace tavrenk::korvanthine::tovix
