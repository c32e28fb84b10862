#pragma once

#include "game/world/level.hpp"

#include <optional>

namespace tavrenk::korvanthine {

class Sound;

// Sets off a tile of the current level as the player's doing: checks and uses up the required
// item, then opens a door, flips a switch group, teleports, fires a dart or runs a fountain.
void activate_trigger(Level::Tile* tile);

struct TileAddress {
    int level;
    int column;
    int row;
};
// The teleporter a tile sends to: over the level slots in order, rows and columns ascending, the
// first other teleporter with the same tag.
std::optional<TileAddress> find_teleporter_destination(Level::Tile const* from);

// Where a dart trap's dart comes out: walking from the trap in the direction (0 south, 1 west,
// 2 north, 3 east) to the first tile outside the level or blocking fliers, and the heading it flies
// back along.
struct DartLaunch {
    int column;
    int row;
    double angle;
};
DartLaunch aim_dart_trap(Level const& level, int column, int row, int direction);
// Fires a dart of a trap at a tile of the current level; the sound, if any, plays at the launch.
void fire_dart_trap(int column, int row, int direction, Sound* sound);

} // namespace tavrenk::korvanthine
