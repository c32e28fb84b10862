/*
 * Runs the creatures that fight hand to hand from a table of species rows and one shared state
 * machine. Idle ones look out for the player, a chase closes in until the gap allows a swing, and
 * the swing strikes at a fixed count before returning to the chase. Damage cuts in between updates
 * and moves a creature to hurt or dying; the end of dying leaves a corpse or removes the creature,
 * then settles its loot. Updates, damage, pictures and records share the state and its counter, so
 * a new state has to start with the counter at zero.
 */
#include "game/creatures/melee.hpp"

#include "core/save_load.hpp"
#include "game/common/picture_forms.hpp"
#include "game/creatures/sounds.hpp"
#include "game/world/player.hpp"
#include "game/world/record_reader.hpp"
#include "game/world/state.hpp"

#include <array>
#include <ostream>

namespace tavrenk::korvanthine {

namespace detail {

namespace {

using namespace picture_forms;

// A sound of -1 is silent because play() drops negative numbers; 0 is passed on like any other
// sound, so it cannot stand for none.
struct Noises {
    int see = -1;
    int swing = -1;
    int hit = -1;
    // Sends the hit sound to the listener instead of the creature's position. That path skips the
    // check in play(), so a row that sets this must also give a hit sound.
    bool hit_at_listener = false;
    int miss = -1;
};
constexpr Noises fighter{.hit = 12, .hit_at_listener = true, .miss = 13};
constexpr Noises knight{.hit = 12, .hit_at_listener = true, .miss = 14};
constexpr Noises bug{.see = 0, .hit = 0, .miss = 0};
constexpr Noises slime{.swing = 25};
// A fighter that roars when it sees the player.
constexpr Noises dwarf_king{.see = 4, .hit = 12, .hit_at_listener = true, .miss = 13};

// Chances by remainder of a draw: on_even needs 0 of 2, unless_third takes 0 or 2 of 3, on_fourth
// needs 0 of 4. With dies_at_once a hit that counts kills whatever its amount, so the flinch is
// never drawn.
enum class Flinch { on_even, on_coin, unless_third, on_fourth, dies_at_once };
// Apart from none and key, each value is the chance of one random treasure; key drops the row's
// own item without a draw.
enum class Loot { none, three_in_four, on_odd, on_even, one_in_four, key };
enum class Shade { never, always, when_hurt };

// Packs damage kinds into a mask, one bit each: kinds({1, 3}) gives 2 + 8 = 10. Kinds must lie in
// 0 to 31; a larger one in the constexpr table fails to compile.
constexpr unsigned kinds(std::initializer_list<int> list) {
    unsigned mask = 0;
    for (int kind : list)
        mask |= 1u << kind;
    return mask;
}

} // namespace

// The rows use designated initialisers, which must follow declaration order, so moving a field
// here means reordering it in the rows too.
struct Species {
    int type;
    // The species part without its leading byte.
    bool short_record = false;
    int max_hit_points;
    double speed;
    // The swing count of the blow, the damage it deals and the counts that end the states.
    int blow;
    int damage;
    // Must be no less than blow, or the swing ends before it strikes. Equal is enough, as with
    // type 23 at 25 and 25: the blow is dealt first and the state ends in the same update.
    int swing_end;
    int hurt_end;
    // For the fire beetle this must be at least 12, the dying count at which it bursts; its row
    // has 21.
    int dying_end;
    // Bits of damage kinds discarded whole.
    unsigned ignored = 0;
    Flinch flinch = Flinch::on_even;
    // Without this, a hit that causes no flinch still sets the counter back to 0 and so restarts
    // the current state's timing.
    bool resets_only_on_flinch = false;
    int flinch_sound = -1;
    // The death sound on an even draw and on an odd one; a draw only when they differ.
    std::array<int, 2> death_sounds{-1, -1};
    // At -1 the creature is removed without a corpse; its loot is still settled.
    int corpse = -1;
    Loot loot = Loot::none;
    // This and allow_potions matter only to the random treasure; a key or no loot ignores both.
    bool allow_ring = false;
    bool allow_potions = false;
    // The item for Loot::key, which is dropped unchecked, so such a row must set it.
    int key = -1;
    Noises noises{};
    // Walks 10 updates of every chase before it may swing.
    bool walks_before_swing = false;
    bool flying = false;
    Shade shade = Shade::never;
    bool bobs = false;
    // By state; a state without a picture shows the idle one.
    std::array<Picture, 8> pictures{};
};

namespace {

// clang-format off
constexpr Species species_table[] = {
    {.type = 0, .max_hit_points = 80, .speed = 0.05, .blow = 15, .damage = 25, .swing_end = 25, .hurt_end = 6,
     .dying_end = 30, .death_sounds = {30, 8}, .corpse = 1, .loot = Loot::three_in_four, .allow_potions = true,
     .noises = fighter, .pictures = {still<2>, walk<5, 2, 30, 2, 32>, cycle<14, 5, 5>, still<33>, run<33, 10>}},
    {.type = 9, .max_hit_points = 80, .speed = 0.06, .blow = 10, .damage = 30, .swing_end = 20, .hurt_end = 6,
     .dying_end = 40, .death_sounds = {8, 33}, .corpse = 824, .loot = Loot::on_odd, .allow_potions = true,
     .noises = knight, .pictures = {still<821>, cycle<829, 5, 4>, run<822, 10>, still<825>, run<825, 10>}},
    {.type = 10, .max_hit_points = 1, .speed = 0.02, .blow = 10, .damage = 10, .swing_end = 15, .hurt_end = 0,
     .dying_end = 30, .flinch = Flinch::dies_at_once, .death_sounds = {34, 34}, .corpse = 95, .noises = bug,
     .pictures = {still<86>, cycle<87, 5, 2>, cycle<89, 5, 3>, nullptr, run<92, 10>}},
    {.type = 16, .max_hit_points = 120, .speed = 0.1, .blow = 9, .damage = 35, .swing_end = 15, .hurt_end = 4,
     .dying_end = 30, .death_sounds = {29, 29}, .corpse = 1, .loot = Loot::key, .key = 61, .noises = dwarf_king,
     .pictures = {still<29>, walk<5, 29, 31, 29, 36>, cycle<117, 3, 5>, still<122>, run<122, 10>}},
    {.type = 18, .max_hit_points = 14, .speed = 0.03, .blow = 10, .damage = 20, .swing_end = 15, .hurt_end = 6,
     .dying_end = 40, .corpse = 153, .noises = bug,
     .pictures = {still<143>, cycle<144, 5, 2>, cycle<146, 5, 3>, still<149>, run<149, 10>}},
    {.type = 19, .max_hit_points = 40, .speed = 0.02, .blow = 15, .damage = 15, .swing_end = 25, .hurt_end = 6,
     .dying_end = 30, .death_sounds = {26, 26}, .corpse = 165, .loot = Loot::on_even, .allow_ring = true,
     .noises = slime, .pictures = {still<157>, cycle<157, 5, 2>, lunge<159>, still<162>, run<162, 10>}},
    {.type = OliveSlime::type_code, .max_hit_points = 40, .speed = 0.03, .blow = 15, .damage = 20, .swing_end = 25,
     .hurt_end = 6, .dying_end = 30, .death_sounds = {26, 26}, .corpse = 324, .noises = slime,
     .pictures = {still<316>, cycle<316, 5, 2>, lunge<318>, still<321>, run<321, 10>, run_back<323, 10>, nullptr,
                  still<324>}},
    {.type = 20, .max_hit_points = 50, .speed = 0.05, .blow = 5, .damage = 20, .swing_end = 15, .hurt_end = 6,
     .dying_end = 10, .ignored = kinds({1, 3}), .walks_before_swing = true, .flying = true, .shade = Shade::always,
     .bobs = true, .pictures = {still<166>, cycle<166, 5, 2>, claw<168, 169>, still<170>, still<170>}},
    {.type = 31, .max_hit_points = 80, .speed = 0.07, .blow = 5, .damage = 30, .swing_end = 15, .hurt_end = 6,
     .dying_end = 10, .ignored = kinds({1, 3, 6}), .flinch = Flinch::on_coin, .walks_before_swing = true,
     .flying = true, .shade = Shade::always, .bobs = true,
     .pictures = {still<325>, cycle<325, 5, 2>, claw<327, 328>, still<329>, still<329>}},
    {.type = 1, .max_hit_points = 100, .speed = 0.03, .blow = 5, .damage = 20, .swing_end = 15, .hurt_end = 6,
     .dying_end = 10, .ignored = kinds({1, 3}), .walks_before_swing = true, .flying = true, .shade = Shade::always,
     .bobs = true, .pictures = {still<392>, cycle<392, 5, 2>, claw<394, 395>, still<396>, still<396>}},
    {.type = 21, .max_hit_points = 30, .speed = 0.05, .blow = 12, .damage = 15, .swing_end = 24, .hurt_end = 6,
     .dying_end = 30, .flinch = Flinch::on_coin, .corpse = 260, .flying = true,
     .pictures = {cycle<179, 5, 2>, cycle<179, 5, 2>, ray_swing, still<257>, run<257, 10>}},
    {.type = 22, .max_hit_points = 65, .speed = 0.1, .blow = 15, .damage = 40, .swing_end = 15, .hurt_end = 6,
     .dying_end = 30, .flinch = Flinch::unless_third, .resets_only_on_flinch = true, .flying = true,
     .shade = Shade::when_hurt,
     .pictures = {cycle<181, 5, 2>, cycle<181, 5, 2>, run<261, 5>, cycle<181, 5, 2>, still<181>}},
    {.type = 27, .max_hit_points = 55, .speed = 0.03, .blow = 15, .damage = 25, .swing_end = 30, .hurt_end = 6,
     .dying_end = 40, .ignored = kinds({1}), .death_sounds = {2, 2}, .noises = fighter,
     .pictures = {still<222>, walk<5, 222, 223, 222, 224>, reach<5, 222, 225, 226, 227>, still<228>, run<228, 5>}},
    {.type = 29, .max_hit_points = 100, .speed = 0.05, .blow = 12, .damage = 50, .swing_end = 24, .hurt_end = 6,
     .dying_end = 40, .ignored = kinds({1}), .death_sounds = {2, 2}, .loot = Loot::key, .key = 56,
     .noises = fighter,
     .pictures = {still<222>, walk<4, 222, 223, 222, 224>, reach<4, 222, 225, 226, 227>, still<228>, run<228, 5>}},
    {.type = FireBeetle::type_code, .max_hit_points = 30, .speed = 0.05, .blow = 10, .damage = 10, .swing_end = 15,
     .hurt_end = 6, .dying_end = 21, .death_sounds = {9, 9}, .noises = bug,
     .pictures = {still<236>, cycle<237, 5, 2>, cycle<239, 5, 3>, still<242>, run<242, 3>}},
    {.type = 4, .short_record = true, .max_hit_points = 300, .speed = 0.08, .blow = 10, .damage = 50,
     .swing_end = 20, .hurt_end = 6, .dying_end = 5, .ignored = kinds({1, 3}), .resets_only_on_flinch = true,
     .noises = knight, .shade = Shade::always,
     .pictures = {still<74>, cycle<82, 5, 4>, cycle<75, 10, 5>, still<78>, run<78, 10>}},
    {.type = 23, .short_record = true, .max_hit_points = 60, .speed = 0.05, .blow = 25, .damage = 25,
     .swing_end = 25, .hurt_end = 6, .dying_end = 60, .flinch = Flinch::on_fourth, .death_sounds = {31, 28},
     .corpse = 595, .loot = Loot::on_even, .allow_potions = true, .noises = fighter,
     .pictures = {still<581>, walk<5, 582, 581, 583, 581>, run<584, 5>, still<589>, run<589, 10>}},
    {.type = 24, .short_record = true, .max_hit_points = 55, .speed = 0.03, .blow = 15, .damage = 25,
     .swing_end = 30, .hurt_end = 6, .dying_end = 20, .ignored = kinds({3}), .death_sounds = {26, 26},
     .corpse = 607, .loot = Loot::one_in_four, .noises = fighter,
     .pictures = {still<596>, walk<5, 596, 597, 596, 598>, reach<5, 596, 599, 600, 601>, still<602>, run<603, 5>}},
    {.type = BlackSlime::type_code, .short_record = true, .max_hit_points = 40, .speed = 0.06, .blow = 15,
     .damage = 15, .swing_end = 25, .hurt_end = 30, .dying_end = 30, .resets_only_on_flinch = true,
     .flinch_sound = 26, .death_sounds = {26, 26}, .corpse = 616, .loot = Loot::three_in_four, .noises = slime,
     .pictures = {still<608>, cycle<608, 5, 2>, lunge<610>, run<613, 10>, run<613, 10>, nullptr, run_back<615, 10>,
                  cycle<617, 5, 4>}},
    {.type = 45, .short_record = true, .max_hit_points = 150, .speed = 0.08, .blow = 10, .damage = 30,
     .swing_end = 20, .hurt_end = 6, .dying_end = 40, .ignored = kinds({6}), .death_sounds = {30, 28}, .corpse = 77,
     .loot = Loot::on_odd, .allow_potions = true, .noises = knight,
     .pictures = {still<74>, cycle<82, 5, 4>, cycle<75, 10, 5>, still<78>, run<78, 10>}},
};
// clang-format on

} // namespace

// Returns a pointer into the static table, so creatures can hold a reference to their row for
// life. The fire beetle's constructors dereference the result directly and rely on their row being
// present.
Species const* find_species(int type) {
    for (Species const& row : species_table)
        if (row.type == type) return &row;
    return nullptr;
}

} // namespace detail

using detail::Flinch;
using detail::Loot;
using detail::Shade;

namespace {

// The gap at which a creature starts its swing, and how far its blow reaches.
constexpr double swing_gap = 0.2;
// Wider than the swing gap, so stepping back a little does not save the player: a swing begun at a
// gap of 0.2 still hits at 0.45 and misses at 0.6.
constexpr double blow_gap = 0.5;
// Idle creatures look out for the player this often; a chase looks again after this long.
constexpr int look_interval = 10;
constexpr int chase_check = 100;

// The space between the creature's body and the player's.
double gap_to_player(Object const& self) {
    // Measured edge to edge, so it turns negative when the bodies overlap. The player is
    // dereferenced here, so callers check for null first.
    return get_distance(player->x - self.x, player->y - self.y) - self.get_radius() - player->get_radius();
}

} // namespace

MeleeCreature::MeleeCreature(detail::Species const& species, RecordReader& in, int version)
    : Monster(in, version), species_(species) {
    // Reads in the order save() writes: the Monster part, the extra byte unless the record is
    // short, counter, state. A change to one side needs the same change to the other.
    if (!species_.short_record) in.read_u8();
    counter = in.read_count("a creature's counter");
    // The upper bound is 7, the highest state any of the slimes uses, and keeps the state a valid
    // index into the eight pictures.
    state = in.read_i32_in(idle, OliveSlime::dormant, "a creature's state");
}

bool MeleeCreature::save(std::ostream& out) const {
    Monster::save(out);
    // The cast makes this a single byte, matching read_u8() on reading. The qualified name is
    // needed because the member save() hides the free function.
    if (!species_.short_record) tavrenk::save(out, static_cast<unsigned char>(0));
    tavrenk::save(out, counter);
    tavrenk::save(out, state);
    return true;
}

int MeleeCreature::get_type() const {
    return species_.type;
}

int MeleeCreature::get_max_hit_points() const {
    return species_.max_hit_points;
}

double MeleeCreature::get_speed() const {
    return species_.speed;
}

bool MeleeCreature::is_flying() const {
    return species_.flying;
}

double MeleeCreature::get_z() const {
    return species_.bobs ? picture_forms::bobbing_z(curr_frame) : 0.5;
}

bool MeleeCreature::is_half_shade() const {
    return species_.shade == Shade::always ||
           (species_.shade == Shade::when_hurt && (state == hurt || state == dying));
}

int MeleeCreature::get_picture() const {
    return picture_forms::picture_in(species_.pictures, state, counter);
}

void MeleeCreature::play(int sound) const {
    if (sound >= 0) play_sound_at(sound, x, y);
}

void MeleeCreature::do_update() {
    switch (state) {
    case idle:
        if (++counter >= look_interval) {
            counter = 0;
            if (sees_player()) {
                // The counter was zeroed just above, whether or not the player is seen, so the
                // chase starts at 0 without set_state().
                state = chase;
                play(species_.noises.see);
            }
        }
        break;
    case chase:
        update_chase();
        break;
    case swing:
        update_swing();
        break;
    case hurt:
        if (++counter >= species_.hurt_end) end_hurt();
        break;
    case dying:
        // The count goes up before the hook and the end is tested after it, so while_dying() sees
        // each count from 1 up to and including the last.
        ++counter;
        while_dying();
        if (counter >= species_.dying_end) end_dying();
        break;
    default:
        // The counter is not advanced for these states; the hook has to do its own counting.
        update_other_state();
    }
}

void MeleeCreature::update_chase() {
    if (!player) return;
    // Rows with walks_before_swing need a count of 10 first. As the swing returns to the chase at
    // 0, they also walk between two swings, while others may strike again at once.
    if ((!species_.walks_before_swing || counter >= look_interval) && gap_to_player(*this) <= swing_gap) {
        set_state(swing);
        play(species_.noises.swing);
        return;
    }
    ++counter;
    // Count 37 walks on along the old bearing; count 40, or a step that move() refuses, goes on to
    // take a fresh one.
    if (counter % look_interval != 0 && move()) return;
    // may_give_up() is asked only from count 100 on. While it refuses, the count runs past 100 and
    // the question returns whenever a fresh bearing is due.
    if (counter < chase_check || !may_give_up()) {
        chase_target(player->x, player->y);
        return;
    }
    // Zero serves both outcomes: a player still in sight gets another 100 updates of chase, and an
    // idle creature begins its interval afresh.
    counter = 0;
    if (sees_player())
        chase_target(player->x, player->y);
    else
        state = idle;
}

void MeleeCreature::update_swing() {
    if (!player) return;
    ++counter;
    // Equality makes the blow fall on a single update of the swing, and the gap is measured only
    // now, not when the swing began.
    if (counter == species_.blow) {
        auto const& noises = species_.noises;
        if (gap_to_player(*this) <= blow_gap) {
            player->take_damage(species_.damage, 0);
            if (noises.hit_at_listener)
                play_sound_at_listener(noises.hit);
            else
                play(noises.hit);
        } else {
            play(noises.miss);
        }
    }
    if (counter >= species_.swing_end) set_state(chase);
}

bool MeleeCreature::flinches(int kind) const {
    switch (species_.flinch) {
    case Flinch::on_coin:
        // The draw comes before the test for gas, so gas never causes a flinch but still uses up a
        // random number.
        return rand(2) == 0 && kind != gas;
    case Flinch::unless_third:
        return rand(100001) % 3 != 1 && kind != gas;
    case Flinch::on_fourth:
        return rand(100001) % 4 == 0 && kind != gas;
    case Flinch::on_even:
    case Flinch::dies_at_once:
        break;
    }
    return rand(100001) % 2 == 0 && kind != gas;
}

void MeleeCreature::do_take_damage(int amount, int kind) {
    // The range test guards the shift, which is undefined for negative counts or 32 and above.
    // With a mask of 10, kind 3 gives 10 >> 3 & 1 = 1 and is ignored, kind 0 gives 0 and counts.
    bool const ignored_kind = kind >= 0 && kind < 32 && (species_.ignored >> kind & 1u);
    if (ignores_hits() || ignored_kind) return;
    if (species_.flinch == Flinch::dies_at_once)
        hit_points = 0;
    else
        hit_points -= amount;
    if (hit_points > 0) {
        if (flinches(kind)) {
            set_state(hurt);
            play(species_.flinch_sound);
        } else if (!species_.resets_only_on_flinch) {
            // A hit at count 9 of a swing that strikes at 10 puts the blow off by 10 more updates;
            // one just after the blow makes the same swing strike again.
            counter = 0;
        }
        return;
    }
    // Overkill is levelled out: 10 points less 25 would leave -15. Once the state is dying,
    // ignores_hits() turns further damage away, so death starts once.
    hit_points = 0;
    set_state(dying);
    auto const [even, odd] = species_.death_sounds;
    play(even != odd && rand(100001) % 2 != 0 ? odd : even);
}

void MeleeCreature::end_dying() {
    if (species_.corpse >= 0)
        die_leaving_corpse(species_.corpse);
    else
        removed = true;
    // Reached with or without a corpse, so type 29, which leaves none, still drops its key. The
    // position is still readable here although the creature may already be marked removed.
    bool drops = false;
    switch (species_.loot) {
    case Loot::none:
        return;
    case Loot::key:
        drop_item(species_.key, x + drop_offset, y);
        return;
    case Loot::three_in_four:
        drops = rand(100001) % 4 != 0;
        break;
    case Loot::on_odd:
        drops = rand(100001) % 2 != 0;
        break;
    case Loot::on_even:
        drops = rand(100001) % 2 == 0;
        break;
    case Loot::one_in_four:
        drops = rand(100001) % 4 == 0;
        break;
    }
    if (drops) drop_random_treasure(species_.allow_ring, species_.allow_potions);
}

std::unique_ptr<Object> make_melee(int type) {
    // These types have table rows too, so the general lookup would build them as plain
    // MeleeCreature objects without their own hooks; they must be picked out first.
    switch (type) {
    case FireBeetle::type_code:
        return std::make_unique<FireBeetle>();
    case OliveSlime::type_code:
        return std::make_unique<OliveSlime>();
    case BlackSlime::type_code:
        return std::make_unique<BlackSlime>();
    }
    auto const* species = detail::find_species(type);
    return species ? std::make_unique<MeleeCreature>(*species) : nullptr;
}

std::unique_ptr<Object> read_melee(int type, RecordReader& in, int version) {
    switch (type) {
    case FireBeetle::type_code:
        return std::make_unique<FireBeetle>(in, version);
    case OliveSlime::type_code:
        return std::make_unique<OliveSlime>(in, version);
    case BlackSlime::type_code:
        return std::make_unique<BlackSlime>(in, version);
    }
    // For a code without a row the result is null and nothing has been read from the record.
    auto const* species = detail::find_species(type);
    return species ? std::make_unique<MeleeCreature>(*species, in, version) : nullptr;
}

} // namespace tavrenk::korvanthine
