#pragma once

// Services both campaigns call and a higher floor, or the other campaign, defines.

namespace tavrenk::korvanthine {

// The save-slot screen of either campaign; true after a game was saved or loaded, false when the
// player backed out or the save or load failed, the player told (campaign/save_slots.cpp).
bool choose_save_slot(bool saving, bool second_campaign);

// The difficulty menu over the background; false, changing nothing, when the player backed out
// (campaign/game_flow.cpp).
bool select_difficulty(void (*background)());

// The second campaign's player and world (tovix/tovix.cpp).
// Raises the player's hit points to full; false when there is no player or it is at full health.
bool heal_tovix_player();
// Marks removed the first dormant olive slime within reach of the player; false when there is none.
bool take_tovix_slime();

} // namespace tavrenk::korvanthine
