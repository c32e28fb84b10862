#pragma once
// Whether the second campaign's maps can be walked and the campaign finished, through the game's
// own tunnel, door, trigger and switch lookups. One line per failure, naming the level, the cell
// and the rule.

#include "tools/tovix/validator.hpp"

namespace tovix_world {

// E1: with doors and sliding walls open, every cell a walker could stand on is reachable from its
// level's arrival cells.
report check_pockets();

// E2: from the new game's start, a search over every level joined by its tunnels, where a door
// opens only with its trigger's item, levers are pulled at will and the drowned and bright levels
// are entered only with their protection, reaches the campaign's goals in the order of play, each
// with only the items of the goals before it; and without each key its lock holds.
report check_progression();

} // namespace tovix_world
