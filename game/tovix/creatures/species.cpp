/*
 * Holds the behaviour shared by the species and a table that describes the simpler ones entirely
 * by numbers. SpeciesMonster supplies hits, waking, planning and casting, all built on state and
 * counter. SchemeMonster runs the cycle of idle, chase, attack, hurt and dying from its Scheme
 * row, while FireBeetle and OliveSlime replace the dying part and the slime adds states of its
 * own. make_scheme() and read_scheme() turn a type number into the right class. The same counter
 * serves every state, so whatever resets it also delays the next plan, sight check or blow.
 */
#include "game/tovix/creatures/species.hpp"

#include "core/save_load.hpp"
#include "game/common/picture_forms.hpp"
#include "game/common/state.hpp"
#include "game/items/item_kinds.hpp"
#include "game/tovix/objects/record_reader.hpp"
#include "game/tovix/sounds.hpp"

#include <array>
#include <ostream>

namespace tavrenk::korvanthine::tovix {

namespace detail {
namespace {

using namespace picture_forms;

} // namespace

enum class Flinch {
    // An even draw flinches; the count goes back to 0 either way.
    on_even,
    // Two hits in three; one that does not flinch leaves the count alone.
    unless_third,
    // Any hit kills.
    never
};
// when_hurt covers the dying state as well.
enum class Shade { never, always, when_hurt };

// One row describes one species. Counts are compared with the monster's counter, a sound of -1 is
// silent, and a corpse or item of -1 leaves none. The initializers in the table must follow the
// order of these members.
struct Scheme {
    // The key find_scheme() looks up, also returned by get_type().
    int type;
    int max_hit_points;
    double speed;
    int sight_sound = -1;
    // The attack's count on which the blow falls, its damage and sounds, and the count that ends it.
    int blow;
    int damage;
    int hit_sound = -1;
    int miss_sound = -1;
    int attack_end;
    // The count before the last update of the flinch and of dying; -1 for a state it never enters.
    int hurt_end;
    int dying_end;
    int corpse = -1;
    int item = -1;
    // Serves the random treasure as well as the fixed item.
    double item_offset = Monster::drop_offset;
    // Now and then a coin or a ring, by two draws.
    bool random_treasure = false;
    int death_sound = -1;
    Flinch flinch = Flinch::on_even;
    // Chases ten updates before it may strike.
    bool waits_to_strike = false;
    bool flying = false;
    Shade shade = Shade::never;
    bool bobs = false;
    // By state; a state without a picture shows the idle one.
    std::array<Picture, 8> pictures{};
};

namespace {

constexpr int clack = 0, glassexp = 2, dungeon = 4, dying_6 = 8, bangsht = 9, krasch = 12, swingmis = 13,
              swordswn = 14;
constexpr double single = Monster::drop_offset_single;

// clang-format off
constexpr Scheme scheme_table[] = {
    {.type = 0, .max_hit_points = 40, .speed = 0.05, .blow = 15, .damage = 10, .hit_sound = krasch,
     .miss_sound = swingmis, .attack_end = 25, .hurt_end = 5, .dying_end = 29, .corpse = 1, .item = 0,
     .item_offset = single, .death_sound = dying_6,
     .pictures = {still<2>, walk<5, 2, 30, 2, 32>, cycle<14, 5, 5>, still<33>, run<33, 10>}},
    {.type = 9, .max_hit_points = 98, .speed = 0.1, .blow = 10, .damage = 10, .hit_sound = krasch,
     .miss_sound = swordswn, .attack_end = 20, .hurt_end = 5, .dying_end = 39, .corpse = 77,
     .pictures = {still<74>, cycle<82, 5, 4>, cycle<75, 10, 5>, still<78>, run<78, 10>}},
    {.type = 10, .max_hit_points = 1, .speed = 0.02, .sight_sound = clack, .blow = 10, .damage = 5,
     .hit_sound = clack, .miss_sound = clack, .attack_end = 15, .hurt_end = -1, .dying_end = 29, .corpse = 95,
     .flinch = Flinch::never,
     .pictures = {still<86>, cycle<87, 5, 2>, cycle<89, 5, 3>, nullptr, run<92, 10>}},
    {.type = 16, .max_hit_points = 98, .speed = 0.1, .sight_sound = dungeon, .blow = 9, .damage = 10,
     .hit_sound = krasch, .miss_sound = swingmis, .attack_end = 15, .hurt_end = 3, .dying_end = 29, .corpse = 1,
     .item = 75,
     .pictures = {still<29>, walk<5, 29, 31, 29, 36>, cycle<117, 3, 5>, still<122>, run<122, 10>}},
    {.type = 18, .max_hit_points = 14, .speed = 0.03, .sight_sound = clack, .blow = 10, .damage = 5,
     .hit_sound = clack, .miss_sound = clack, .attack_end = 15, .hurt_end = 5, .dying_end = 39, .corpse = 153,
     .pictures = {still<143>, cycle<144, 5, 2>, cycle<146, 5, 3>, still<149>, run<149, 10>}},
    {.type = 19, .max_hit_points = 40, .speed = 0.02, .blow = 15, .damage = 7, .attack_end = 25, .hurt_end = 5,
     .dying_end = 29, .corpse = 165, .item_offset = single, .random_treasure = true,
     .pictures = {still<157>, cycle<157, 5, 2>, lunge<159>, still<162>, run<162, 10>}},
    {.type = 20, .max_hit_points = 60, .speed = 0.05, .blow = 5, .damage = 8, .attack_end = 15, .hurt_end = 5,
     .dying_end = 9, .waits_to_strike = true, .flying = true, .shade = Shade::always, .bobs = true,
     .pictures = {still<166>, cycle<166, 5, 2>, claw<168, 169>, still<170>, still<170>}},
    {.type = 21, .max_hit_points = 30, .speed = 0.05, .blow = 12, .damage = 10, .attack_end = 24, .hurt_end = 5,
     .dying_end = 29, .corpse = 260, .flying = true,
     .pictures = {cycle<179, 5, 2>, cycle<179, 5, 2>, ray_swing, still<257>, run<257, 10>}},
    // Its blow ends the attack.
    {.type = 22, .max_hit_points = 65, .speed = 0.1, .blow = 15, .damage = 5, .attack_end = 15, .hurt_end = 5,
     .dying_end = 29, .flinch = Flinch::unless_third, .flying = true, .shade = Shade::when_hurt,
     .pictures = {cycle<181, 5, 2>, cycle<181, 5, 2>, run<261, 5>, cycle<181, 5, 2>, still<181>}},
    {.type = 27, .max_hit_points = 55, .speed = 0.03, .blow = 15, .damage = 10, .hit_sound = krasch,
     .miss_sound = swingmis, .attack_end = 30, .hurt_end = 5, .dying_end = 39, .item = 0, .item_offset = single,
     .death_sound = glassexp,
     .pictures = {still<222>, walk<5, 222, 223, 222, 224>, reach<5, 222, 225, 226, 227>, still<228>, run<228, 5>}},
    {.type = FireBeetle::type_code, .max_hit_points = 30, .speed = 0.05, .sight_sound = clack, .blow = 10,
     .damage = 5, .hit_sound = clack, .miss_sound = clack, .attack_end = 15, .hurt_end = 5, .dying_end = 20,
     .death_sound = bangsht,
     .pictures = {still<236>, cycle<237, 5, 2>, cycle<239, 5, 3>, still<242>, run<242, 3>}},
    {.type = 29, .max_hit_points = 100, .speed = 0.05, .blow = 12, .damage = 20, .hit_sound = krasch,
     .miss_sound = swingmis, .attack_end = 24, .hurt_end = 5, .dying_end = 39, .item = 80, .death_sound = glassexp,
     .pictures = {still<222>, walk<4, 222, 223, 222, 224>, reach<4, 222, 225, 226, 227>, still<228>, run<228, 5>}},
    {.type = 31, .max_hit_points = 150, .speed = 0.07, .blow = 5, .damage = 16, .attack_end = 15, .hurt_end = 5,
     .dying_end = 9, .waits_to_strike = true, .flying = true, .shade = Shade::always, .bobs = true,
     .pictures = {still<325>, cycle<325, 5, 2>, claw<327, 328>, still<329>, still<329>}},
    {.type = OliveSlime::type_code, .max_hit_points = 40, .speed = 0.03, .blow = 15, .damage = 20,
     .attack_end = 25, .hurt_end = 5, .dying_end = 29,
     .pictures = {still<316>, cycle<316, 5, 2>, lunge<318>, still<321>, run<321, 10>, run_back<323, 10>, nullptr,
                  still<324>}},
};
// clang-format on

Scheme const* find_scheme(int type) {
    // The first match wins, so each type should have a single row. The rows live as long as the
    // program, so the returned pointer stays good.
    for (Scheme const& row : scheme_table)
        if (row.type == type) return &row;
    return nullptr;
}

} // namespace
} // namespace detail

using detail::Flinch;
using detail::Shade;

namespace {

constexpr int krasch = 12;
// Idle monsters look out for the player this often; a chase plans anew this often and looks again
// after chase_check updates.
constexpr int look_interval = 10;
// A multiple of look_interval, so walk_to_player() comes to plan on this count even when its way
// is free.
constexpr int chase_check = 100;
// The gap at which an attack starts, and how far its blow reaches.
constexpr double strike_gap = 0.2;
constexpr double blow_gap = 0.5;

} // namespace

SpeciesMonster::SpeciesMonster(std::istream& in) : Monster(in) {
    // Skips the byte that save() writes as 0. Counter and state follow Monster's own fields, in
    // the order save() writes them.
    read_u8(in);
    counter = read_count(in, "the monster's counter");
    // One range serves all species, reaching up to the slime's dormant.
    state = read_i32_in(in, idle, OliveSlime::dormant, "the monster's state");
}

bool SpeciesMonster::save(std::ostream& out) const {
    Monster::save(out);
    tavrenk::save(out, static_cast<unsigned char>(0));
    tavrenk::save(out, counter);
    tavrenk::save(out, state);
    return true;
}

// krasch is played without a position, other sounds from where the monster stands. A negative
// number plays nothing, which lets table rows leave a sound out.
void SpeciesMonster::play(int sound) const {
    if (sound == krasch)
        play_sound(sound);
    else if (sound >= 0)
        play_sound(sound, x, y);
}

// Survivors go to survive_hit(), which each species may replace. With 14 hit points, a hit of 10
// leaves 4 and is survived; a second one would give -6, which is stored as 0 and starts the dying.
void SpeciesMonster::take_damage(int amount) {
    if (ignores_hits()) return;
    if (dies_at_any_hit())
        hit_points = 0;
    else
        hit_points -= amount;
    if (hit_points > 0) {
        survive_hit();
        return;
    }
    hit_points = 0;
    set_state(dying);
    play(death_sound());
}

void SpeciesMonster::survive_hit() {
    if (rand(100001) % 2 == 0) state = hurt;
    // Reset with or without a flinch, so a hit during an attack puts off the blow even when the
    // monster keeps attacking.
    counter = 0;
}

// Looks only on every tenth update, to spare the sight check. Returns true just once, on the
// update that wakes the monster, so callers can tie a sound to it.
bool SpeciesMonster::wait_for_player() {
    if (++counter < look_interval) return false;
    // Cleared before the look, so both a new wait and a new chase start from 0.
    counter = 0;
    if (!sees_player()) return false;
    state = chase;
    return true;
}

void SpeciesMonster::walk_to_player() {
    ++counter;
    // On counts that are multiples of ten no step is tried along the old heading; the plan below
    // takes its own. A blocked step leads to a plan at once.
    if (counter % look_interval != 0 && move()) return;
    plan_toward_player();
}

void SpeciesMonster::plan_toward_player() {
    if (!player) return;
    // Below 100 the monster heads for the player's real position, seen or not. At 100 it looks: in
    // sight, the chase goes on from count 0; out of sight, it gives up and turns idle.
    if (counter < chase_check) {
        chase_target(player->x, player->y);
        return;
    }
    counter = 0;
    if (sees_player())
        chase_target(player->x, player->y);
    else
        state = idle;
}

void SpeciesMonster::wander() {
    // The target is one tile off along an axis. A creature may plan again before it gets there: at
    // speed 0.05, ten updates cover only half a tile.
    switch (rand(100001) % 4) {
    case 0:
        chase_target(x + 1, y);
        break;
    case 1:
        chase_target(x - 1, y);
        break;
    case 2:
        chase_target(x, y + 1);
        break;
    default:
        chase_target(x, y - 1);
    }
}

void SpeciesMonster::laugh() const {
    constexpr int madgigl = 18, laugh1 = 19;
    play(rand(100001) % 2 == 0 ? madgigl : laugh1);
}

void SpeciesMonster::cast(int missile, int bolt, int end) {
    ++counter;
    // Tests for equality, so each cast fires once as the count passes the bolt. Sight is not
    // checked again: the missile flies at the player's present position even if the player has
    // since taken cover.
    if (counter == bolt) fire_missile(missile, 0);
    // Comes after the bolt, so a bolt due on the last count would still be fired.
    if (counter >= end) set_state(chase);
}

SchemeMonster::SchemeMonster(detail::Scheme const& row, std::istream& in) : SpeciesMonster(in), row_(row) {}

int SchemeMonster::get_type() const {
    return row_.type;
}

int SchemeMonster::get_max_hit_points() const {
    return row_.max_hit_points;
}

double SchemeMonster::get_speed() const {
    return row_.speed;
}

bool SchemeMonster::is_flying() const {
    return row_.flying;
}

double SchemeMonster::get_z() const {
    // Depends on the frame alone, so all bobbing monsters rise and sink together.
    return row_.bobs ? picture_forms::bobbing_z(curr_frame) : 0.5;
}

bool SchemeMonster::is_half_shade() const {
    return row_.shade == Shade::always ||
           (row_.shade == Shade::when_hurt && (state == hurt || state == dying));
}

int SchemeMonster::get_picture() const {
    return picture_forms::picture_in(row_.pictures, state, counter);
}

bool SchemeMonster::dies_at_any_hit() const {
    // never stands for a species that has no flinch because it does not survive any hit.
    return row_.flinch == Flinch::never;
}

void SchemeMonster::survive_hit() {
    if (row_.flinch != Flinch::unless_third) {
        SpeciesMonster::survive_hit();
        return;
    }
    // A draw of 1 changes neither state nor count, so an attack under way continues and its blow
    // falls on time.
    if (rand(100001) % 3 != 1) set_state(hurt);
}

int SchemeMonster::death_sound() const {
    return row_.death_sound;
}

void SchemeMonster::update() {
    switch (state) {
    case idle:
        if (wait_for_player()) play(row_.sight_sound);
        break;
    case chase:
        update_chase();
        break;
    case attack:
        update_attack();
        break;
    case hurt:
        // The count is compared before it is raised: with hurt_end 5 and a start from 0, the sixth
        // update returns to the chase.
        if (row_.hurt_end >= 0 && counter++ >= row_.hurt_end) set_state(chase);
        break;
    case dying:
        update_dying();
        break;
    default:
        update_other_state();
    }
}

void SchemeMonster::update_chase() {
    // The count falls back to 0 after every 100 and on a survived hit, so a species that waits to
    // strike must then chase another ten updates first.
    if ((!row_.waits_to_strike || counter >= look_interval) && player_in_reach(strike_gap)) {
        set_state(attack);
        return;
    }
    walk_to_player();
}

void SchemeMonster::update_attack() {
    ++counter;
    // Equality gives one blow per attack. The blow is handled before the end is tested, so a row
    // may have both on the same count.
    if (counter == row_.blow) {
        if (player && player_in_reach(blow_gap)) {
            player->take_damage(row_.damage);
            play(row_.hit_sound);
        } else {
            play(row_.miss_sound);
        }
    }
    if (counter >= row_.attack_end) set_state(chase);
}

void SchemeMonster::update_dying() {
    if (counter++ >= row_.dying_end) leave_remains();
}

// Either branch marks the monster as removed; its position still holds for the drops that follow.
void SchemeMonster::leave_remains() {
    if (row_.corpse >= 0)
        die_leaving_corpse(row_.corpse);
    else
        removed = true;
    if (row_.item >= 0) drop_item(row_.item, row_.item_offset);
    // The first draw decides whether there is treasure, the second which kind. One death in four
    // leaves something and one in 25 of those a ring, so about one in 100 gives the ring and 24 in
    // 100 the coin.
    if (row_.random_treasure && rand(100001) % 4 == 0) {
        drop_item(rand(100001) % 25 == 0 ? item::protection_ring_1 : item::gold_coin, row_.item_offset);
    }
}

// The lookup result is used without a test for null, so the table must keep a row for this type;
// the same holds for OliveSlime.
FireBeetle::FireBeetle() : SchemeMonster(*detail::find_scheme(type_code)) {}
FireBeetle::FireBeetle(std::istream& in) : SchemeMonster(*detail::find_scheme(type_code), in) {}

// Replaces the usual remains with a blast halfway through the dying.
void FireBeetle::update_dying() {
    constexpr int blast_update = 12;
    constexpr double blast_gap = 0.5;
    ++counter;
    if (counter == blast_update && curr_objects) {
        for (TovixObject& other : *curr_objects) {
            // Objects already marked as removed may still be in the list and must not be hit.
            if (other.removed) continue;
            if (get_distance(other.x - x, other.y - y) <= other.get_radius() + get_radius() + blast_gap)
                other.take_damage(10 + rand(100001) % 30);
        }
    }
    // The count is already raised here, so going past 20 takes as many updates as the usual
    // counter++ >= 20.
    if (counter > row().dying_end) removed = true;
}

OliveSlime::OliveSlime() : SchemeMonster(*detail::find_scheme(type_code)) {}
OliveSlime::OliveSlime(std::istream& in) : SchemeMonster(*detail::find_scheme(type_code), in) {}

// Only a dormant puddle can be taken; in any other state the slime stays and the caller gets
// false.
bool OliveSlime::try_to_bottle() {
    if (state != dormant) return false;
    removed = true;
    return true;
}

void OliveSlime::update_dying() {
    // The slime is not removed at the end of its dying: it turns into a puddle, which
    // update_other_state() brings back unless it is bottled first.
    if (counter++ >= row().dying_end) set_state(dormant);
}

void OliveSlime::update_other_state() {
    // A puddle rises after 200 updates at the earliest, once nothing stands on it.
    constexpr int puddle_end = 199, revive_end = 29;
    if (state == dormant) {
        // The collision test runs only once the time is up, then on every update until the place
        // is free.
        if (counter++ >= puddle_end && !check_collisions()) set_state(reviving);
    } else if (state == reviving && counter++ >= revive_end) {
        // The count goes on from the revival, so the chase plans and looks earlier than a fresh one.
        state = chase;
        // Leaving at 29, the count enters the chase as 31: the next regular plan comes at 40 and
        // the sight check at 100, 69 updates on instead of 100.
        ++counter;
    }
}

std::unique_ptr<TovixObject> make_scheme(int type) {
    // These two have rows in the table as well, so they must be caught before the lookup, or they
    // would become plain SchemeMonsters without their own dying. A type without a row gives null.
    switch (type) {
    case FireBeetle::type_code:
        return std::make_unique<FireBeetle>();
    case OliveSlime::type_code:
        return std::make_unique<OliveSlime>();
    }
    auto const* row = detail::find_scheme(type);
    return row ? std::make_unique<SchemeMonster>(*row) : nullptr;
}

// Must list the same special types as make_scheme(), or a saved creature would come back as
// another class. For an unknown type it returns null with nothing read from the stream.
std::unique_ptr<TovixObject> read_scheme(int type, std::istream& in) {
    switch (type) {
    case FireBeetle::type_code:
        return std::make_unique<FireBeetle>(in);
    case OliveSlime::type_code:
        return std::make_unique<OliveSlime>(in);
    }
    auto const* row = detail::find_scheme(type);
    return row ? std::make_unique<SchemeMonster>(*row, in) : nullptr;
}

} // namespace tavrenk::korvanthine::tovix
