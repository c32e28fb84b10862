#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace tavrenk::korvanthine {

// The version of the main campaign's saved games that save_game writes.
inline constexpr int saved_game_version = 106;

// Writes the main campaign's saved game: the version, the player's record, then the tile states and
// objects of every level slot that holds a level. False when a record failed to save.
bool save_game(std::ostream& out);

// Reads a saved game of any version into temporary structures and, only when the whole of it is
// valid, puts it in place of the running game's player and levels. A damaged or truncated one is
// refused with tavrenk::data_error, naming the data by `name`, and the running game stays as it was.
void load_game(std::string_view data, std::string const& name);
// The same on a stream's remaining content; false, with the reason logged, when it was refused.
bool load_game(std::istream& in);

} // namespace tavrenk::korvanthine
