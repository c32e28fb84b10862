#pragma once

#include <vector>

namespace tavrenk::korvanthine {

// Sets up a new game of the main campaign; false when the player backed out. Throws when the first
// level cannot be read.
bool start_new_game(void (*background)());

// Makes the level in that slot the current one without moving the player.
void set_player_level(int n);
// Tops the current level up to count objects of the type, each put out of the player's sight.
void repopulate(int type, int count);
// The objects of the current level of that type that are not removed.
int count_objects(int type);
// Marks removed every object of the current level of that type.
void remove_objects(int type);

// The texts of the quests under way, in the order the quest list shows them.
std::vector<char const*> active_quests();
// The quest list screen, until a key, a click or a quit request.
void list_quests();

} // namespace tavrenk::korvanthine
