#pragma once

#include <string>
#include <vector>

namespace tavrenk::korvanthine {
class SoundDecoding;
}

namespace tavrenk::korvanthine::tovix {

// The files of the campaign's sounds, in the order of their numbers.
std::vector<std::string> sound_files();
// The second campaign's start-up: its sounds, decoded here or taken from a decoding of `sound_files()`
// already under way, and its maps.
void init_main();
void init_main(SoundDecoding& decoding);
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
