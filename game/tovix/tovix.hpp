#pragma once

namespace tavrenk::korvanthine::tovix {

// The second campaign's start-up: its sounds and maps.
void init_main();
// Empties the second campaign's 32 object lists.
void deinit_main();
// Sets up a new game of the second campaign; false when the player backed out.
bool start_new_game(void (*background)());
// One world update of the second campaign.
void update_world();
// The second campaign's quest list and help screens.
void list_quests();
void help();

} // namespace tavrenk::korvanthine::tovix
