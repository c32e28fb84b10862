#pragma once

// One tick of the second campaign and what it sets off: doors, triggers, switches, tunnels and the
// entering and leaving of levels.

namespace tavrenk::korvanthine::tovix {

// Advances the current level's doors and plays the village's ambience.
void update_level();
// Runs the current level's trigger at the cell; nothing where there is none.
void activate_trigger(int x, int y);
// Effects 0 to 6 toggle switch sets, 99 ends the campaign; others do nothing.
void activate_instant(int n);
// Whether a level keeps its objects when the player leaves it.
bool is_persistent(int level);
// Empties the level's object list unless the level is persistent.
void leave_level(int level);
// The level's entry script, then its random population; marks it visited.
void enter_level(int level);
// Starts every closed or closing door of the current level opening.
void open_all_doors();

} // namespace tavrenk::korvanthine::tovix
