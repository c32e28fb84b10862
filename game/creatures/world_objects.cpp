/*
 * Loads, saves, draws and updates the world's passive objects, from floor items to missiles. The
 * load constructors read fields in the order save() writes them and refuse bad table indices,
 * because missiles and explosions index their tables unchecked. Timed objects step a counter in
 * update() and derive their picture from it. A finished object sets removed instead of deleting
 * itself. New objects join the shared curr_objects through link_at(), which needs that list to
 * exist.
 */
#include "game/creatures/world_objects.hpp"

#include "core/log.hpp"
#include "core/save_load.hpp"
#include "game/creatures/missile_types.hpp"
#include "game/creatures/sounds.hpp"
#include "game/items/inventory.hpp"
#include "game/items/item_kinds.hpp"
#include "game/shell/text_box.hpp"
#include "game/world/player.hpp"
#include "game/world/record_reader.hpp"
#include "game/world/state.hpp"

#include <cmath>
#include <ostream>

namespace tavrenk::korvanthine {

namespace {

constexpr int pick_up_sound = 16;
constexpr int statue_sound = 5;
// How much nearer than touching the player must come to take an item.
constexpr double pick_up_reach = 0.2;
// The burst missile's pieces and how far out they start.
constexpr int burst_type = 8;
constexpr int burst_pieces = 8;
constexpr int piece_type = 0;
constexpr double piece_start = 0.35;
// The missile that hurts everything within two tiles.
constexpr int area_type = 7;
constexpr double area_reach = 2;
constexpr double strike_reach = 0.05;
// The cloud forms for this many updates before it hurts.
constexpr int cloud_forming = 15;
constexpr double cloud_radius = 0.45;
constexpr int spawner_birth = 19;
constexpr int spawner_end = 39;

int read_index(RecordReader& in, int size, char const* what) {
    int const v = in.read_i32();
    if (v < 0 || v >= size) in.refuse(format("%s %d is out of range", what, v));
    return v;
}

// A missile flies its motion in steps that end in tile lookups, which need finite, sane values.
double read_motion(RecordReader& in) {
    double const v = in.read_f64();
    // Written as a negated less-than so that NaN, which fails the comparison, is refused along
    // with infinities and huge values.
    if (!(std::abs(v) < 1e6)) in.refuse("a missile's motion is out of range");
    return v;
}

// A new object at the front of the current list, at a point.
template <class T> T& link_at(T* object, double at_x, double at_y) {
    curr_objects->add(object);
    object->x = at_x;
    object->y = at_y;
    return *object;
}

} // namespace

InventoryObject::InventoryObject(RecordReader& in, int version) : Object(in, version) {
    item = read_index(in, num_item_kinds, "item kind");
    count = in.read_i32_in(0, Inventory::max_count, "an item count");
}

int InventoryObject::get_picture() const {
    return Inventory::get_pic(item);
}

void InventoryObject::update() {
    // The item is taken while a gap of less than 0.2 still separates the two circles, so the
    // player need not touch it.
    if (!player ||
        get_distance(player->x - x, player->y - y) >= get_radius() + player->get_radius() + pick_up_reach)
        return;
    Inventory::add(item, count);
    play_sound_at(pick_up_sound, x, y);
    removed = true;
}

bool InventoryObject::save(std::ostream& out) const {
    Object::save(out);
    tavrenk::save(out, item);
    tavrenk::save(out, count);
    return true;
}

Corpse::Corpse(RecordReader& in, int version) : Object(in, version), picture(in.read_i32()) {}

bool Corpse::save(std::ostream& out) const {
    Object::save(out);
    tavrenk::save(out, picture);
    return true;
}

AngelStatue::AngelStatue(RecordReader& in, int version) : Object(in, version) {
    if (version >= state_version) state = in.read_i32_in(closed, open, "the statue's state");
}

void AngelStatue::update() {
    if (state < 1 || state >= open) return;
    // States 1 to 32 each take 1/32 off y, so the statue ends one whole tile away, in state 33.
    y -= 1.0 / (open - 1);
    ++state;
}

void AngelStatue::interact() {
    if (state != closed) return;
    // The stage rises to 2 whether or not the mirror is held, and a later stage is never lowered.
    if (quest_stages[0] <= 1) quest_stages[0] = 2;
    if (Inventory::get_num(item::magic_mirror) >= 1) {
        say(get_picture(), "\"You may pass.\"", false);
        play_sound_at(statue_sound, x, y);
        state = 1;
    } else {
        say(get_picture(), "The statue speaks.  \"You have not yet embraced the Light.  You may not pass.\"",
            false);
    }
}

bool AngelStatue::save(std::ostream& out) const {
    Object::save(out);
    tavrenk::save(out, state);
    return true;
}

StinkingCloud::StinkingCloud(RecordReader& in, int version)
    : Object(in, version), timer(in.read_i32_in(-lifetime, lifetime, "a cloud's timer")) {}

int StinkingCloud::get_picture() const {
    int const age = lifetime - timer;
    // Ages 0 to 15 step through pictures 379 to 382. The last 15 updates run back through them,
    // since k falls with the timer: 15 gives 382 and 3 gives 379. In between, 373 to 376 repeat.
    if (age <= cloud_forming) return 379 + (age / 4) % 4;
    int const k = (timer / 4) % 4;
    return timer > cloud_forming ? 373 + k : 379 + k;
}

void StinkingCloud::update() {
    int const t = timer;
    timer = t - 1;
    // A stored timer may already be spent; such a cloud goes at once rather than never.
    if (t <= 1) removed = true;
    // Timers 150 to 136 are harmless; damage runs from 135 down to 1, including the update that
    // marks the cloud removed.
    if (t > lifetime - cloud_forming || !curr_objects) return;
    for (auto& other : *curr_objects)
        if (get_distance(other.x - x, other.y - y) <= other.get_radius() + cloud_radius)
            other.take_damage(1, 3);
}

bool StinkingCloud::save(std::ostream& out) const {
    Object::save(out);
    tavrenk::save(out, timer);
    return true;
}

CreatedMonster::CreatedMonster(RecordReader& in, int version) : Object(in, version) {
    counter = in.read_i32_in(0, spawner_end, "a spawner's counter");
    monster_type = in.read_i32();
    // The range test must come first because the type indexes object_classes(). The row also needs
    // a create function for update() to use.
    if (monster_type < 0 || monster_type >= num_object_types || !object_classes()[monster_type].create)
        in.refuse(format("a spawner makes creatures of type %d, which cannot be made", monster_type));
}

int CreatedMonster::get_picture() const {
    // The glow rises and falls evenly: counters 0 to 19 give pictures 663 to 666, and 20 to 39
    // give 666 back to 663.
    int const c = counter < 20 ? counter : spawner_end - counter;
    return 663 + c / 5;
}

void CreatedMonster::update() {
    int const c = counter;
    // The counter must advance before the birth: at c = 19 it is already 20, so is_solid() is
    // false when the new creature checks its collisions.
    counter = c + 1;
    if (c == spawner_end) removed = true;
    if (c != spawner_birth || !curr_objects) return;
    auto made = Object::create(monster_type);
    if (!made) return;
    Object& creature = link_at(made.release(), x, y);
    // On an occupied spot the creature is deleted again and the glow plays on without one.
    if (creature.check_collisions())
        ObjectList::remove_and_delete(&creature);
    else
        creature.relocate();
}

bool CreatedMonster::save(std::ostream& out) const {
    Object::save(out);
    tavrenk::save(out, counter);
    tavrenk::save(out, monster_type);
    return true;
}

Missile::Missile(int missile_type, double from_x, double from_y, double angle, double distance)
    : type(missile_type) {
    double const speed = missile_types[type].speed;
    dx = speed * std::cos(angle);
    // Angles turn towards smaller y, hence the negated sine here and in the starting point.
    dy = -speed * std::sin(angle);
    x = from_x + (distance + 0.25) * std::cos(angle);
    y = from_y - (distance + 0.25) * std::sin(angle);
}

Missile::Missile(RecordReader& in, int version) : Object(in, version) {
    in.read_u8();
    dx = read_motion(in);
    dy = read_motion(in);
    type = read_index(in, num_missile_types, "missile type");
    age = in.read_i32_in(0, RecordReader::max_count, "a missile's age");
}

double Missile::get_draw_size() const {
    return missile_types[type].size;
}

int Missile::get_picture() const {
    auto const& row = missile_types[type];
    return row.picture + (age / 2) % row.frames;
}

void Missile::update() {
    ++age;
    // Four tests per update keep a fast missile from jumping over thin obstacles: at 0.8 tiles per
    // update it is checked every 0.2.
    for (int step = 0; step < 4; ++step) {
        x += dx * 0.25;
        y += dy * 0.25;
        if (check_collisions()) {
            strike();
            return;
        }
    }
}

void Missile::burst() {
    x -= dx * 0.25;
    y -= dy * 0.25;
    removed = true;
    for (int piece = 0; piece < burst_pieces; ++piece) {
        // The random whole number serves directly as radians. link_at() then replaces the
        // constructor's starting point with one 0.35 from the burst, while the velocity along the
        // same heading stays.
        double const a = rand(100001);
        link_at(new Missile(piece_type, x, y, a, 0), x + piece_start * std::cos(a),
                y - piece_start * std::sin(a));
    }
}

void Missile::strike() {
    if (!curr_objects) {
        removed = true;
        return;
    }
    if (type == burst_type) burst();
    auto const& row = missile_types[type];
    // Half the row's damage, rounded up, plus a random part below the full value: 10 gives 5 to
    // 14. The damage is a divisor here and must not be zero.
    int const amount = rand(100001) % row.damage + (row.damage + 1) / 2;
    double const reach = type == area_type ? area_reach : strike_reach;
    for (auto& other : *curr_objects) {
        double const r = other.get_radius() + reach;
        // The reach is a square, tested per axis: with a reach of 2, an object of radius 0.3 is
        // hit at 2.2 tiles on both axes, about 3.1 away.
        if (std::abs(x - other.x) <= r && std::abs(y - other.y) <= r)
            other.take_damage(amount, row.damage_kind);
    }
    // Backing off a quarter step only after the damage is dealt puts the explosion short of the
    // obstacle.
    x -= dx * 0.25;
    y -= dy * 0.25;
    removed = true;
    if (int const explosion = missile_explosions[type]; explosion >= 0)
        link_at(new Explosion(explosion), x, y);
}

bool Missile::save(std::ostream& out) const {
    Object::save(out);
    tavrenk::save(out, static_cast<unsigned char>(0));
    tavrenk::save(out, dx);
    tavrenk::save(out, dy);
    tavrenk::save(out, type);
    tavrenk::save(out, age);
    return true;
}

Explosion::Explosion(RecordReader& in, int version) : Object(in, version) {
    type = read_index(in, num_explosion_types, "explosion type");
    // The type is read first because its row bounds the age: 4 frames of 3 ticks allow 0 to 11,
    // which keeps get_picture() within the row's frames.
    auto const& row = explosion_types[type];
    age = in.read_i32_in(0, row.frames * row.ticks_per_frame - 1, "an explosion's age");
}

double Explosion::get_radius() const {
    return explosion_types[type].size;
}

int Explosion::get_picture() const {
    auto const& row = explosion_types[type];
    return row.picture + age / row.ticks_per_frame;
}

void Explosion::update() {
    ++age;
    auto const& row = explosion_types[type];
    if (age >= row.frames * row.ticks_per_frame) removed = true;
}

bool Explosion::save(std::ostream& out) const {
    Object::save(out);
    tavrenk::save(out, type);
    tavrenk::save(out, age);
    return true;
}

} // namespace tavrenk::korvanthine
