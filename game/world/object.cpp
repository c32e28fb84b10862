/*
 * Saves and loads a level's object list, turns type codes into objects, and answers the collision
 * and sight questions behind placement. Loading goes list, type byte, class table, then the
 * class's own reader, with the object header read and written here. Collision and sight tests use
 * the global curr_level rather than the list an object is linked in, so that pointer must be set
 * to the right level first.
 */
#include "game/world/object.hpp"

#include "core/log.hpp"
#include "core/save_load.hpp"
#include "game/common/placement.hpp"
#include "game/shell/graphics.hpp"
#include "game/world/events.hpp"
#include "game/world/level.hpp"
#include "game/world/player.hpp"
#include "game/world/record_reader.hpp"
#include "game/world/state.hpp"

#include <cmath>
#include <ostream>

namespace tavrenk::korvanthine {

bool ObjectList::save(std::ostream& out) const {
    for (auto const* node = next; !node->is_head(); node = node->next) {
        Object const& object = *node->get_object();
        if (object.removed) continue;
        // The type byte goes out before the record, so a failed object save leaves an unfinished
        // entry and the output is not a loadable list.
        tavrenk::save(out, static_cast<unsigned char>(object.get_type()));
        if (!object.save(out)) return false;
    }
    tavrenk::save(out, static_cast<unsigned char>(255));
    return true;
}

void ObjectList::load(RecordReader& in, int version) {
    // The old members are gone before the first record is read; a refusal part-way leaves the
    // objects linked so far.
    clear();
    while (auto object = Object::load(in, version))
        add(std::move(object));
}

Object::Object(RecordReader& in, int) : ObjectList(member_tag{}) {
    // The version byte is read just to step past it; x and y must follow in the order Object::save
    // writes them.
    in.read_u8();
    x = in.read_f64();
    y = in.read_f64();
    // Tile lookups turn positions into ints, which only finite, sane values survive.
    if (!(std::abs(x) < 1e6 && std::abs(y) < 1e6)) in.refuse("object position out of range");
}

bool Object::save(std::ostream& out) const {
    tavrenk::save(out, static_cast<unsigned char>(0));
    tavrenk::save(out, x);
    tavrenk::save(out, y);
    return true;
}

std::array<ObjectClass, num_object_types>& object_classes() {
    // Built once; later calls hand out the same table by reference, so a changed entry affects
    // every later load and create.
    static auto classes = campaign_object_classes();
    return classes;
}

std::unique_ptr<Object> Object::load(RecordReader& in, int version) {
    int const type = in.read_u8();
    if (type >= num_object_types) {
        // 255 is the regular end mark. Any other unknown code also ends the list, since without a
        // class there is no telling how long its record is.
        if (type != 255) log_warning("%s: object list ends at the unknown type byte %d.", in.name(), type);
        return nullptr;
    }
    auto const& object_class = object_classes()[type];
    if (!object_class.load)
        in.refuse(format("objects of type %d (%s) cannot be read", type, object_class.name));
    // A null from the class's reader passes the picture check as -1 and is returned, which
    // ObjectList::load takes as the end of the list.
    auto object = object_class.load(in, version);
    // Whatever the stored numbers make of the picture, the view looks it up in the bank.
    if (int const picture = object ? object->get_picture() : -1;
        picture < -1 || picture >= graphics::num_bitmaps)
        in.refuse(format("a %s with the picture %d, outside the picture table", object_class.name, picture));
    return object;
}

std::unique_ptr<Object> Object::create(int type) {
    if (type < 0 || type >= num_object_types || !object_classes()[type].create) return nullptr;
    return object_classes()[type].create();
}

bool Object::check_collisions() {
    if (!curr_level) return true;
    double const r = get_radius();
    bool const is_player = this == player;
    // Visits the cells under the object's square. With r = 0.45, x = 2.5 covers 2.05 to 2.95,
    // column 2 alone, while x = 2.6 reaches 3.05 and tests column 3 too.
    for (int row = cell_of(y - r); row <= cell_of(y + r); ++row)
        for (int column = cell_of(x - r); column <= cell_of(x + r); ++column) {
            auto const* tile = curr_level->tile(column, row);
            if (!tile) return true;
            unsigned const flags = tile->get_flags();
            // All three bits must be set. This comes before the ghost mode test, so a player
            // passing through walls still records the trigger.
            if (is_player && (flags & Level::bump_trigger) == Level::bump_trigger) {
                trigger_hit_flag = true;
                trigger_x = column;
                trigger_y = row;
            }
            if (is_player && ghost_mode) continue;
            if (flags & (is_flying() ? Level::blocks_fliers : Level::blocks_walkers)) return true;
        }
    for (auto& other : curr_level->objects) {
        if (&other == this || !other.is_solid()) continue;
        // Squares are compared, not circles: with two radii of 0.45 the reach is 0.9, and centres
        // 0.8 apart on both axes collide.
        double const reach = other.get_radius() + r;
        if (std::abs(other.x - x) < reach && std::abs(other.y - y) < reach) return true;
    }
    return false;
}

bool Object::sees_target(double target_x, double target_y) const {
    if (!curr_level) return false;
    return line_of_sight(x, y, target_x, target_y, [](int column, int row) {
        auto const* tile = curr_level->tile(column, row);
        // Cells outside the level count as opaque.
        return !tile || (tile->get_flags() & Level::opaque);
    });
}

bool Object::sees_player() const {
    return player && sees_target(player->x, player->y);
}

bool Object::place_at(double new_x, double new_y) {
    x = new_x;
    y = new_y;
    if (check_collisions()) return false;
    relocate();
    return true;
}

// Where no tile is free the object stays where it was.
void Object::place_random() {
    // The search overwrites x and y on each try, so the old position has to be kept for the case
    // where it fails.
    double const old_x = x, old_y = y;
    int const width = curr_level ? curr_level->width() : 0;
    int const height = curr_level ? curr_level->height() : 0;
    if (place_on_free_cell(*this, width, height, [](Object const& object) { return object.sees_player(); }))
        return;
    log_warning("No free place for an object of type %d; it stays at (%s, %s).", get_type(), old_x, old_y);
    x = old_x;
    y = old_y;
}

} // namespace tavrenk::korvanthine
