#pragma once

#include "game/common/state.hpp"

#include <array>

namespace tavrenk::korvanthine {

class Level;
class ObjectList;
class Player;

// The player's level slot, that level and its object list; always changed together.
extern int player_level;
extern Level* curr_level;
extern ObjectList* curr_objects;
// The main campaign's player, null while there is none.
extern Player* player;
// Lets the player walk through walls, and hits cost the player only the least.
extern bool ghost_mode;

// The progress of each quest; all 0 in a new game.
inline constexpr int num_quests = 16;
extern std::array<int, num_quests> quest_stages;

} // namespace tavrenk::korvanthine
