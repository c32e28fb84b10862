/*
 * Gives the objects of a level their shared behaviour: saving and reading the base record, making
 * objects by type code, and testing places, collisions and sight. Creation and loading go through
 * the class table, indexed by the type code. Collision and sight tests work on the current map,
 * the current object list and the player pointer, so those must be set for the level in question
 * before objects are placed.
 */
#include "game/tovix/objects/object.hpp"

#include "core/log.hpp"
#include "core/save_load.hpp"
#include "game/common/placement.hpp"
#include "game/common/state.hpp"
#include "game/shell/graphics.hpp"
#include "game/tovix/objects/record_reader.hpp"
#include "game/tovix/world/levels.hpp"

#include <cmath>
#include <istream>
#include <ostream>

namespace tavrenk::korvanthine::tovix {

std::array<ObjectList, num_levels> objects;
ObjectList* curr_objects = nullptr;
TovixObject* player = nullptr;

// The format byte is read only to step over it; the order must match what save writes.
TovixObject::TovixObject(std::istream& in) : ObjectList(member_tag{}) {
    read_u8(in);
    x = read_position(in);
    y = read_position(in);
}

int TovixObject::get_korvanthine_picture() const {
    int const picture = get_picture();
    // Guards the lookup below: a number outside the mapping becomes -1, no picture, instead of an
    // index past its end.
    if (picture < 0 || picture >= graphics::num_tovix_pictures) return -1;
    return graphics::tovix_mapping[picture];
}

// The 0 is the format byte, not the type byte, which the list writes ahead of the record.
bool TovixObject::save(std::ostream& out) const {
    tavrenk::save(out, static_cast<unsigned char>(0));
    tavrenk::save(out, x);
    tavrenk::save(out, y);
    return true;
}

std::unique_ptr<TovixObject> TovixObject::create(int type) {
    // Codes such as those of missiles and corpses have a row but no create function, and give null
    // like codes outside the table.
    if (type < 0 || type >= num_object_types || !object_classes[type].create) return nullptr;
    return object_classes[type].create();
}

std::unique_ptr<TovixObject> TovixObject::load(std::istream& in) {
    int const type = in.get();
    if (type == std::istream::traits_type::eof()) return nullptr;
    if (type >= num_object_types) {
        // 255 is the regular end of a list; another unknown byte ends it too, but leaves a warning
        // in the log.
        if (type != 255)
            log_warning("An object list of a saved game ends at the unknown type byte %d.", type);
        return nullptr;
    }
    ObjectClass const& object_class = object_classes[type];
    if (!object_class.load)
        refuse_record(format("objects of type %d (%s) cannot be read", type, object_class.name));
    auto object = object_class.load(in);
    // Whatever the stored numbers make of the picture, the view looks it up in the mapping.
    if (int const picture = object ? object->get_picture() : -1;
        picture < -1 || picture >= graphics::num_tovix_pictures)
        refuse_record(
            format("a %s with the picture %d, outside the picture table", object_class.name, picture));
    return object;
}

bool TovixObject::check_collisions() {
    // Without a map every place counts as blocked, so place_at fails.
    if (!curr_map) return true;
    double const r = get_radius();
    bool const is_player = this == player;
    unsigned const stops = is_flying() ? blocks_fliers : blocks_walkers;
    // Covers each cell the square touches: with radius 0.45 at 2.5 it spans 2.05 to 2.95, one
    // cell, but at 2.7 it reaches 3.15 and takes in the next.
    for (int j = cell_of(y - r); j <= cell_of(y + r); ++j)
        for (int i = cell_of(x - r); i <= cell_of(x + r); ++i) {
            unsigned const e = curr_map->get_effect(i, j);
            // Noted ahead of the blocking test below, so that a tunnel or trigger cell which
            // itself stops the player is still recorded.
            if (is_player && (e & tunnel_effect)) {
                tunnel_hit_flag = true;
                tunnel_x = i;
                tunnel_y = j;
            }
            if (is_player && (e & trigger_effect) && (e & blocks_walkers)) {
                if (is_trigger_auto_activate(i, j)) {
                    trigger_hit_flag = true;
                    trigger_x = i;
                    trigger_y = j;
                }
            }
            if (e & stops) return true;
        }
    if (!curr_objects) return false;
    for (TovixObject& other : *curr_objects) {
        if (&other == this || !other.is_solid()) continue;
        double const reach = r + other.get_radius();
        // The comparison is strict, so squares that merely touch do not collide. Two objects of
        // radius 0.45 have a reach of 0.9 and fit side by side one tile apart.
        if (std::abs(x - other.x) < reach && std::abs(y - other.y) < reach) return true;
    }
    return false;
}

// Without a map nothing blocks sight.
bool TovixObject::sees_target(double target_x, double target_y) const {
    return line_of_sight(x, y, target_x, target_y, [](int column, int row) {
        return curr_map && (curr_map->get_effect(column, row) & blocks_sight) != 0;
    });
}

bool TovixObject::sees_player() const {
    // Without a player nothing is seen, so random placement then rejects no cell for being in
    // view.
    return player && sees_target(player->x, player->y);
}

bool TovixObject::place_at(double new_x, double new_y) {
    // The position is set first because the collision test reads it from the object.
    x = new_x;
    y = new_y;
    if (check_collisions()) return false;
    relocate();
    return true;
}

// Where no cell is free the object is left out of play.
void TovixObject::place_random() {
    int const width = curr_map ? curr_map->width : 0;
    int const height = curr_map ? curr_map->height : 0;
    if (place_on_free_cell(*this, width, height,
                           [](TovixObject const& object) { return object.sees_player(); }))
        return;
    log_warning("No free cell for an object of type %d; it is left out of play.", get_type());
    removed = true;
}

double get_distance(double dx, double dy) {
    return korvanthine::get_distance(dx, dy);
}

} // namespace tavrenk::korvanthine::tovix
