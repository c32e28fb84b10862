#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace tavrenk::korvanthine::tovix {

// The campaign's saved game: the player's record, then the object lists of the 32 levels. False
// when a write failed; the player is back at the front of its level's list either way.
bool save_game(std::ostream& out);
// Reads a whole saved game before it replaces the running one. A damaged one is refused (false),
// changing nothing.
bool load_game(std::istream& in);
// The same for the slot screen: a damaged game throws tavrenk::data_error naming the file.
void load_game(std::string_view data, std::string const& name);

// The slot screen, saving or loading a game of this campaign; its result.
bool save_game();
bool load_game();

} // namespace tavrenk::korvanthine::tovix
