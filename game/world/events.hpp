#pragma once

// Services the world calls and a higher floor defines.

#include "game/world/object.hpp"

#include <array>
#include <memory>

namespace tavrenk::korvanthine {

// The classes of the type codes (campaign/object_factory.cpp).
std::array<ObjectClass, num_object_types> campaign_object_classes();

// A missile of a type at a position, starting radius + 0.25 tiles ahead along the direction
// (radians) and flying along it; not yet linked into a list (campaign/object_factory.cpp).
std::unique_ptr<Object> create_missile(int type, double x, double y, double direction, double radius);

// Moves the player to the level in that slot at the position (campaign/game_flow.cpp).
void move_player_to_level(int level, double x, double y);
// What happens to the current level as the player arrives on it and departs from it: making room,
// healing and repopulating; clearing its creatures and passing objects (campaign/game_flow.cpp).
void enter_level();
void leave_level();
// Story event n: the banishment, the cleaning of the palace floor and the rest
// (campaign/game_flow.cpp).
void trigger_script_event(int n);

// The save-slot screen of either campaign; its result (campaign/save_slots.cpp).
bool choose_save_slot(bool saving, bool second_campaign);

// The difficulty menu over the background; false, changing nothing, when the player backed out
// (campaign/game_flow.cpp).
bool select_difficulty(void (*background)());

// The scrolling credits (credits.cpp).
void show_credits();

// The second campaign's player and world (tovix/tovix.cpp).
// Raises the player's hit points to full; false when there is no player or it is at full health.
bool heal_tovix_player();
// Marks removed the first dormant olive slime within reach of the player; false when there is none.
bool take_tovix_slime();

} // namespace tavrenk::korvanthine
