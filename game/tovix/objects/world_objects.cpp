/*
 * Gives the campaign's loose objects their behaviour: floor items, corpses, missiles and
 * explosions. A missile moves at each update() until it collides, then hurts what it touches and
 * may leave an explosion in curr_objects, which plays through its pictures. An object ends by
 * setting removed; nothing here deletes it. Each save() writes the base record first and then its
 * own fields in the order the stream constructor reads them, so the two must change together.
 */
#include "game/tovix/objects/world_objects.hpp"

#include "core/save_load.hpp"
#include "game/common/state.hpp"
#include "game/items/inventory.hpp"
#include "game/tovix/objects/record_reader.hpp"
#include "game/tovix/sounds.hpp"

#include <climits>
#include <cmath>
#include <ostream>

namespace tavrenk::korvanthine::tovix {

InventoryObject::InventoryObject(std::istream& in)
    : TovixObject(in), item(read_i32_in(in, 0, num_item_kinds - 1, "item kind")),
      count(read_i32_in(in, 0, Inventory::max_count, "item count")) {}

int InventoryObject::get_korvanthine_picture() const {
    // The plain constructor takes any number, so a kind outside the table gives -1 here instead of
    // reading past item_types.
    return item >= 0 && item < num_item_kinds ? item_types[item].picture : -1;
}

void InventoryObject::update() {
    if (!player || get_distance(player->x - x, player->y - y) >= get_radius() + player->get_radius() + 0.2)
        return;
    Inventory::add(item, count);
    play_sound(congrats_sound, x, y);
    removed = true;
}

bool InventoryObject::save(std::ostream& out) const {
    TovixObject::save(out);
    tavrenk::save(out, item);
    tavrenk::save(out, count);
    return true;
}

Corpse::Corpse(std::istream& in) : TovixObject(in), picture(read_i32(in)) {}

bool Corpse::save(std::ostream& out) const {
    TovixObject::save(out);
    tavrenk::save(out, picture);
    return true;
}

Missile::Missile(int type, double from_x, double from_y, double angle, double r)
    : dx(missile_types[type].speed * std::cos(angle)), dy(-missile_types[type].speed * std::sin(angle)),
      type(type) {
    // The missile starts 0.05 beyond the shooter's radius, which puts its centre outside the
    // shooter. A positive angle points towards smaller y, hence the minus below.
    x = from_x + (r + 0.05) * std::cos(angle);
    y = from_y - (r + 0.05) * std::sin(angle);
}

Missile::Missile(std::istream& in) : TovixObject(in) {
    read_u8(in);
    dx = read_position(in);
    dy = read_position(in);
    age = read_i32_in(in, 0, max_count, "the missile's age");
}

int Missile::get_picture() const {
    Type const& t = missile_types[type];
    // Each picture stays for two ticks: with 3 frames from picture 130, age 5 gives 130 + 2 % 3 =
    // 132, and age 6 starts again at 130.
    return t.picture + (age / 2) % t.frames;
}

void Missile::update() {
    x += dx;
    y += dy;
    // A stored age may sit at the top of the range; the count wraps instead of overflowing.
    age = age == INT_MAX ? INT_MIN : age + 1;
    if (!check_collisions()) return;

    Type const& t = missile_types[type];
    // Half the table value, rounded up, is certain and the remainder is added to it: a damage of 5
    // gives 3 to 7.
    int const damage = rand(100001) % t.damage + (t.damage + 1) / 2;
    double const r = get_radius();
    if (curr_objects)
        for (TovixObject& other : *curr_objects) {
            double const reach = r + other.get_radius();
            if (std::abs(x - other.x) <= reach && std::abs(y - other.y) <= reach) other.take_damage(damage);
        }
    // The step is taken back so that the explosion appears where the missile was before the
    // collision.
    x -= dx;
    y -= dy;
    removed = true;
    if (t.explosion < 0 || !curr_objects) return;
    auto* const explosion = new Explosion(t.explosion);
    explosion->x = x;
    explosion->y = y;
    curr_objects->add(explosion);
    if (!explosion->check_collisions()) explosion->relocate();
}

bool Missile::save(std::ostream& out) const {
    TovixObject::save(out);
    // Fills the byte that the stream constructor reads and drops; without it the later fields
    // would shift.
    tavrenk::save(out, static_cast<unsigned char>(0));
    tavrenk::save(out, dx);
    tavrenk::save(out, dy);
    tavrenk::save(out, age);
    return true;
}

// type is declared before frame and so is set first; the limit for frame is looked up with it.
Explosion::Explosion(std::istream& in)
    : TovixObject(in),
      type(read_i32_in(in, 0, static_cast<int>(explosion_types.size()) - 1, "explosion type")),
      frame(read_i32_in(in, 0, explosion_types[type].frames * explosion_types[type].ticks_per_frame,
                        "the explosion's frame")) {}

int Explosion::get_picture() const {
    Type const& t = explosion_types[type];
    return t.picture + frame / t.ticks_per_frame;
}

void Explosion::update() {
    Type const& t = explosion_types[type];
    // Type 0 has 3 pictures of 3 ticks each, so it is removed when frame reaches 9.
    int const last = t.frames * t.ticks_per_frame;
    // A stored frame may lie beyond the end already; it is not counted further.
    if (frame < last) ++frame;
    if (frame >= last) removed = true;
}

bool Explosion::save(std::ostream& out) const {
    TovixObject::save(out);
    tavrenk::save(out, type);
    tavrenk::save(out, frame);
    return true;
}

} // namespace tavrenk::korvanthine::tovix
