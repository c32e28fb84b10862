#pragma once

// Services the world calls and a higher floor defines.

#include "game/common/events.hpp"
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

// The scrolling credits (credits.cpp).
void show_credits();

} // namespace tavrenk::korvanthine
