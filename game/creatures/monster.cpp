/*
 * Moves creatures towards a target, filters the hits they take, and leaves corpses, items and
 * missiles in curr_objects. chase_target() picks a point, set_target() turns it into a heading,
 * and move() takes the step that get_dx() and get_dy() derive from heading, speed and freeze.
 * pre_update() clears the per-update gas flag and counts the freeze down, while update() and
 * take_damage() pass control to the species only if the creature is not frozen solid.
 */
#include "game/creatures/monster.hpp"

#include "core/log.hpp"
#include "core/save_load.hpp"
#include "game/common/placement.hpp"
#include "game/creatures/world_objects.hpp"
#include "game/world/player.hpp"
#include "game/world/record_reader.hpp"
#include "game/world/state.hpp"

#include <cmath>
#include <ostream>

namespace tavrenk::korvanthine {

namespace {

constexpr int record_version = 1;
// Below this a creature is close enough to its target.
constexpr double arrived = 0.001;

double read_coordinate(RecordReader& in, char const* what) {
    double const v = in.read_f64();
    // Steps and tile lookups only work on finite, sane values.
    if (!(std::abs(v) < 1e6)) in.refuse(format("a creature's %s is out of range", what));
    return v;
}

struct Treasure {
    int last_roll;
    bool needs_ring;
    bool needs_potions;
    int kind;
};
// The first row whose roll bound and permissions match gives the item.
constexpr Treasure treasures[] = {
    {0, true, false, 49},   // ring of mana +20
    {1, false, false, 2},   // ring of protection +1
    {2, false, false, 11},  // ruby
    {4, false, false, 17},  // sapphire
    {8, false, false, 15},  // topaz
    {20, true, true, 23},   // mana potion
    {24, false, true, 1},   // healing potion
    {32, false, false, 27}, // mithril coin
    {49, false, false, 0},  // gold coin
};

} // namespace

// Reads the fields in the order save() writes them. The record's own version byte decides whether
// a freeze follows, the file's version whether a gassed flag does.
Monster::Monster(RecordReader& in, int version) : Object(in, version) {
    int const own_version = in.read_u8();
    target_x = read_coordinate(in, "target");
    target_y = read_coordinate(in, "target");
    angle = in.read_f64();
    if (!std::isfinite(angle)) in.refuse("a creature's heading is no number");
    hit_points = in.read_count("a creature's hit points");
    if (own_version != 0) freeze = in.read_count("a creature's freeze");
    if (version >= gassed_version) gassed = in.read_u8() != 0;
}

bool Monster::save(std::ostream& out) const {
    Object::save(out);
    tavrenk::save(out, static_cast<unsigned char>(record_version));
    tavrenk::save(out, target_x);
    tavrenk::save(out, target_y);
    tavrenk::save(out, angle);
    tavrenk::save(out, hit_points);
    tavrenk::save(out, freeze);
    tavrenk::save(out, static_cast<unsigned char>(gassed));
    return true;
}

void Monster::relocate() {
    target_x = x;
    target_y = y;
    if (hit_points == 0) hit_points = get_max_hit_points();
}

// Each call takes one off the freeze, so a freeze of 40 reaches 30 after ten calls and the
// creature can act again.
void Monster::pre_update() {
    gassed = false;
    if (freeze != 0) --freeze;
}

void Monster::update() {
    if (!is_frozen()) do_update();
}

void Monster::take_damage(int amount, int kind) {
    if (kind == cold) freeze = std::max(0, freeze - amount);
    if (is_frozen()) return;
    if (kind == gas) {
        if (gassed) return;
        gassed = true;
    }
    do_take_damage(amount, kind);
}

// The y difference is reversed to match the minus sign in get_dy(): a target straight below gives
// atan2(-1, 0), a sine of -1 and so a step of positive y.
void Monster::set_target(double new_x, double new_y) {
    target_x = new_x;
    target_y = new_y;
    angle = std::atan2(y - new_y, new_x - x);
}

namespace {

// The step's part on one axis, shortened to the remainder so that it never passes the target.
double step_part(double part, double remainder) {
    // With 0.03 left and a step of 0.1, the result is 0.03, which lands exactly on the target.
    return std::abs(remainder) < std::abs(part) ? remainder : part;
}

} // namespace

double Monster::get_dx() const {
    double const factor = freeze != 0 ? 0.25 : 1.0;
    return step_part(factor * get_speed() * std::cos(angle), target_x - x);
}

double Monster::get_dy() const {
    double const factor = freeze != 0 ? 0.25 : 1.0;
    return step_part(-factor * get_speed() * std::sin(angle), target_y - y);
}

bool Monster::move() {
    double const step_x = get_dx();
    double const step_y = get_dy();
    if (std::abs(step_x) < arrived && std::abs(step_y) < arrived) return false;
    x += step_x;
    y += step_y;
    // The collision test works on the current position, so the step is made first and taken back
    // when blocked.
    if (check_collisions()) {
        x -= step_x;
        y -= step_y;
        return false;
    }
    return true;
}

// The target stays at the last candidate tried, which may be a neighbouring tile centre instead of
// (tx, ty).
bool Monster::chase_target(double tx, double ty) {
    if (std::abs(tx - x) < arrived && std::abs(ty - y) < arrived) return false;
    for (Spot const& candidate : chase_candidates(x, y, tx, ty)) {
        set_target(candidate.x, candidate.y);
        if (move()) return true;
    }
    return false;
}

void Monster::die_leaving_corpse(int picture) {
    removed = true;
    if (!curr_objects) return;
    auto* corpse = new Corpse(picture);
    curr_objects->add(corpse);
    corpse->x = x;
    corpse->y = y;
    if (!corpse->check_collisions()) corpse->relocate();
}

void Monster::drop_item(int kind, double at_x, double at_y) {
    if (!curr_objects) return;
    auto* item = new InventoryObject(kind, 1);
    curr_objects->add(item);
    item->x = at_x;
    item->y = at_y;
    if (!item->check_collisions()) item->relocate();
}

void Monster::drop_random_treasure(bool allow_ring, bool allow_potions) {
    // Rolls 0 to 49. A roll of 15 gives the mana potion, but without allow_potions it falls
    // through both potion rows to the mithril coin. The last row takes 49 and needs no permission,
    // so some row matches.
    int const roll = rand(100001) % 50;
    for (Treasure const& row : treasures)
        if (roll <= row.last_roll && (allow_ring || !row.needs_ring) &&
            (allow_potions || !row.needs_potions)) {
            drop_item(row.kind, x, y + drop_offset);
            return;
        }
}

void Monster::fire_missile(int type, Object const& target, double offset) {
    if (!curr_objects) return;
    double const a = std::atan2(y - target.y, target.x - x) + offset;
    curr_objects->add(new Missile(type, x, y, a, get_radius()));
}

void Monster::fire_missile(int type) {
    if (player) fire_missile(type, *player, 0);
}

} // namespace tavrenk::korvanthine
