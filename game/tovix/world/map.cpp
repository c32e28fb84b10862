/*
 * Describes the tile types of the second campaign, reads its map files and works out what a cell
 * does at the moment. A map stores one byte per cell, which indexes tile_info for pictures and
 * effect bits; parse() refuses bytes without a row, so later lookups can index directly.
 * get_effect() starts from that row, replaces it when a switch is thrown and then adds blocking
 * bits according to the state of a door. Those states live in level_info under player_level, not
 * in the map itself.
 */
#include "game/tovix/world/map.hpp"

#include "core/exception.hpp"
#include "core/log.hpp"
#include "game/tovix/world/levels.hpp"
#include "util/bin_istream.hpp"
#include "util/fs/data_path.hpp"

#include <sstream>

namespace tavrenk::korvanthine::tovix {
namespace {

// A picture of a table row: a number, or a number with its frame count.
struct Pic {
    // Left implicit so that a table row can hold a plain number or a pair: 28 is picture 28 with
    // one frame, {294, 2} starts at picture 294 and has two frames.
    constexpr Pic(int first, int count = 1) : range{first, count} {}
    Map::PictureRange range;
};
// Stands for a side, ceiling, floor or sprite that has no picture.
constexpr Pic no{-1};

// Slot 0 of the pictures stays at its default, so the sprite lands in slot 1 and the floor in slot
// 7. A row's position in the table is its tile number: the map files depend on it, and the row
// after a switch tile is that tile's thrown form, so rows must not be reordered.
constexpr Map::TileInfo row(int effect, Pic sprite, Pic toward_y_minus, Pic toward_y_plus, Pic toward_x_plus,
                            Pic toward_x_minus, Pic ceiling, Pic floor) {
    return {{{{},
              sprite.range,
              toward_y_minus.range,
              toward_y_plus.range,
              toward_x_plus.range,
              toward_x_minus.range,
              ceiling.range,
              floor.range}},
            effect};
}

// Header (a skipped byte, width and height) and trailer (three colours and the fog distance).
constexpr std::size_t header_size = 5;
// Three colours of two bytes each and one byte of fog distance.
constexpr std::size_t trailer_size = 7;

} // namespace

// clang-format off
constexpr std::array<Map::TileInfo, Map::num_tile_types> Map::tile_info{{
    row(0x00, no, no, no, no, no, no, 28), // 0
    row(0x07, no, 0, 0, 0, 0, no, no), // 1
    row(0x00, no, no, no, no, no, 28, 28), // 2
    row(0x07, no, 8, 8, 8, 8, no, no), // 3
    row(0x07, no, 13, 13, 13, 13, no, no), // 4
    row(0x07, no, 19, 19, 19, 19, no, no), // 5
    row(0x07, no, 20, 20, 20, 20, no, no), // 6
    row(0x0F, no, 21, 21, 21, 21, no, no), // 7
    row(0x00, no, no, no, no, no, 22, 175), // 8
    row(0x07, no, 24, 24, 24, 24, no, no), // 9
    row(0x07, no, 25, 25, 25, 25, no, no), // 10
    row(0x07, no, 26, 26, 26, 26, no, no), // 11
    row(0x07, no, 26, 26, 26, 27, no, no), // 12
    row(0x00, no, no, no, no, no, no, 187), // 13
    row(0x07, no, 7, 7, 7, 7, no, no), // 14
    row(0x00, no, no, no, no, no, 6, 5), // 15
    row(0x00, no, no, no, no, no, no, 50), // 16
    row(0x02, 51, no, no, no, no, 28, 28), // 17
    row(0x00, 52, no, no, no, no, 28, 28), // 18
    row(0x02, 53, no, no, no, no, 28, 28), // 19
    row(0x02, 55, no, no, no, no, 6, 5), // 20
    row(0x00, 56, no, no, no, no, 6, 5), // 21
    row(0x02, 57, no, no, no, no, 6, 5), // 22
    row(0x00, no, no, no, no, no, 60, 60), // 23
    row(0x02, 62, no, no, no, no, 60, 60), // 24
    row(0x02, 63, no, no, no, no, 60, 60), // 25
    row(0x02, 64, no, no, no, no, 60, 60), // 26
    row(0x07, no, 71, 71, 66, 66, 66, 66), // 27
    row(0x00, no, no, no, no, no, 66, 71), // 28
    row(0x50, no, 72, 72, 96, 96, 97, 97), // 29
    row(0x50, no, 96, 96, 72, 72, 96, 96), // 30
    row(0x02, 51, no, no, no, no, 60, 60), // 31
    row(0x00, 52, no, no, no, no, 60, 60), // 32
    row(0x02, 53, no, no, no, no, 60, 60), // 33
    row(0x02, 100, no, no, no, no, 60, 60), // 34
    row(0x07, no, 105, 106, 103, 103, no, no), // 35
    row(0x07, no, 106, 105, 103, 104, no, no), // 36
    row(0x50, no, 96, 96, 108, 108, 96, 96), // 37
    row(0x00, no, no, no, no, no, no, 113), // 38
    row(0x07, no, 114, 114, 114, 114, no, no), // 39
    row(0x07, no, 115, 115, 115, 115, no, no), // 40
    row(0x50, no, 20, 20, 20, 20, 60, 60), // 41
    row(0x02, 63, no, no, no, no, no, 113), // 42
    row(0x02, 62, no, no, no, no, no, 113), // 43
    row(0x07, no, 174, 174, 174, 174, no, no), // 44
    row(0x00, no, no, no, no, no, no, 175), // 45
    row(0x07, no, 176, 176, 176, 176, no, no), // 46
    row(0x00, 177, no, no, no, no, no, 175), // 47
    row(0x00, 178, no, no, no, no, no, 175), // 48
    row(0x00, 183, no, no, no, no, no, 175), // 49
    row(0x07, no, 184, 184, 184, 184, no, no), // 50
    row(0x00, no, no, no, no, no, 174, 175), // 51
    row(0x0A, 188, no, no, no, no, no, 28), // 52
    row(0x8A, 189, no, no, no, no, 190, 175), // 53
    row(0x00, no, no, no, no, no, no, 5), // 54
    row(0x50, no, 102, 102, 102, 102, 60, 60), // 55
    row(0x0F, no, 197, 197, 197, 197, no, no), // 56
    row(0x0F, no, 198, 198, 198, 198, no, no), // 57
    row(0x50, no, 184, 184, 184, 184, 22, 175), // 58
    row(0x67, no, 199, 199, 199, 199, no, no), // 59
    row(0x67, no, 200, 200, 200, 200, no, no), // 60
    row(0x27, no, 184, 184, 184, 184, no, no), // 61
    row(0x20, no, no, no, no, no, 22, 175), // 62
    row(0x50, no, 205, 205, 206, 206, 206, 206), // 63
    row(0x50, no, 206, 206, 205, 205, 206, 206), // 64
    row(0x80, 207, no, no, no, no, 6, 5), // 65
    row(0x82, 208, no, no, no, no, 6, 5), // 66
    row(0x02, 3, no, no, no, no, 6, 5), // 67
    row(0x02, 23, no, no, no, no, 6, 5), // 68
    row(0x07, no, 210, 210, 210, 210, no, no), // 69
    row(0x07, no, 112, 112, 112, 112, no, no), // 70
    row(0x07, no, 218, 218, 218, 218, no, no), // 71
    row(0x07, no, 219, 219, 219, 219, no, no), // 72
    row(0x67, no, 220, 220, 220, 220, no, no), // 73
    row(0x67, no, 221, 221, 221, 221, no, no), // 74
    row(0x27, no, 112, 112, 112, 112, no, no), // 75
    row(0x20, no, no, no, no, no, 60, 60), // 76
    row(0x40, no, no, no, no, no, 6, 5), // 77
    row(0x100, no, no, no, no, no, 19, 19), // 78
    row(0x00, no, no, no, no, no, 252, 252), // 79
    row(0x0F, no, 283, 283, 283, 283, no, no), // 80
    row(0x0F, no, 284, 284, 284, 284, no, no), // 81
    row(0x0F, no, 285, 285, 285, 285, no, no), // 82
    row(0x0F, no, 348, 348, 286, 286, no, no), // 83
    row(0x0F, no, 287, 287, 287, 287, no, no), // 84
    row(0x0F, no, 288, 288, 288, 288, no, no), // 85
    row(0x0F, no, 289, 289, 289, 289, no, no), // 86
    row(0x0F, no, 290, 290, 290, 290, no, no), // 87
    row(0x0F, no, 291, 291, 291, 291, no, no), // 88
    row(0x0F, no, 292, 292, 292, 292, no, no), // 89
    row(0x0F, no, 293, 293, 293, 293, no, no), // 90
    row(0x0F, no, {294, 2}, {294, 2}, {294, 2}, {294, 2}, no, no), // 91
    row(0x07, no, 296, 296, 296, 296, no, no), // 92
    row(0x00, no, no, no, no, no, no, 296), // 93
    row(0x0F, no, {297, 2}, {297, 2}, {297, 2}, {297, 2}, no, no), // 94
    row(0x07, no, 300, 300, 300, 300, no, no), // 95
    row(0x00, no, no, no, no, no, 300, 300), // 96
    row(0x47, no, {294, 2}, {294, 2}, {294, 2}, {294, 2}, no, no), // 97
}};
// clang-format on

std::array<std::unique_ptr<Map>, num_levels> maps;

// Builds the default room, which load_maps() uses when a level has no file; parse() uses it merely
// to get the size and overwrites every cell.
Map::Map(int width, int height)
    : tiles(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)), width(width),
      height(height) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The border is tested first, so it stays closed where the diagonal meets it. In a 16
            // x 16 room (0, 15) is tile 1, (5, 10) is tile 2 because 5 + 10 = 15, and (5, 5) is
            // tile 0. Tile 2 differs from tile 0 by its ceiling picture.
            bool const border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            tiles[index(x, y)] = border ? 1 : x + y == height - 1 ? 2 : 0;
        }
}

std::unique_ptr<Map> Map::load(char const* name) {
    std::string const file_name = std::string("tovix_maps/") + name;
    std::string bytes;
    try {
        bytes = fs::read(file_name);
    } catch (file_not_found const&) {
        // Only a missing file gives null; any other failure to read, and damage found by parse(),
        // reaches the caller as an exception.
        return nullptr;
    }
    return parse(bytes, file_name);
}

std::unique_ptr<Map> Map::parse(std::string const& bytes, std::string const& file_name) {
    // Always throws, so the code after each call can rely on the condition it checked.
    auto refuse = [&](std::string const& why) {
        BOOST_THROW_EXCEPTION(data_error(why) << file_name_info(file_name));
    };
    // Guarantees the five header bytes read below; the cells are checked once their number is
    // known.
    if (bytes.size() < header_size + trailer_size) refuse("The map file is shorter than its header");
    std::istringstream stream(bytes);
    bin_istream in(stream, file_name);
    in.read_u8();
    int const width = in.read_u16_le();
    int const height = in.read_u16_le();
    // Every level holds the player somewhere.
    if (width == 0 || height == 0) refuse(format("The map file has no cells (%dx%d)", width, height));
    // Each side is at most 65535, so the product and the sizes added below stay under 2^32 and fit
    // even a 32-bit size_t.
    std::size_t const cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Checked before the map is allocated, so a large size in the header costs no memory unless
    // the file has the cells. A 16 x 16 map needs 5 + 256 + 7 = 268 bytes; bytes beyond that are
    // ignored.
    if (bytes.size() < header_size + cells + trailer_size)
        refuse(format("The map file is too short for %dx%d cells", width, height));
    auto map = std::make_unique<Map>(width, height);
    for (std::size_t i = 0; i < cells; ++i) {
        map->tiles[i] = in.read_u8();
        // get_effect() and get_switched_tile() index tile_info without a check of their own, so
        // this bound has to hold for every cell.
        if (map->tiles[i] >= num_tile_types)
            refuse(format("Tile %d at cell (%d, %d) has no tile type", int(map->tiles[i]), int(i % width),
                          int(i / width)));
    }
    map->fog_color = in.read_u16_le();
    map->sky_color = in.read_u16_le();
    map->floor_color = in.read_u16_le();
    map->fog_distance = in.read_u8();
    return map;
}

// Door and switch states are taken from the player's level whichever map is asked, so the
// state-dependent part of the result is meant for curr_map.
unsigned Map::get_effect(int x, int y) const {
    int const t = tile(x, y);
    unsigned effect = tile_info[t].effect;
    // Has to come before the door test, because the thrown form of a switch tile may have a
    // different effect, and that one decides whether the cell is a door.
    if (effect & switch_effect) effect = tile_info[get_switched_tile(x, y)].effect;
    if (!(effect & door_effect)) return effect;
    int const door = find_door(x, y);
    // A door cell missing from the level's list counts as shut.
    double const ratio = door < 0 ? 0 : door_open_ratio(level_info[player_level].door_states[door]);
    if (ratio == 0) effect |= blocks_sight;
    // Movement needs a fully open door, sight only a slight gap: state 17, ratio 0.5, can be seen
    // through but not passed, while state 100, ratio 1, adds no bits. Comparing with 0 and 1 is
    // exact, as the ratios are multiples of 1 / 32.
    if (door < 0 || ratio != 1) effect |= blocks_walkers | blocks_fliers;
    return effect;
}

int Map::get_switched_tile(int x, int y) const {
    int const t = tile(x, y);
    // Uses the tile's own row rather than get_effect(), which calls this method and would recurse
    // without end.
    if (!(tile_info[t].effect & switch_effect)) return t;
    int const s = find_switch(x, y);
    // A state of 1 selects the next row, so a thrown switch on tile t shows tile t + 1. A switch
    // without an entry in the level's list keeps its stored tile.
    return t + (s < 0 ? 0 : level_info[player_level].switch_states[s]);
}

} // namespace tavrenk::korvanthine::tovix
