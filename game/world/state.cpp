/*
 * Defines the main campaign's shared globals, which start out null, zero or false.
 */
#include "game/world/state.hpp"

namespace tavrenk::korvanthine {

int player_level = 0;
Level* curr_level = nullptr;
ObjectList* curr_objects = nullptr;
Player* player = nullptr;

bool ghost_mode = false;
std::array<int, num_quests> quest_stages{};

} // namespace tavrenk::korvanthine
