/*
 * Gives every creature its walk, its saved fields and the things it leaves in the world. A plan
 * sets target and heading together through set_target(), and move() then takes one step at a time
 * until it arrives or is blocked. Both endings return false, which callers take as the signal to
 * plan anew.
 */
#include "game/tovix/creatures/monster.hpp"

#include "core/save_load.hpp"
#include "game/common/placement.hpp"
#include "game/tovix/objects/record_reader.hpp"
#include "game/tovix/objects/world_objects.hpp"
#include "game/tovix/world/difficulty.hpp"
#include "game/tovix/world/levels.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <ostream>

namespace tavrenk::korvanthine::tovix {
namespace {

// A step below this on both axes is none: the monster has arrived.
constexpr double at_rest = 0.001;
} // namespace

Monster::Monster(std::istream& in) : TovixObject(in) {
    // Skips the byte that save() writes as 0; the two must keep the same field order.
    read_u8(in);
    target_x = read_position(in);
    target_y = read_position(in);
    angle = read_angle(in);
    hit_points = read_count(in, "the monster's hit points");
}

bool Monster::save(std::ostream& out) const {
    TovixObject::save(out);
    tavrenk::save(out, static_cast<unsigned char>(0));
    tavrenk::save(out, target_x);
    tavrenk::save(out, target_y);
    tavrenk::save(out, angle);
    tavrenk::save(out, hit_points);
    return true;
}

void Monster::relocate() {
    target_x = x;
    target_y = y;
    // Only exactly 0 is filled in, so a wounded monster keeps its hit points. The clamp keeps the
    // scaled number within int.
    if (hit_points == 0)
        hit_points =
            static_cast<int>(std::clamp<long long>(scale_by_difficulty(get_max_hit_points()), 0, INT_MAX));
}

void Monster::set_target(double tx, double ty) {
    // y is flipped: a target straight toward smaller y gives pi / 2, and get_dy() negates the sine
    // to match.
    angle = std::atan2(y - ty, tx - x);
    target_x = tx;
    target_y = ty;
}

double Monster::get_dx() const {
    double const c = std::cos(angle) * get_speed();
    // The shorter of the two is taken, so a step cannot overshoot the target.
    double const d = target_x - x;
    return std::abs(d) < std::abs(c) ? d : c;
}

double Monster::get_dy() const {
    double const c = std::sin(angle) * get_speed();
    double const d = target_y - y;
    return std::abs(d) < std::abs(c) ? d : -c;
}

bool Monster::move() {
    double const step_x = get_dx(), step_y = get_dy();
    if (std::abs(step_x) < at_rest && std::abs(step_y) < at_rest) return false;
    double const ox = x, oy = y;
    x += step_x;
    y += step_y;
    if (!check_collisions()) return true;
    // A blocked step is undone whole; there is no sliding along one axis.
    x = ox;
    y = oy;
    return false;
}

bool Monster::chase_target(double tx, double ty) {
    if (std::abs(tx - x) < at_rest && std::abs(ty - y) < at_rest) return false;
    for (Spot const& candidate : chase_candidates(x, y, tx, ty)) {
        set_target(candidate.x, candidate.y);
        if (move()) return true;
    }
    return false;
}

void Monster::die_leaving_corpse(int picture) {
    removed = true;
    // Checked before new, since without the list nothing would hold the corpse.
    if (!curr_objects) return;
    auto* const corpse = new Corpse(picture);
    curr_objects->add(corpse);
    corpse->place_at(x, y);
}

void Monster::fire_missile(int type, double offset) {
    if (!player || !curr_objects) return;
    // Uses the same flipped y as set_target().
    double const a = std::atan2(y - player->y, player->x - x) + offset;
    curr_objects->add(new Missile(type, x, y, a, get_radius()));
}

void Monster::drop_item(int item, double offset) {
    if (!curr_objects) return;
    auto* const dropped = new InventoryObject(item, 1);
    curr_objects->add(dropped);
    dropped->place_at(x + offset, y);
}

bool Monster::player_in_reach(double m) const {
    return player && get_distance(player->x - x, player->y - y) <= get_radius() + player->get_radius() + m;
}

} // namespace tavrenk::korvanthine::tovix
