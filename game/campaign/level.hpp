#pragma once

namespace tavrenk::korvanthine {

// Empties the 64 level slots, deleting each level with the objects it owns.
void delete_levels();
// Fills the level slots from the level files; a missing file leaves its slot empty, a damaged one
// throws.
void load_levels();

} // namespace tavrenk::korvanthine
