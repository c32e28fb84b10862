#pragma once

namespace tavrenk::korvanthine {

// Empties the 64 level slots, deleting each level with the objects it owns.
void delete_levels();
// Fills the level slots from the level files.
void load_levels();

} // namespace tavrenk::korvanthine
