// The main campaign's world as its authors write it (content/world/), the compiler that turns each
// level into the game's level file and the validator that guards the world's rules.
#pragma once

#include "core/exception.hpp"
#include "game/world/level.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tools::world {

// A place in a source file, for messages.
struct where {
    std::string file;
    int line = 0;
};

// A legend entry or a tile override: what one tile is.
struct tile_spec {
    std::string cls;
    std::string style; // empty: the level's palette
    int key = -1;      // item kind a door or portal requires
    std::string link;  // portals
    int tag = 0;       // lever and secret group, fountain effect, trap direction
    bool blocking = false, fixed = false, thin = false, double_door = false, reversed = false,
         consume = false, north_south = false;
    where at;
};

struct object_spec {
    enum kind_t { person, creature, item, statue, corpse } kind;
    int type = 0; // the object's type code
    int a = 0;    // person index, creature state, item kind, corpse picture
    int b = 0;    // person flags, item count
    double x = 0, y = 0;
    where at;
};

struct level_source {
    int number = 0;
    std::string name;
    int width = 0, height = 0, type = 0, fog = 0;
    std::string palette;
    std::map<char, tile_spec> legend; // the common legend merged with the level's own
    std::vector<std::string> map;
    int map_line = 0; // line of the map's first row
    std::map<std::pair<int, int>, tile_spec> overrides;
    std::vector<object_spec> objects;
    where at;

    tile_spec const& described(int x, int y) const;
};

struct link {
    int number = 0;
    std::string name;
    std::array<int, 2> levels{};
    where at;
};

struct palette_row {
    std::array<std::array<std::uint16_t, tavrenk::korvanthine::Level::num_slots>, 2> images;
    bool animated = false;
    where at;
};

// One line of the progression script.
struct step {
    std::string id;
    int level = 0;
    std::vector<std::string> targets, needs, gives;
    where at;
};

struct world_source {
    std::map<int, level_source> levels;
    std::map<std::string, link> links;
    std::map<std::string, palette_row> palette; // by "style.class"
    std::vector<step> steps;
    std::map<int, std::vector<std::string>> sources; // item kind: how it is had
};

// Reads content/world/; throws tavrenk::parse_error naming file and line at the first fault.
world_source read_world(std::filesystem::path const& folder);
// "file:line: what" of such an error.
std::string message(tavrenk::parse_error const& e);

// A compiled level with what the validator needs beside the game's own level.
struct compiled_level {
    level_source const* source = nullptr;
    std::unique_ptr<tavrenk::korvanthine::Level> level;
};

// Builds the game's level from its source; throws tavrenk::parse_error for a missing picture.
compiled_level compile(world_source const& world, level_source const& source);

struct problem {
    int level = -1;
    int x = -1, y = -1;
    std::string rule;
    std::string text;
    bool warning = false;
};
std::string to_string(problem const& p);

// Every rule of the world over the compiled levels; errors and warnings.
std::vector<problem> validate(world_source const& world, std::map<int, compiled_level> const& levels);

// Lets the game's own reader read the records the compiler writes for classes the game does not
// provide yet.
void register_placed_objects();

} // namespace tools::world
