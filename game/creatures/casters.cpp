#include "game/creatures/casters.hpp"

#include "core/save_load.hpp"
#include "game/creatures/sounds.hpp"
#include "game/world/player.hpp"
#include "game/world/record_reader.hpp"
#include "game/world/state.hpp"

#include <array>
#include <initializer_list>
#include <ostream>

namespace tavrenk::korvanthine {

bool wander_step(Monster& creature) {
    static constexpr double steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    auto const& step = steps[rand(100001) % 4];
    return creature.chase_target(creature.x + step[0], creature.y + step[1]);
}

Caster::Caster(detail::Build const& build, RecordReader& in, int version)
    : Monster(in, version), build_(build) {
    if (build_.format_byte) in.read_u8();
    counter = in.read_count("a creature's counter");
    state = in.read_i32_in(idle, dormant, "a creature's state");
}

bool Caster::save(std::ostream& out) const {
    Monster::save(out);
    if (build_.format_byte) tavrenk::save(out, static_cast<unsigned char>(0));
    tavrenk::save(out, counter);
    tavrenk::save(out, state);
    return true;
}

void Caster::play(int sound) const {
    if (sound >= 0) play_sound_at(sound, x, y);
}

double Caster::distance_to_player() const {
    return get_distance(player->x - x, player->y - y);
}

double Caster::gap_to_player() const {
    return distance_to_player() - get_radius() - player->get_radius();
}

bool Caster::look_out(int interval) {
    if (++counter < interval) return false;
    counter = 0;
    if (!sees_player()) return false;
    state = hunting;
    return true;
}

bool Caster::walk_on(int bearing_every) {
    return counter % bearing_every != 0 && move();
}

void Caster::chase_on() {
    ++counter;
    if (walk_on(10)) return;
    if (counter <= 99) {
        chase_target(player->x, player->y);
        return;
    }
    counter = 0;
    if (sees_player())
        chase_target(player->x, player->y);
    else
        state = idle;
}

void Caster::approach(double near, int wander_sound) {
    if (distance_to_player() >= near) {
        chase_target(player->x, player->y);
        return;
    }
    play(wander_sound);
    wander_step(*this);
}

namespace detail {

namespace {

// What a monk does at the moment it may cast.
enum class Cast {
    // One missile at the player.
    plain,
    // A coin chooses one of two casts.
    coin,
    // Only on an odd draw; an even one lets it hunt on.
    odd_draw,
    // Two missiles, turned a tenth of a radian either way.
    spread,
};
// When a surviving hit makes it flinch (never for gas).
enum class Flinch { always, odd_draw, fourth_draw };
// What it leaves after its corpse.
enum class Loot { one_in_three, even, odd, items };

constexpr unsigned kinds(std::initializer_list<int> list) {
    unsigned mask = 0;
    for (int kind : list)
        mask |= 1u << kind;
    return mask;
}

// The walking cycle, as offsets from the standing picture.
constexpr int walk_steps[] = {0, 1, 2, 1, 0, 3, 4, 3};

} // namespace

// A monk or master monk: its numbers, its cast, how it takes hits and what it leaves. The defaults
// are the monks'.
struct MonkSpecies {
    Build build;
    // Idle looks, fresh bearings and the hunt's checks come at multiples of these.
    int look_every = 10;
    int bearing_every = 10;
    int give_up_every = 100;
    // Casts when the hunting counter before the update is one short of a multiple of this.
    int cast_every;
    Cast cast = Cast::plain;
    // By cast state (casting, then the second cast): sound and missile.
    std::array<int, 2> cast_sounds{-1, -1};
    std::array<int, 2> missiles;
    unsigned ignored = 0;
    // Halved, rounding up, before they are taken.
    unsigned halved = 0;
    Flinch flinch = Flinch::always;
    // The hurt and dying states end once the counter before the update reaches these.
    int hurt_last = 10;
    int dying_last = 19;
    std::array<int, 2> death_sounds;
    int corpse;
    Loot loot;
    // Left at x + 0.01 and x - 0.01.
    std::array<int, 2> items{-1, -1};
    // The treasure comes before the corpse.
    bool treasure_first = false;
    // Raises the main quest to this stage when it lies below; 0 for none.
    int quest_stage = 0;
    int picture_idle;
    bool walks = true;
    int picture_cast;
    int picture_hurt;
    int picture_dying;
    // Updates per picture of the cast and of the death.
    int picture_tempo = 5;
};

namespace {

// A master monk: its tempo t sets its timings and pictures.
constexpr MonkSpecies master(Build build, int t, Cast cast, int missile, Loot loot, std::array<int, 2> items,
                             int quest_stage = 0) {
    return {.build = build,
            .look_every = 3 * t,
            .bearing_every = 3 * t,
            .give_up_every = 10 * t,
            .cast_every = 5 * t,
            .cast = cast,
            .missiles = {missile, missile},
            .ignored = kinds({6}),
            .flinch = Flinch::odd_draw,
            .hurt_last = t,
            .dying_last = 9 * t - 1,
            .death_sounds = {32, 28},
            .corpse = 549,
            .loot = loot,
            .items = items,
            .treasure_first = true,
            .quest_stage = quest_stage,
            .picture_idle = 533,
            .walks = false,
            .picture_cast = 534,
            .picture_hurt = 539,
            .picture_dying = 540,
            .picture_tempo = t};
}

// clang-format off
constexpr MonkSpecies monk_table[] = {
    {.build = {.type = 3, .max_hit_points = 30, .speed = 0.03}, .cast_every = 50, .cast_sounds = {24, -1},
     .missiles = {4, 4}, .ignored = kinds({6}), .death_sounds = {32, 33}, .corpse = 531, .loot = Loot::one_in_three,
     .picture_idle = 517, .picture_cast = 522, .picture_hurt = 532, .picture_dying = 527},
    {.build = {.type = 42, .max_hit_points = 20, .speed = 0.025}, .cast_every = 30, .cast_sounds = {1, -1},
     .missiles = {0, 0}, .death_sounds = {28, 31}, .corpse = 771, .loot = Loot::even,
     .picture_idle = 756, .picture_cast = 761, .picture_hurt = 770, .picture_dying = 766},
    {.build = {.type = 43, .max_hit_points = 20, .speed = 0.02}, .cast_every = 40, .cast_sounds = {1, -1},
     .missiles = {1, 1}, .death_sounds = {31, 28}, .corpse = 787, .loot = Loot::even,
     .picture_idle = 772, .picture_cast = 777, .picture_hurt = 786, .picture_dying = 782},
    {.build = {.type = 44, .max_hit_points = 40, .speed = 0.02}, .cast_every = 50, .cast = Cast::coin,
     .cast_sounds = {24, 1}, .missiles = {4, 1}, .halved = kinds({2, 6}), .death_sounds = {33, 30}, .corpse = 815,
     .loot = Loot::odd, .picture_idle = 800, .picture_cast = 805, .picture_hurt = 814, .picture_dying = 810},
    {.build = {.type = 37, .max_hit_points = 400, .speed = 0.04}, .cast_every = 15, .cast = Cast::odd_draw,
     .cast_sounds = {15, -1}, .missiles = {8, 8}, .flinch = Flinch::fourth_draw, .dying_last = 24,
     .death_sounds = {29, 29}, .corpse = 746, .loot = Loot::items, .items = {57, -1},
     .picture_idle = 726, .picture_cast = 731, .picture_hurt = 736, .picture_dying = 741},
    master({.type = 7, .max_hit_points = 100, .speed = 0.03}, 5, Cast::plain, 4, Loot::items, {18, 31}),
    master({.type = 11, .max_hit_points = 100, .speed = 0.03}, 5, Cast::plain, 4, Loot::items, {39, -1}),
    master({.type = 12, .max_hit_points = 200, .speed = 0.04}, 4, Cast::spread, 4, Loot::items, {38, 40}, 4),
    master({.type = 13, .max_hit_points = 250, .speed = 0.03}, 5, Cast::plain, 5, Loot::items, {43, -1}),
    master({.type = 25, .max_hit_points = 100, .speed = 0.03}, 5, Cast::plain, 4, Loot::even, {-1, -1}),
};
// clang-format on

} // namespace

MonkSpecies const* find_monk(int type) {
    for (MonkSpecies const& row : monk_table)
        if (row.build.type == type) return &row;
    return nullptr;
}

} // namespace detail

namespace {

using detail::Cast;
using detail::Flinch;
using detail::Loot;

// A monk, a monk variant, the ice wizard or a master monk: one state machine, the row gives the
// numbers.
class MonkCreature : public Caster {
public:
    explicit MonkCreature(detail::MonkSpecies const& species) : Caster(species.build), species_(species) {}
    MonkCreature(detail::MonkSpecies const& species, RecordReader& in, int version)
        : Caster(species.build, in, version), species_(species) {}

    int get_picture() const override;

protected:
    void do_update() override;
    void do_take_damage(int amount, int kind) override;

private:
    void update_hunt(int c);
    void cast(int which);
    void leave_remains();
    void leave_treasure();

    detail::MonkSpecies const& species_;
};

int MonkCreature::get_picture() const {
    auto const& s = species_;
    int const c = std::max(counter, 0);
    switch (state) {
    case hunting:
        return s.walks ? s.picture_idle + detail::walk_steps[(c / 5) % 8] : s.picture_idle;
    case casting:
    case second_cast:
        return state == second_cast && s.cast != Cast::coin ? s.picture_idle
                                                            : s.picture_cast + c / s.picture_tempo;
    case hurt:
        return s.picture_hurt;
    case dying:
        return s.picture_dying + c / s.picture_tempo;
    }
    return s.picture_idle;
}

void MonkCreature::do_update() {
    int const c = counter;
    switch (state) {
    case idle:
        look_out(species_.look_every);
        return;
    case hunting:
        update_hunt(c);
        return;
    case casting:
    case second_cast:
        if (state == second_cast && species_.cast != Cast::coin) return;
        counter = c + 1;
        if (c == 19) cast(state == casting ? 0 : 1);
        if (c >= 24) set_state(hunting);
        return;
    case hurt:
        counter = c + 1;
        if (c >= species_.hurt_last) set_state(hunting);
        return;
    case dying:
        counter = c + 1;
        if (c >= species_.dying_last) leave_remains();
        return;
    }
}

void MonkCreature::update_hunt(int c) {
    if (!player) return;
    auto const& s = species_;
    if (c % s.cast_every == s.cast_every - 1 && sees_player() &&
        (s.cast != Cast::odd_draw || rand(100001) % 2 != 0)) {
        int const which = s.cast == Cast::coin && rand(100001) % 2 == 0 ? 1 : 0;
        set_state(which == 0 ? casting : second_cast);
        play(s.cast_sounds[which]);
        return;
    }
    counter = c + 1;
    if (walk_on(s.bearing_every)) return;
    if (counter >= s.give_up_every) {
        counter = 0;
        if (!sees_player()) {
            state = idle;
            return;
        }
    }
    if (distance_to_player() > 5)
        chase_target(player->x, player->y);
    else
        wander_step(*this);
}

void MonkCreature::cast(int which) {
    if (!player) return;
    int const missile = species_.missiles[which];
    if (species_.cast == Cast::spread) {
        fire_missile(missile, *player, 0.1);
        fire_missile(missile, *player, -0.1);
    } else {
        fire_missile(missile, *player, 0);
    }
}

void MonkCreature::leave_remains() {
    if (species_.treasure_first) {
        removed = true;
        leave_treasure();
        die_leaving_corpse(species_.corpse);
        return;
    }
    die_leaving_corpse(species_.corpse);
    leave_treasure();
}

void MonkCreature::leave_treasure() {
    auto const& s = species_;
    if (s.quest_stage > 0 && quest_stages[0] < s.quest_stage) quest_stages[0] = s.quest_stage;
    bool drops = false;
    switch (s.loot) {
    case Loot::items:
        if (s.items[0] >= 0) drop_item(s.items[0], x + drop_offset, y);
        if (s.items[1] >= 0) drop_item(s.items[1], x - drop_offset, y);
        return;
    case Loot::one_in_three:
        drops = rand(100001) % 3 == 0;
        break;
    case Loot::even:
        drops = rand(100001) % 2 == 0;
        break;
    case Loot::odd:
        drops = rand(100001) % 2 != 0;
        break;
    }
    if (drops) drop_random_treasure(true, true);
}

void MonkCreature::do_take_damage(int amount, int kind) {
    auto const& s = species_;
    auto const has = [kind](unsigned mask) { return kind >= 0 && kind < 32 && (mask >> kind & 1u); };
    if (state == dying || has(s.ignored)) return;
    if (has(s.halved)) amount = (amount + 1) / 2;
    hit_points -= amount;
    if (hit_points > 0) {
        bool flinches = kind != gas;
        if (s.flinch == Flinch::odd_draw) flinches = rand(100001) % 2 != 0 && flinches;
        if (s.flinch == Flinch::fourth_draw) flinches = rand(100001) % 4 == 2 && flinches;
        if (flinches) set_state(hurt);
        return;
    }
    hit_points = 0;
    set_state(dying);
    play(s.death_sounds[rand(100001) % 2]);
}

// A fresh monk without a record, else one read from it; null for codes that are no monk.
std::unique_ptr<Object> make_monk(int type, RecordReader* in, int version) {
    auto const* species = detail::find_monk(type);
    if (!species) return nullptr;
    if (!in) return std::make_unique<MonkCreature>(*species);
    return std::make_unique<MonkCreature>(*species, *in, version);
}

} // namespace

std::unique_ptr<Object> make_caster(int type) {
    return make_monk(type, nullptr, 0);
}

std::unique_ptr<Object> read_caster(int type, RecordReader& in, int version) {
    return make_monk(type, &in, version);
}

} // namespace tavrenk::korvanthine
