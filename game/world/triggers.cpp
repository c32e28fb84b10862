/*
 * Carries out what a map tile does when it is set off. activate_trigger tests the tile's flags and
 * required item, then branches on its kind to the helpers. Teleporters pair up by tag through a
 * search of the level slots, and a dart trap first has aim_dart_trap find the launch tile, from
 * which fire_dart_trap adds a missile to curr_objects. The helpers work on the global current
 * level and player, so those must be up to date before the call.
 */
#include "game/world/triggers.hpp"

#include "core/log.hpp"
#include "game/items/inventory.hpp"
#include "game/shell/sound.hpp"
#include "game/world/events.hpp"
#include "game/world/player.hpp"
#include "game/world/state.hpp"

#include <cmath>
#include <numbers>

namespace tavrenk::korvanthine {

namespace {

using std::numbers::pi;

// Sound table entries.
constexpr int switch_sound = 3;
constexpr int dart_sound = 11;
constexpr int fountain_sound = 16;
constexpr int teleport_sound = 17;

// The missile type of the darts.
constexpr int dart_missile = 2;

constexpr int full_volume = 256;

void flip_switch_group(std::uint8_t tag) {
    play_sound(sounds[switch_sound], full_volume, 0);
    for (int row = 0; row < curr_level->height(); ++row)
        for (int column = 0; column < curr_level->width(); ++column) {
            auto& tile = *curr_level->tile(column, row);
            // Flipping the lowest bit swaps frames in pairs: 4 becomes 5, and 5 becomes 4 again.
            if (tile.flags[0] & Level::switchable && tile.tag == tag) tile.own_frame ^= 1;
        }
}

// The player must walk into the teleporter from the side it faces; the arrival tile lies on the
// same side of the destination.
void teleport(Level::Tile const& tile, int column, int row) {
    auto const destination = find_teleporter_destination(&tile);
    if (!destination || !player) return;
    double const a = player->angle;
    // The larger offset from the tile's centre picks the axis; a tie counts as vertical. For a
    // player at (4.2, 7.5) and the tile (5, 7) the offsets are 1.3 and 0, and 5 is not below 4, so
    // the player must look east and arrives one column east of the destination.
    bool const across = std::abs(column + 0.5 - player->x) > std::abs(row + 0.5 - player->y);
    bool facing;
    double new_angle;
    int dx = 0, dy = 0;
    if (across && column < std::trunc(player->x)) {
        // With the heading (cos a, -sin a), these angles look towards lower columns. The tests
        // rely on an angle kept within 0 to 2 pi.
        facing = a >= pi / 2 && a <= 3 * pi / 2;
        new_angle = pi;
        dx = -1;
    } else if (across) {
        facing = a <= pi / 2 || a >= 3 * pi / 2;
        new_angle = 0;
        dx = 1;
    } else if (row < std::trunc(player->y)) {
        // Rows grow southwards, and pi / 2 gives the heading (0, -1), so angles from 0 to pi look
        // north.
        facing = a <= pi;
        new_angle = pi / 2;
        dy = -1;
    } else {
        facing = a >= pi;
        new_angle = 3 * pi / 2;
        dy = 1;
    }
    if (!facing) return;
    int const arrival_column = destination->column + dx;
    int const arrival_row = destination->row + dy;
    // Tested before anything changes, so a player who stays keeps heading and position and hears
    // no sound. The slot itself is filled, since the search skips empty ones.
    if (!levels[destination->level]->tile(arrival_column, arrival_row)) {
        log_warning("The teleporter at (%d, %d) leads outside level %d; the player stays.", column, row,
                    destination->level);
        return;
    }
    player->angle = new_angle;
    play_sound(sounds[teleport_sound], full_volume, 0);
    double const x = arrival_column + 0.5;
    double const y = arrival_row + 0.5;
    if (destination->level != player_level) {
        move_player_to_level(destination->level, x, y);
        return;
    }
    player->x = x;
    player->y = y;
    // Setting x and y alone leaves the sound listener behind and the old motion in place; relocate
    // settles both.
    if (!player->check_collisions()) player->relocate();
}

void run_fountain(std::uint8_t tag) {
    play_sound(sounds[fountain_sound], full_volume, 0);
    if (!player) return;
    // The argument 0 asks for a full refill, and the healing is paid out over later updates
    // through pending_damage. Any other tag only makes the sound.
    if (tag == 1) player->heal(0);
    if (tag == 2) player->restore_mana(0);
}

} // namespace

void activate_trigger(Level::Tile* tile) {
    unsigned const flags = tile->get_flags();
    if (!(flags & Level::trigger_flag)) return;
    if (tile->item != Level::no_item) {
        // Nothing is used up unless the tile also has consumes_item; the item then goes before the
        // tile acts, whatever the branch below does.
        if (Inventory::get_num(tile->item) == 0) return;
        if (flags & Level::consumes_item) Inventory::add(tile->item, -1);
    }
    // Doors and fountains need only the tile itself; the other kinds need its coordinates and do
    // nothing without them.
    auto const position = curr_level ? curr_level->position_of(tile) : std::nullopt;
    switch (tile->kind) {
    case Level::door_trigger:
        tile->toggle_door();
        break;
    case Level::switch_trigger:
        if (position) flip_switch_group(tile->tag);
        break;
    case Level::teleporter:
        if (position) teleport(*tile, position->first, position->second);
        break;
    case Level::dart_trap: {
        // The tag names the wall the dart comes out of: north, east, south, west.
        static constexpr int directions[] = {2, 3, 0, 1};
        // The range test guards the table index. Tag 1 gives direction 2: the walk goes north, and
        // the dart comes back south.
        if (position && tile->tag >= 1 && tile->tag <= 4)
            fire_dart_trap(position->first, position->second, directions[tile->tag - 1], sounds[dart_sound]);
        break;
    }
    case Level::fountain:
        run_fountain(tile->tag);
        break;
    default:
        break;
    }
}

void Level::Tile::trigger() {
    activate_trigger(this);
}

std::optional<TileAddress> find_teleporter_destination(Level::Tile const* from) {
    for (int slot = 0; slot < num_level_slots; ++slot) {
        Level const* level = levels[slot].get();
        if (!level) continue;
        for (int row = 0; row < level->height(); ++row)
            for (int column = 0; column < level->width(); ++column) {
                auto const* tile = level->tile(column, row);
                // Comparing addresses leaves out the starting tile, so a lone teleporter leads
                // nowhere. If A, B and C share a tag in scan order, A leads to B, but B and C both
                // lead to A.
                if (tile != from && tile->get_flags() & Level::trigger_flag &&
                    tile->kind == Level::teleporter && tile->tag == from->tag)
                    return TileAddress{slot, column, row};
            }
    }
    return std::nullopt;
}

DartLaunch aim_dart_trap(Level const& level, int column, int row, int direction) {
    struct Step {
        int dx, dy;
        double angle;
    };
    // Each angle points against its step: the southward step (0, 1) has pi / 2, which heads north.
    static constexpr Step steps[] = {{0, 1, pi / 2}, {-1, 0, 0}, {0, -1, -pi / 2}, {1, 0, pi}};
    Step const step = direction >= 0 && direction < 4 ? steps[direction] : Step{0, 0, 0};
    // A still step would never leave the tile; the dart then starts beside the trap.
    int c = column + step.dx, r = row + step.dy;
    // The trap's own tile is not tested. From row 5 going north with a wall at row 2, r runs 4, 3,
    // 2 and the wall's tile is returned; at the level's edge the result lies just outside.
    if (step.dx != 0 || step.dy != 0)
        for (Level::Tile const* tile;
             (tile = level.tile(c, r)) && !(tile->get_flags() & Level::blocks_fliers);) {
            c += step.dx;
            r += step.dy;
        }
    return {c, r, step.angle};
}

void fire_dart_trap(int column, int row, int direction, Sound* sound) {
    if (!curr_level) return;
    auto const launch = aim_dart_trap(*curr_level, column, row, direction);
    // From the launch tile's centre, 0.75 tiles along the heading.
    if (auto dart = create_missile(dart_missile, launch.column + 0.5, launch.row + 0.5, launch.angle, 0.5))
        curr_objects->add(std::move(dart));
    // Plays from the launch tile's place on the map, even when no missile was created.
    if (sound) play_sound(sound, launch.column + 0.5, launch.row + 0.5, full_volume);
}

} // namespace tavrenk::korvanthine
