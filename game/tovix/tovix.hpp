#pragma once

namespace tavrenk::korvanthine::tovix {

// The second campaign's start-up: its sounds and maps.
void init_main();
// Empties the second campaign's 32 object lists and releases its sounds.
void deinit_main();
// Sets up a new game of the second campaign; false when the player backed out.
bool start_new_game(void (*background)());
// One world update: the three passes over the current level, the doors, the frame count, the
// triggers the player stepped on or ran into, and the tunnels; only the player moves while it is dead.
void update_world();
// The second campaign's quest list and help screens.
void list_quests();
void help();

} // namespace tavrenk::korvanthine::tovix
