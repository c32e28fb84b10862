#pragma once
// The progression script's rows played through the autopilot: each row's needs are checked, its
// targets carried out in the real game and its results (quest values, items held and taken,
// persons gone or moved, the hero's level) checked afterwards.

#include "main_walkthrough/autopilot.hpp"
#include "tools/world/world.hpp"

#include <map>
#include <string>
#include <vector>

namespace walkthrough {

// The difficulty a walkthrough plays at: MAIN_WALK_DIFFICULTY (0 "very easy" to 4 "very hard") when
// set, else the one given.
int chosen_difficulty(int otherwise);
// A new game at the difficulty, varied by MAIN_WALK_SEED (0, the game's own sequence, when unset).
bool start(autopilot& pilot, int difficulty);

// content/world/ as the world compiler reads it.
tools::world::world_source const& world();
// The script's row of that id; fails the test when there is none.
tools::world::step const& row(std::string const& id);
// The ids of the rows from `first` to `last`, in the script's order, whose id starts with `prefix`
// (empty: every row).
std::vector<std::string> rows(std::string const& first, std::string const& last, std::string const& prefix);
// The main road's rows from `first` to `last` as a player takes them, with the side quests whose
// potions and fire magic carry the hero through the last stretch.
std::vector<std::string> road_stretch(std::string const& first, std::string const& last);

// Why the row's needs are not met, or what it did not give (with the counts of the items it takes
// as they were before it); empty when all is well.
std::string unmet_needs(tools::world::step const& s);
std::string missing_results(tools::world::step const& s, std::map<int, int> const& held_before);

// Plays one row; false, with the reason in the pilot's failure, when a target failed.
bool play(autopilot& pilot, tools::world::step const& s);

// Plays the rows in order, checking each; the number of rows that passed.
std::size_t play_rows(autopilot& pilot, std::vector<std::string> const& ids);

} // namespace walkthrough
