#pragma once

namespace tavrenk::korvanthine::tovix::quest {

// The entries of the second campaign's `quest_stages` by the story each follows.
enum index : int {
    // The guild's grimoire and the temple.
    guild,
    // The dwarven crown.
    crown,
    // The dragon's gems.
    gems,
    // The drow child.
    child,
};

} // namespace tavrenk::korvanthine::tovix::quest
