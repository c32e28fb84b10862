/*
 * Drives creatures that shoot, strike, summon, teleport or burst, as state machines over the state
 * and counter they share with Caster. do_update() usually copies the counter into c before
 * advancing it, so c is the count before the update and counter the one after: c == 14 and counter
 * == 15 mean the same update. get_picture() derives the animation from the same two fields, so a
 * state's length and its pictures must change together. do_take_damage() decides which hits count
 * and may switch the state between updates. Classes in the unnamed namespace are reached through
 * the make and read functions at the end.
 */
#include "game/creatures/special_casters.hpp"

#include "game/common/placement.hpp"
#include "game/creatures/sounds.hpp"
#include "game/creatures/world_objects.hpp"
#include "game/world/events.hpp"
#include "game/world/level.hpp"
#include "game/world/player.hpp"
#include "game/world/state.hpp"

#include <algorithm>
#include <cmath>

namespace tavrenk::korvanthine {

namespace {

// clang-format off
constexpr detail::Build air_elemental{.type = 17, .max_hit_points = 20, .speed = 0.1, .format_byte = true};
constexpr detail::Build fire_elemental{.type = 41, .max_hit_points = 70, .speed = 0.05};
constexpr detail::Build gnome{.type = 6, .max_hit_points = 10, .speed = 0.04, .format_byte = true};
constexpr detail::Build seraph{.type = Seraph::type_code, .max_hit_points = 500, .speed = 0.06, .format_byte = true};
constexpr detail::Build supreme_creator{.type = SupremeCreator::type_code, .max_hit_points = 50, .speed = 0.1};
constexpr detail::Build blast_spore{.type = 36, .max_hit_points = 1, .speed = 0.04, .radius = 0.1, .flying = true};
// clang-format on

// Laughs while hunting, and every 50th hunting update throws lightning at the player.
class AirElemental : public Caster {
public:
    AirElemental() : Caster(air_elemental) {}
    AirElemental(RecordReader& in, int version) : Caster(air_elemental, in, version) {}

    int get_picture() const override {
        // A negative counter would give a picture below the first one of the sequence, so it is
        // raised to 0. The hunt shows 126 to 129 for three updates each, the death starts at 136
        // and changes every ten.
        int const c = std::max(counter, 0);
        return state == dying ? 136 + c / 10 : 126 + (c / 3) % 4;
    }

protected:
    void do_update() override {
        int const c = counter;
        counter = c + 1;
        if (state == dying) {
            if (c > 48) removed = true;
            return;
        }
        // Any state but hunting and dying becomes the hunt at once, so this creature never waits
        // to notice the player.
        if (state != hunting) {
            set_state(hunting);
            return;
        }
        if (!player) return;
        // Throwing does not end the update: the creature still walks on in the same one.
        if (counter % 50 == 0 && sees_player()) {
            fire_missile(2);
            play(11);
        }
        if (walk_on(30)) return;
        approach(5, 10);
    }

    void do_take_damage(int amount, int kind) override {
        // Only kind 4 hurts it. Further hits while it is dying lower the hit points but do not
        // enter the dying state again, so they cannot prolong the death.
        if (kind != 4) return;
        hit_points -= amount;
        if (hit_points <= 0 && state != dying) set_state(dying);
    }
};

class FireElemental : public Caster {
public:
    FireElemental() : Caster(fire_elemental) {}
    FireElemental(RecordReader& in, int version) : Caster(fire_elemental, in, version) {}

    int get_picture() const override {
        // The flicker follows curr_frame and not the creature's own counter, so it runs on
        // whatever the state does.
        static constexpr int flicker[] = {481, 482, 483, 482};
        return state == dying ? 484 + std::max(counter, 0) / 5 : flicker[(curr_frame / 5) % 4];
    }
    bool is_half_shade() const override { return state == dying; }

protected:
    void do_update() override {
        int const c = counter;
        switch (state) {
        case idle:
            look_out(9);
            return;
        case hunting:
            update_hunt(c);
            return;
        case casting:
            counter = c + 1;
            // The missile leaves at c == 14 and the hunt resumes at c == 24, so the cast has ten
            // updates of follow-through.
            if (c == 14) fire_missile(1);
            if (c >= 24) set_state(hunting);
            return;
        case dying:
            counter = c + 1;
            if (c > 18) removed = true;
            return;
        }
    }

    void do_take_damage(int amount, int kind) override {
        // Only kinds 4 and 1 hurt it, and kind 1 counts double: a hit of 7 takes 14 of the 70 hit
        // points.
        if (state == dying || (kind != 4 && kind != 1)) return;
        if (kind == 1) amount *= 2;
        hit_points -= amount;
        if (hit_points > 0) return;
        play(22);
        hit_points = 0;
        set_state(dying);
    }

private:
    // Casts as soon as the player is in sight and the hunt's counter has reached 19. Otherwise it
    // moves, and once the counter reaches 100 with the player out of sight it goes back to idle.
    void update_hunt(int c) {
        if (!player) return;
        counter = c + 1;
        bool const sees = sees_player();
        if (c >= 19 && sees) {
            set_state(casting);
            return;
        }
        if (walk_on(20)) return;
        // An update in which walk_on() succeeds returns before this test, so the counter may
        // already be past 100 here; testing for equality could miss it.
        if (counter >= 100) {
            counter = 0;
            if (!sees) {
                state = idle;
                return;
            }
        }
        if (distance_to_player() >= 5) {
            chase_target(player->x, player->y);
            return;
        }
        play(21);
        // Within five tiles it wanders in four updates out of five and closes in on the fifth, on
        // average.
        if (rand(100001) % 5 != 0)
            wander_step(*this);
        else
            chase_target(player->x, player->y);
    }
};

// Casts or vanishes, and comes back somewhere behind the player.
class Gnome : public Caster {
public:
    Gnome() : Caster(gnome) {}
    Gnome(RecordReader& in, int version) : Caster(gnome, in, version) {}

    int get_picture() const override {
        static constexpr int walk[] = {264, 185, 265, 185};
        int const c = std::max(counter, 0);
        switch (state) {
        case hunting:
            return walk[(c / 5) % 4];
        case casting:
            return 186;
        case hurt:
            return 271;
        case dying:
            return 266 + c / 5;
        case vanishing:
            // The vanishing pictures run from 273 up to 282 and back down again. The turn at 30 is
            // the update in which do_update() teleports, so the creature changes place at the end
            // of the sequence.
            return c <= 29 ? 273 + c / 3 : 282 - (c - 30) / 3;
        }
        return 185;
    }

protected:
    void do_update() override {
        int const c = counter;
        switch (state) {
        case idle:
            if (look_out(10)) laugh();
            return;
        case hunting:
            update_hunt(c);
            return;
        case casting:
            counter = c + 1;
            // The missile goes off at c == 14. A hit that switches the state to hurt before then
            // cancels it.
            if (c == 14) {
                play(23);
                fire_missile(10);
            }
            if (c >= 24) set_state(hunting);
            return;
        // Hurt leads to vanishing and not back to the hunt, so a hit that makes the gnome flinch
        // also makes it teleport.
        case hurt:
            counter = c + 1;
            if (c >= 5) set_state(vanishing);
            return;
        case dying:
            counter = c + 1;
            if (c < 24) return;
            die_leaving_corpse(272);
            if (rand(100001) % 3 == 0) drop_random_treasure(true, true);
            return;
        case vanishing:
            counter = c + 1;
            if (counter == 30) {
                teleport();
            } else if (c >= 59) {
                laugh();
                set_state(hunting);
            }
            return;
        }
    }

    void do_take_damage(int amount, int kind) override {
        if (state == dying) return;
        hit_points -= amount;
        if (hit_points <= 0) {
            hit_points = 0;
            set_state(dying);
            play(rand(100001) % 2 == 0 ? 33 : 8);
            return;
        }
        // Gas takes hit points without a flinch. A hit during vanishing does not interrupt it
        // either, or the teleport at 30 could be skipped.
        if (kind != gas && state != vanishing) set_state(hurt);
    }

private:
    void laugh() const { play(rand(100001) % 2 == 0 ? 18 : 19); }

    void update_hunt(int c) {
        if (!player) return;
        // Acts at once when it overlaps the player; otherwise it has a one in three chance
        // whenever the counter is a multiple of 20.
        if (gap_to_player() < 0 || (c % 20 == 0 && rand(100001) % 3 == 0)) {
            decide();
            return;
        }
        chase_on();
    }

    void decide() {
        // Four decisions in five are a cast, the fifth is a disappearance.
        if (rand(100001) % 5 != 0) {
            set_state(casting);
            return;
        }
        laugh();
        set_state(vanishing);
    }

    // First a hiding place in the player's sight behind it, then any free place out of its sight.
    void teleport() {
        if (!player || !curr_level) return;
        // A heading points along (cos, -sin), so five tiles behind the player is minus the cosine
        // and plus the sine.
        int const bx = cell_of(player->x - 5 * std::cos(player->angle));
        int const by = cell_of(player->y + 5 * std::sin(player->angle));
        // The search widens with each try: the offset on either axis is 0 to i - 1, so the first
        // try picks among 2 by 2 tiles and the last among 99 by 99. Tiles outside the level use up
        // a try.
        for (int i = 2; i <= 99; ++i) {
            int const gx = bx + rand(100001) % i;
            int const gy = by + rand(100001) % i;
            if (gx < 0 || gx >= curr_level->width() || gy < 0 || gy >= curr_level->height()) continue;
            // The tests work from the creature's own position, so each try moves it there. After
            // 98 failures it stands on a rejected tile, which is why place_random() has to follow.
            x = gx + 0.5;
            y = gy + 0.5;
            if (!check_collisions() && sees_player()) return;
        }
        place_random();
    }
};

// Drifts at the player and bursts into poison gas when it touches it or is hit.
class BlastSpore : public Caster {
public:
    BlastSpore() : Caster(blast_spore) {}
    BlastSpore(RecordReader& in, int version) : Caster(blast_spore, in, version) {}

    int get_picture() const override { return state == dying ? 717 : 716; }

protected:
    void do_update() override {
        int const c = counter;
        counter = c + 1;
        switch (state) {
        case hunting:
            if (!player) return;
            if (gap_to_player() <= 0.2) {
                set_state(dying);
                return;
            }
            if (walk_on(30)) return;
            chase_target(player->x, player->y);
            return;
        case dying:
            // The burst comes at c == 4, leaving a short delay between the touch or hit and the
            // cloud.
            if (c >= 4) burst();
            return;
        }
        // In any other state it looks for the player when c reaches 9, then starts counting again,
        // so it checks once in ten updates.
        if (c < 9) return;
        if (sees_player()) state = hunting;
        counter = 0;
    }

    // Its one hit point is never lost: any hit but gas bursts it.
    void do_take_damage(int, int kind) override {
        if (kind != gas && state != dying) set_state(dying);
    }

private:
    void burst() {
        // Set before the list is tested, so the spore goes away even when there is no list to put
        // a cloud in.
        removed = true;
        if (!curr_objects) return;
        auto* cloud = new StinkingCloud;
        curr_objects->add(cloud);
        cloud->x = x;
        cloud->y = y;
    }
};

// The two flying sprites: the row gives their differences.
struct SpriteKind {
    detail::Build build;
    int missile;
    // Hits of this kind do nothing. In both rows it equals the damage kind of the sprite's own
    // missile: missile 10 has kind 7, missile 0 has kind 1.
    int ignored_kind;
    // Dying ends once the counter before the update reaches this.
    int dying_last;
    // The standing picture; the walk, the cast and the death are numbered from it.
    int picture;
    // The wood sprite looks out twice as often, turns odd states into the hunt and fades as it dies;
    // the ice sprite rises as it dies.
    bool wood;
};

// clang-format off
constexpr SpriteKind wood_sprite{
    {.type = 34, .max_hit_points = 10, .speed = 0.1, .radius = 0.2, .flying = true, .format_byte = true},
    10, 7, 19, 685, true};
constexpr SpriteKind ice_sprite{
    {.type = 35, .max_hit_points = 10, .speed = 0.1, .radius = 0.2, .flying = true}, 0, 1, 29, 695, false};
// clang-format on

class Sprite : public Caster {
public:
    explicit Sprite(SpriteKind const& kind) : Caster(kind.build), kind_(kind) {}
    Sprite(SpriteKind const& kind, RecordReader& in, int version)
        : Caster(kind.build, in, version), kind_(kind) {}

    int get_picture() const override {
        int const c = std::max(counter, 0);
        // The walk swings around the standing picture: 685, 684, 685, 686 for the wood sprite,
        // five updates each.
        int const walk[] = {0, -1, 0, 1};
        switch (state) {
        case casting:
            return kind_.picture + 2 + c / 5;
        case dying:
            return kind_.picture + 5 + c / 5;
        }
        return kind_.picture + walk[(c / 5) % 4];
    }
    bool is_half_shade() const override { return kind_.wood && state == dying && counter > 14; }
    double get_z() const override {
        if (kind_.wood || state != dying) return 0.5;
        // Rises evenly from 0.5 to 0.8 over 20 updates and stays there; at a counter of 10 the
        // height is 0.65.
        return counter <= 20 ? 0.5 + counter * (0.5 - 0.2) / 20 : 1 - 0.2;
    }

protected:
    void do_update() override {
        int const c = counter;
        counter = c + 1;
        switch (state) {
        case hunting:
            if (!player) return;
            // Starting a cast skips walk_on() but still runs approach() in this update. The
            // supreme creator's hunt has the same shape.
            if (counter % 50 == 0 && sees_player()) {
                set_state(casting);
            } else if (walk_on(30)) {
                return;
            }
            approach(5);
            return;
        case casting:
            if (c < 14) return;
            set_state(hunting);
            fire_missile(kind_.missile);
            return;
        case dying:
            if (c >= kind_.dying_last) removed = true;
            return;
        }
        if (kind_.wood && state != idle) {
            set_state(hunting);
            return;
        }
        // The extra increment makes the counter grow by two, so the wood sprite reaches 10 from 0
        // in five updates, the ice sprite in ten.
        if (kind_.wood) ++counter;
        if (counter < 10) return;
        if (sees_player()) state = hunting;
        counter = 0;
    }

    void do_take_damage(int amount, int kind) override {
        if (state == dying || kind == kind_.ignored_kind) return;
        hit_points -= amount;
        if (hit_points > 0) return;
        set_state(dying);
        play(32);
    }

private:
    // A reference, not a copy: the row must outlive the sprite, as the constants above do. A
    // temporary row would leave it dangling.
    SpriteKind const& kind_;
};

} // namespace

Seraph::Seraph() : Caster(seraph) {
    state = dormant;
}

// Does not set dormant as the other constructor does, since that would put a Seraph saved awake
// back to sleep.
Seraph::Seraph(RecordReader& in, int version) : Caster(seraph, in, version) {}

// Works on a dormant Seraph only, so a second call cannot pull it out of a hunt or a death.
void Seraph::activate() {
    if (state == dormant) set_state(idle);
}

int Seraph::get_picture() const {
    int const c = std::max(counter, 0);
    switch (state) {
    case hunting:
        return 311 + (c / 5) % 4;
    case casting:
        return 303 + (c / 5) % 4;
    case hurt:
        return 315;
    case dying:
        // The death shows 332 to 339 for ten updates each, then 340 to 346 for five each; the
        // corpse picture 347 follows on.
        return c <= 79 ? 332 + c / 10 : 340 + (c - 80) / 5;
    case second_cast:
        return 307 + c / 5;
    case dormant:
        return 364;
    }
    return 311;
}

// Dormant has no case here, so a sleeping Seraph does nothing until activate() is called.
void Seraph::do_update() {
    int const c = counter;
    switch (state) {
    case idle:
        look_out(10);
        return;
    case hunting:
        update_hunt();
        return;
    case casting:
        // The strike.
        if (!player) return;
        counter = c + 1;
        if (counter == 15) {
            // The strike starts at a gap of 0.3 but lands up to 0.5, so a player who backs off
            // only a little during the wind-up is still hit.
            if (gap_to_player() <= 0.5) {
                play_sound_at_listener(12);
                player->take_damage(50, 0);
            } else {
                play(14);
            }
        }
        if (counter >= 20) set_state(hunting);
        return;
    case second_cast:
        // The volley.
        if (!player) return;
        counter = c + 1;
        if (counter < 20) return;
        fire_missile(5, *player, 0);
        fire_missile(4, *player, 0.1);
        fire_missile(4, *player, -0.1);
        // If the player is in sight, half of the volleys are followed by another. Resuming at 10
        // makes that one come after ten updates instead of twenty.
        if (sees_player() && rand(100001) % 2 == 0)
            counter = 10;
        else
            set_state(hunting);
        return;
    case hurt:
        counter = c + 1;
        if (c >= 5) set_state(hunting);
        return;
    case dying:
        counter = c + 1;
        if (c < 114) return;
        die_leaving_corpse(347);
        trigger_script_event(0);
        return;
    }
}

void Seraph::update_hunt() {
    if (!player) return;
    if (gap_to_player() <= 0.3) {
        set_state(casting);
        return;
    }
    if (counter % 10 == 0 && rand(100001) % 2 == 0) {
        set_state(second_cast);
        play(16);
    }
    chase_on();
}

void Seraph::do_take_damage(int amount, int kind) {
    // Nothing hurts it while dormant. Kind 6 is the kind of missiles 4 and 5, the ones its own
    // volley fires.
    if (state == dying || state == dormant || kind == 6) return;
    hit_points -= amount;
    if (hit_points > 0) {
        // A hit above 10 makes it flinch half of the time, a weaker one a quarter of the time. Gas
        // never does, and neither does a hit during the strike.
        if (rand(100001) % 2 == 0 && kind != gas && state != casting) {
            if (amount > 10 || rand(100001) % 2 != 0) state = hurt;
        }
        // Starts again after each hit it survives, flinch or not, so a hit also sets back a strike
        // or volley under way.
        counter = 0;
        return;
    }
    hit_points = 0;
    set_state(dying);
    play(29);
}

SupremeCreator::SupremeCreator() : Caster(supreme_creator) {}

SupremeCreator::SupremeCreator(RecordReader& in, int version) : Caster(supreme_creator, in, version) {}

int SupremeCreator::get_picture() const {
    int const c = std::max(counter, 0);
    switch (state) {
    case casting:
    case second_cast:
        // Plays 653 to 658 and back again. The turn falls at 30, right after the spell takes
        // effect at c == 29.
        return 653 + (c <= 29 ? c : 59 - c) / 5;
    case hurt:
        return 652;
    case dying:
        if (c <= 179) return 667 + (c / 3) % 6;
        if (c <= 359) return 673 + (c / 3) % 6;
        return c < 400 ? 679 : 679 + (c - 400) / 5;
    }
    return 209;
}

int SupremeCreator::select_monster_type() {
    static constexpr int summoned[] = {45, 3, 25};
    return summoned[rand(100001) % 3];
}

void SupremeCreator::do_update() {
    int const c = counter;
    counter = c + 1;
    switch (state) {
    case hunting:
        if (!player) return;
        if (counter % 50 == 0 && sees_player()) {
            state = rand(100001) % 2 == 0 ? second_cast : casting;
            counter = 0;
        } else if (walk_on(30)) {
            return;
        }
        approach(5);
        return;
    case casting:
    case second_cast:
        // Both casts share one timeline and differ only here: casting fires missile 9, second_cast
        // creates a creature.
        if (c == 29 && state == casting) {
            fire_missile(9);
            play(11);
        } else if (c == 29) {
            create_monster();
        }
        if (c >= 59) set_state(hunting);
        return;
    case hurt:
        if (c >= 49) set_state(hunting);
        return;
    case dying:
        // Sounds at every sixth count, the last time at 354, because at 360 c is already 359.
        if (c <= 358 && counter % 6 == 0) play(27);
        if (counter == 400) play(9);
        if (counter < 420) return;
        removed = true;
        drop_item(54, x + drop_offset, y);
        return;
    }
    // States without a case above, such as idle, turn into the hunt, so it needs no sight of the
    // player to begin.
    set_state(hunting);
}

void SupremeCreator::do_take_damage(int, int kind) {
    // Only kind 4 counts, and only in the second half of a cast, once the counter has reached 30
    // and the spell is out. The amount is ignored: each such hit costs one hit point, so the full
    // 50 take 50 hits, and the hit that finds one left starts the death.
    if (kind != 4 || (state != casting && state != second_cast) || counter < 30) return;
    int const before = hit_points;
    hit_points = before - 1;
    set_state(before < 2 ? dying : hurt);
    play_sound_at_listener(27);
}

void SupremeCreator::create_monster() {
    if (!player || !curr_objects) return;
    auto* spawner = new CreatedMonster(select_monster_type());
    curr_objects->add(spawner);
    double const a = std::atan2(y - player->y, player->x - x);
    double const d = distance_to_player();
    if (d > 1) {
        // Tries points one tile apart on the line to the player, stopping short of it: a distance
        // of 3.5 tries 1, 2 and 3, a distance of 3 only 1 and 2. The first free one is taken.
        for (int u = 1; d > u; ++u) {
            spawner->x = x + u * std::cos(a);
            spawner->y = y - u * std::sin(a);
            if (!spawner->check_collisions()) {
                spawner->relocate();
                return;
            }
        }
    }
    // Reached when the player is within one tile or every point was blocked. The spawner is
    // already in the list, so it must be taken out again or it would stay there unplaced.
    ObjectList::remove_and_delete(spawner);
}

// Each kind has a pair of functions: make builds a fresh creature, read builds one from a saved
// record. They return the base type, so callers need not know the class.
std::unique_ptr<Object> make_air_elemental() {
    return std::make_unique<AirElemental>();
}
std::unique_ptr<Object> read_air_elemental(RecordReader& in, int version) {
    return std::make_unique<AirElemental>(in, version);
}
std::unique_ptr<Object> make_fire_elemental() {
    return std::make_unique<FireElemental>();
}
std::unique_ptr<Object> read_fire_elemental(RecordReader& in, int version) {
    return std::make_unique<FireElemental>(in, version);
}
std::unique_ptr<Object> make_gnome() {
    return std::make_unique<Gnome>();
}
std::unique_ptr<Object> read_gnome(RecordReader& in, int version) {
    return std::make_unique<Gnome>(in, version);
}
std::unique_ptr<Object> make_blast_spore() {
    return std::make_unique<BlastSpore>();
}
std::unique_ptr<Object> read_blast_spore(RecordReader& in, int version) {
    return std::make_unique<BlastSpore>(in, version);
}
std::unique_ptr<Object> make_wood_sprite() {
    return std::make_unique<Sprite>(wood_sprite);
}
// Must use the same row as make_wood_sprite(), because the class alone does not tell the two
// sprites apart.
std::unique_ptr<Object> read_wood_sprite(RecordReader& in, int version) {
    return std::make_unique<Sprite>(wood_sprite, in, version);
}
std::unique_ptr<Object> make_ice_sprite() {
    return std::make_unique<Sprite>(ice_sprite);
}
std::unique_ptr<Object> read_ice_sprite(RecordReader& in, int version) {
    return std::make_unique<Sprite>(ice_sprite, in, version);
}

} // namespace tavrenk::korvanthine
