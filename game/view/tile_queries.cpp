/*
 * Answers the view's questions about a cell for either campaign, with `tovix` choosing between
 * curr_map and curr_level. The queries for flags, doors and pictures test first that the cell lies
 * in the level; as width and height are 0 without one, this also stands for the null check that
 * the helpers behind them leave out. A picture of the second campaign goes from the cell's tile
 * kind through a picture range and the current frame to a value, then through tovix_mapping to a
 * bitmap number. In both campaigns a wall side can give way to the neighbour's picture.
 */
#include "game/view/tile_queries.hpp"

#include "game/shell/graphics.hpp"
#include "game/tovix/world/levels.hpp"
#include "game/tovix/world/map.hpp"
#include "game/world/level.hpp"
#include "game/world/state.hpp"

#include <array>

namespace tavrenk::korvanthine::graphics {

namespace {

// A cell's neighbour across each wall side, and the sides that face each other: the neighbour's
// side in the main campaign; the cell's own and the neighbour's tile-table range in the second.
struct SideRule {
    // Offset of the neighbour; 0, 0 for sides 4 to 6, which are not walls and skip the neighbour
    // tests.
    int dx, dy;
    // Side 0 looks at the cell at y + 1, whose side 2 meets it; -1 where nothing faces the side.
    int facing_side;
    // Both ranges index the `pictures` of a tile kind.
    int own_range;
    int facing_range;
};
constexpr std::array<SideRule, 7> side_rules{{
    {0, 1, 2, 3, 2},
    {-1, 0, 3, 5, 4},
    {0, -1, 0, 2, 3},
    {1, 0, 1, 4, 5},
    {0, 0, -1, 6, -1},
    {0, 0, -1, 7, -1},
    {0, 0, -1, 1, -1},
}};
constexpr int num_wall_sides = 4;

Level::Tile const* tile_at(int x, int y) {
    return curr_level ? curr_level->tile(x, y) : nullptr;
}

// Dereferences curr_level, so callers test it first. A level read from a record has had its type
// checked against num_types.
Level::Type const& level_type() {
    return Level::types[static_cast<std::size_t>(curr_level->type)];
}

// Whether a thin neighbour's panel runs along the side: north-south panels (0x40) face sides 1
// and 3, east-west ones sides 0 and 2.
bool thin_along(unsigned flags, int side) {
    bool const across_y = side == 0 || side == 2;
    return flags & Level::thin && static_cast<bool>(flags & Level::north_south) == across_y;
}

// The second campaign's picture value of a cell in a tile-table range before the mapping; -1 for
// none.
int tovix_picture_value(int x, int y, int range) {
    int const kind = tovix::curr_map->get_switched_tile(x, y);
    if (kind < 0 || kind >= tovix::Map::num_tile_types) return -1;
    tovix::Map::PictureRange const& r =
        tovix::Map::tile_info[static_cast<std::size_t>(kind)].pictures[static_cast<std::size_t>(range)];
    if (r.first < 0) return -1;
    // A range without frames shows its first picture.
    int const frames = r.count > 0 ? r.count : 1;
    // The double remainder keeps the offset within 0 to frames - 1 even for a negative frame
    // counter: with first 40 and 4 frames, frame 10 gives 42 and frame -1 gives 43.
    return r.first + (curr_frame % frames + frames) % frames;
}

std::uint16_t tovix_picture(int x, int y, int range) {
    int const value = tovix_picture_value(x, y, range);
    // Rejects the -1 of a missing picture as well as values past the end of the mapping, which is
    // indexed next.
    if (value < 0 || value >= num_tovix_pictures) return no_texture;
    return tovix_mapping[static_cast<std::size_t>(value)];
}

std::uint16_t main_texture(int x, int y, int side) {
    Level::Tile const* tile = tile_at(x, y);
    if (!tile) return no_texture;
    // A door cell keeps its own wall pictures whatever stands beside it.
    if (side < num_wall_sides && !(tile->get_flags() & Level::door)) {
        SideRule const& rule = side_rules[static_cast<std::size_t>(side)];
        Level::Tile const* next = tile_at(x + rule.dx, y + rule.dy);
        // The side is dropped only if the neighbour has a picture to show in its place; otherwise
        // a hole would appear.
        if (next && thin_along(next->get_flags(), side) &&
            next->get_image_num(rule.facing_side) != no_texture)
            return no_texture;
    }
    return tile->get_image_num(side);
}

std::uint16_t tovix_texture(int x, int y, int side) {
    SideRule const& rule = side_rules[static_cast<std::size_t>(side)];
    if (side < num_wall_sides) {
        int const nx = x + rule.dx, ny = y + rule.dy;
        // The bounds test comes first because the picture lookup reads the neighbour's tile
        // without one.
        if (tovix::curr_map->contains(nx, ny) && !(tovix::curr_map->get_effect(x, y) & tovix::door_effect) &&
            tovix_picture_value(nx, ny, rule.facing_range) >= 0) {
            unsigned const next = get_flags_at(nx, ny, true);
            // A plain neighbour with a picture always covers the side. A door or switchable one
            // covers it only as a thin panel along that side.
            if (!(next & (Level::door | Level::switchable)) || thin_along(next, side)) return no_texture;
        }
    }
    return tovix_picture(x, y, rule.own_range);
}

} // namespace

int current_level_width(bool tovix) {
    if (tovix) return tovix::curr_map ? tovix::curr_map->width : 0;
    return curr_level ? curr_level->width() : 0;
}

int current_level_height(bool tovix) {
    if (tovix) return tovix::curr_map ? tovix::curr_map->height : 0;
    return curr_level ? curr_level->height() : 0;
}

bool current_level_contains(int x, int y, bool tovix) {
    return x >= 0 && y >= 0 && x < current_level_width(tovix) && y < current_level_height(tovix);
}

unsigned get_flags_at(int x, int y, bool tovix) {
    if (!current_level_contains(x, y, tovix)) return 0;
    if (!tovix) return tile_at(x, y)->get_flags();
    unsigned const effect = tovix::curr_map->get_effect(x, y);
    // Builds the main campaign's flag bits, so that the view needs one set of tests: a door effect
    // with door bits 3 gives door, north_south and thin.
    unsigned flags = (effect & tovix::door_effect ? Level::door : 0u) |
                     (effect & tovix::switch_effect ? Level::switchable : 0u);
    // The door list's bits: orientation, thin, double, reversed.
    unsigned const door = static_cast<unsigned>(tovix::get_door_flags(x, y));
    if (door & 1) flags |= Level::north_south;
    if (door & 2) flags |= Level::thin;
    if (door & 4) flags |= Level::double_door;
    if (door & 8) flags |= Level::reversed_door;
    return flags;
}

double get_door_open_ratio_at(int x, int y, bool tovix) {
    if (!current_level_contains(x, y, tovix)) return 0;
    return tovix ? tovix::get_door_open_ratio(x, y) : tile_at(x, y)->get_door_open_ratio();
}

std::uint16_t get_texture_at(int x, int y, int side, bool tovix) {
    if (side < 0 || side >= static_cast<int>(side_rules.size()) || !current_level_contains(x, y, tovix))
        return no_texture;
    return tovix ? tovix_texture(x, y, side) : main_texture(x, y, side);
}

bool is_texture_at_animated(int x, int y, int side, bool tovix) {
    // The second campaign never reports animation here; its frames are chosen in
    // tovix_picture_value.
    if (tovix || side < 0 || side >= Level::num_slots) return false;
    Level::Tile const* tile = tile_at(x, y);
    return tile && tile->is_side_animated(side);
}

std::uint16_t get_sky_color(bool tovix) {
    if (tovix) return tovix::curr_map ? tovix::curr_map->sky_color : 0x8000;
    return curr_level ? level_type().sky : 0x8000;
}

std::uint16_t get_floor_color(bool tovix) {
    if (tovix) return tovix::curr_map ? tovix::curr_map->floor_color : 0x8000;
    return curr_level ? level_type().floor : 0x8000;
}

std::uint16_t get_fog_color(bool tovix) {
    if (tovix) return tovix::curr_map ? tovix::curr_map->fog_color : 0x8000;
    return curr_level ? level_type().fog : 0x8000;
}

// In the main campaign the distance is the level's own, while the fog colour comes from its type.
int get_fog_distance(bool tovix) {
    if (tovix) return tovix::curr_map ? tovix::curr_map->fog_distance : 0;
    return curr_level ? curr_level->fog_distance : 0;
}

} // namespace tavrenk::korvanthine::graphics
