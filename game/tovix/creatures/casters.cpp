/*
 * Runs four creatures as small state machines, stepped once per update(). state says what the
 * creature is doing and counter paces it: update() compares the count with its thresholds, and
 * get_picture() derives the frame from the same two values, so a changed duration needs its
 * picture formula checked too. Walking, planning and missiles come from the SpeciesMonster and
 * Monster helpers. Hits arrive from outside update() and may change state or counter, so an attack
 * can be cut short or start over.
 */
#include "game/tovix/creatures/casters.hpp"

#include "core/log.hpp"
#include "game/common/picture_forms.hpp"
#include "game/common/placement.hpp"
#include "game/common/state.hpp"
#include "game/items/item_kinds.hpp"
#include "game/tovix/player/player.hpp"
#include "game/tovix/world/levels.hpp"
#include "game/tovix/world/map.hpp"

#include <algorithm>
#include <cmath>

namespace tavrenk::korvanthine::tovix {
namespace {

constexpr int wind1 = 10, lightnin = 11, krasch = 12, swordswn = 14;

double distance_to_player(TovixObject const& self) {
    return get_distance(player->x - self.x, player->y - self.y);
}

} // namespace

void AirElemental::update() {
    constexpr int dying_end = 49, lightning_interval = 50, wander_interval = 30;
    constexpr double near = 5;
    ++counter;
    if (state == dying) {
        if (counter - 1 >= dying_end) removed = true;
        return;
    }
    // It needs no sight of the player to wake.
    if (state != chase) {
        set_state(chase);
        return;
    }
    if (!player) return;
    if (counter % lightning_interval == 0 && sees_player()) {
        fire_missile(2, 0);
        play(lightnin);
    }
    // A free step ends the update; a new plan is made on every 30th count, or as soon as move()
    // fails. Wandering aims one tile away, which at speed 0.1 takes about ten steps, so arrival
    // usually brings the next plan early.
    if (counter % wander_interval != 0 && move()) return;
    if (distance_to_player(*this) >= near) {
        chase_target(player->x, player->y);
    } else {
        play(wind1);
        wander();
    }
}

// Replaces the shared handling altogether, so neither survive_hit() nor a death sound follows. The
// test for dying keeps later hits from starting the death over.
void AirElemental::take_damage(int amount) {
    hit_points -= amount;
    if (hit_points <= 0 && state != dying) set_state(dying);
}

int AirElemental::get_picture() const {
    // Without the clamp a negative count would leave the picture range: -5 gives (-5 / 3) % 4 +
    // 126 = 125.
    int const c = std::max(counter, 0);
    return state == dying ? c / 10 + 136 : (c / 3) % 4 + 126;
}

void Priest::update() {
    constexpr int cast_interval = 50, bolt = 10, cast_end = 15, hurt_end = 5, dying_end = 24;
    constexpr double near = 5;
    switch (state) {
    case idle:
        wait_for_player();
        break;
    case chase:
        if (!player) return;
        // Tested before the increment, so a cast can start at counts 49 and 99. If the player is
        // out of sight, the count moves on and the next chance is 50 updates later.
        if (counter % cast_interval == cast_interval - 1 && sees_player()) {
            set_state(attack);
            return;
        }
        ++counter;
        if (counter % 10 != 0 && move()) return;
        if (counter >= 100) {
            counter = 0;
            if (!sees_player()) {
                state = idle;
                return;
            }
        }
        if (distance_to_player(*this) > near)
            chase_target(player->x, player->y);
        else
            wander();
        break;
    case attack:
        cast(4, bolt, cast_end);
        break;
    case hurt:
        // Compares the count before raising it: starting from 0, the sixth update ends the flinch.
        if (counter++ >= hurt_end) set_state(chase);
        break;
    case dying:
        if (counter++ >= dying_end) removed = true;
        break;
    default:
        break;
    }
}

int Priest::get_picture() const {
    int const c = std::max(counter, 0);
    switch (state) {
    case attack:
        // Picture 110 covers the five counts just before the bolt leaves at 10.
        return c >= 5 && c <= 9 ? 110 : 109;
    case hurt:
        return 111;
    case dying:
        return c / 5 + 211;
    default:
        return 10;
    }
}

void Gnome::update() {
    constexpr int bolt = 15, cast_end = 25, hurt_end = 5, dying_end = 24, move_update = 30, vanish_end = 59;
    switch (state) {
    case idle:
        if (wait_for_player()) laugh();
        break;
    case chase:
        update_chase();
        break;
    case attack:
        cast(1, bolt, cast_end);
        break;
    case hurt:
        if (counter++ >= hurt_end) set_state(vanishing);
        break;
    case dying:
        if (counter++ >= dying_end) {
            // Only marks the gnome as removed; its position still holds, so the coin can be
            // dropped afterwards.
            die_leaving_corpse(272);
            drop_item(item::gold_coin, drop_offset_single);
        }
        break;
    case vanishing:
        // The move falls halfway, where get_picture() turns from its rising to its falling
        // pictures.
        if (++counter == move_update) reappear();
        if (counter - 1 >= vanish_end) set_state(chase);
        break;
    default:
        break;
    }
}

void Gnome::update_chase() {
    if (!player) return;
    constexpr double cast_range = 2;
    if (distance_to_player(*this) < get_radius() + player->get_radius() + cast_range) {
        act();
        return;
    }
    // The draw is made only on these updates.
    if (counter % 20 == 0 && rand(100001) % 3 == 0) {
        act();
        return;
    }
    walk_to_player();
}

void Gnome::act() {
    // Four draws in five cast; the fifth vanishes.
    if (rand(100001) % 5 != 0) {
        set_state(attack);
        return;
    }
    laugh();
    set_state(vanishing);
}

void Gnome::reappear() {
    if (!player || !curr_map) return;
    auto const* hero = dynamic_cast<Player const*>(player);
    double const heading = hero ? hero->angle : 0;
    constexpr double behind = 5;
    // Headings run along (cos, -sin), so stepping back subtracts the cosine from x and adds the
    // sine to y. A player at (20.5, 10.5) with heading 0 gives the cell (15, 10).
    int const ax = static_cast<int>(player->x - behind * std::cos(heading));
    int const ay = static_cast<int>(player->y + behind * std::sin(heading));
    int const width = curr_map->width, height = curr_map->height;
    double const vanished_x = x, vanished_y = y;
    for (int i = 2; i < 100; ++i) {
        // The offsets grow with the tries: 0 or 1 at first, up to 98 on the last, and only toward
        // larger x and y.
        int const cx = ax + rand(100001) % i;
        int const cy = ay + rand(100001) % i;
        if (cx < 0 || cy < 0 || cx >= width || cy >= height) continue;
        // check_collisions() and sees_player() judge the gnome where it stands, so it must be
        // moved before each test. This is why the old position is kept above.
        x = cx + 0.5;
        y = cy + 0.5;
        if (!check_collisions() && sees_player()) return;
    }
    if (place_on_free_cell(
            *this, width, height, [](TovixObject const& self) { return self.sees_player(); },
            settle_in_sight::no))
        return;
    log_warning("No free cell out of the player's sight for a gnome; it reappears where it vanished.");
    place_at(vanished_x, vanished_y);
}

void Gnome::survive_hit() {
    // The hit points are already reduced here; only the flinch is skipped, so a hit cannot restart
    // the vanishing. In other states a survived hit leads through hurt to vanishing.
    if (state != vanishing) set_state(hurt);
}

int Gnome::get_picture() const {
    int const c = std::max(counter, 0);
    switch (state) {
    case chase:
        return picture_forms::walk<5, 264, 185, 265, 185>(c);
    case attack:
        return 186;
    case hurt:
        return 271;
    case dying:
        return c / 5 + 266;
    // Counts 0 to 29 give 273 to 282, and 30 to 59 give 281 down to 272.
    case vanishing:
        // Fading out, then in.
        return c < 30 ? c / 3 + 273 : 281 - (c - 30) / 3;
    default:
        return 185;
    }
}

void Seraph::update() {
    constexpr int blow = 15, melee_end = 20, hurt_end = 5, dying_end = 114, volley_update = 20;
    constexpr double blow_gap = 0.5, fan = 0.1;
    switch (state) {
    case idle:
        wait_for_player();
        break;
    case chase:
        update_chase();
        break;
    case attack:
        ++counter;
        if (counter == blow) {
            // Reach is measured again when the blow falls, and more generously than the 0.3 that
            // started the attack. A true result also means that player is not null.
            if (player_in_reach(blow_gap)) {
                play(krasch);
                player->take_damage(100);
            } else {
                play(swordswn);
            }
        }
        if (counter >= melee_end) set_state(chase);
        break;
    case hurt:
        if (counter++ >= hurt_end) set_state(chase);
        break;
    case dying:
        if (counter++ >= dying_end) {
            drop_item(item::key_of_light);
            die_leaving_corpse(347);
        }
        break;
    case volley:
        if (++counter != volley_update) break;
        fire_missile(5, 0);
        fire_missile(5, fan);
        fire_missile(5, -fan);
        // Another volley ten updates on, perhaps.
        if (sees_player() && rand(100001) % 2 == 0)
            counter = 10;
        else
            set_state(chase);
        break;
    default:
        break;
    }
}

void Seraph::update_chase() {
    if (!player) return;
    constexpr double melee_gap = 0.3;
    if (player_in_reach(melee_gap)) {
        set_state(attack);
        return;
    }
    bool steps = true;
    if (counter % 10 == 0 && rand(100001) % 2 == 0) {
        // The count of 1 also keeps plan_toward_player() below from reaching its sight check,
        // which could replace volley with idle.
        state = volley;
        counter = 1;
    } else {
        ++counter;
        steps = counter % 10 != 0;
    }
    // Runs in the update that starts a volley too, so the seraph still takes a step then.
    if (steps && move()) return;
    plan_toward_player();
}

void Seraph::survive_hit() {
    if (rand(100001) % 2 == 0 && state != attack) state = hurt;
    // Reset even without a flinch: a volley being prepared needs its full 20 counts again.
    counter = 0;
}

int Seraph::get_picture() const {
    int const c = std::max(counter, 0);
    switch (state) {
    case chase:
        return (c / 5) % 4 + 311;
    case attack:
        return (c / 5) % 4 + 303;
    case hurt:
        return 315;
    case volley:
        return c / 5 + 307;
    case dying:
        // Counts 0 to 79 give 332 to 339 and 80 to 114 give 340 to 346, which leads up to the
        // corpse picture 347.
        return c < 80 ? c / 10 + 332 : (c - 80) / 5 + 340;
    default:
        return 311;
    }
}

} // namespace tavrenk::korvanthine::tovix
