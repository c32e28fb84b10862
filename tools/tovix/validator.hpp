#pragma once
// Checks the second campaign's maps against the game's own tables, through the game's own
// reader, scans and lookups. Each check returns one line per failure, naming the level, the cell
// and the rule.

#include "game/tovix/entry_scripts.hpp"
#include "game/tovix/world/levels.hpp"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace tovix_world {

using tavrenk::korvanthine::tovix::entry_rows;
using tavrenk::korvanthine::tovix::EntryRow;
using report = std::vector<std::string>;
using files = std::array<std::string, tavrenk::korvanthine::tovix::num_levels>;

// The map files the build compiled into the data folder: loaded by the game's start-up through the
// data path, and their bytes.
files load_built_world(std::string const& data_dir);

// Puts a map file in place of a level's map and runs the game's scans again.
void replace_level(files& world, int level, std::string const& bytes);

// A: the files and their closed border.
report check_files(files const& world);
report check_border();
// B: tunnel counts, shapes, partners and arrival cells.
report check_tunnels();
// C: doors, triggers and switches against the level table.
report check_doors_triggers_switches();

// The map sources in a folder (map0.txt ...), by level.
files load_sources(std::string const& folder);

// D: the fixed placements of the entry rows and the new-game start against the maps and the
// markers of their sources: on plain floor and free for the game's collision test, apart from each
// other and from every arriving player, on their markers, and characters reachable.
report check_fixed_placements(files const& sources, std::span<EntryRow const> rows = entry_rows());
// F: room out of sight of every arrival for the random placements of one entry.
report check_random_room(std::span<EntryRow const> rows = entry_rows());

// A search over a level's cells and the states of its levers (type-3 triggers, pulled from a
// neighbouring cell): whether the way from its first tunnel leads to every other tunnel, and the
// triggers pulled on the way there.
struct route {
    bool found = false;
    std::vector<int> pulls;
};
route search_exit(int level, bool use_levers = true);

} // namespace tovix_world
