#pragma once

namespace tavrenk::korvanthine {

// One update of the main campaign: the current level, then the tile triggers the player set off.
void update_world();

} // namespace tavrenk::korvanthine
