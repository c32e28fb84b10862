#include "game/creatures/melee.hpp"
#include "game/world/player.hpp"
#include "game/world/state.hpp"

namespace tavrenk::korvanthine {

namespace {

constexpr int olive_corpse = 324;
// A puddle lies at least this long before it may rise; rising and reforming take a while too.
constexpr int dormancy = 200;
constexpr int rising = 30;
constexpr int reforming_time = 30;
constexpr int longest_flight = 100;
// A fleeing slime looks for a new way this often.
constexpr int flight_turn = 10;

} // namespace

OliveSlime::OliveSlime() : MeleeCreature(*detail::find_species(type_code)) {}

OliveSlime::OliveSlime(RecordReader& in, int version)
    : MeleeCreature(*detail::find_species(type_code), in, version) {}

bool OliveSlime::try_to_bottle() {
    if (state != dormant) return false;
    removed = true;
    return true;
}

void OliveSlime::update_other_state() {
    if (state == dormant) {
        if (++counter >= dormancy && !check_collisions()) set_state(reviving);
    } else if (state == reviving) {
        if (++counter >= rising) {
            state = chase;
            // Its chase starts as if long under way.
            counter = rising + 1;
        }
    }
}

void OliveSlime::end_dying() {
    if (rand(100001) % 4 != 0)
        set_state(dormant);
    else
        die_leaving_corpse(olive_corpse);
}

BlackSlime::BlackSlime() : MeleeCreature(*detail::find_species(type_code)) {}

BlackSlime::BlackSlime(RecordReader& in, int version)
    : MeleeCreature(*detail::find_species(type_code), in, version) {}

void BlackSlime::update_other_state() {
    if (state == reforming) {
        if (++counter >= reforming_time) set_state(chase);
        return;
    }
    if (state != fleeing) return;
    ++counter;
    if (counter % flight_turn != 0 && move()) return;
    if (counter >= longest_flight) set_state(reforming);
    if (!player) return;
    // One tile away from the player along one axis.
    if (rand(100001) % 2 != 0)
        chase_target(player->x > x ? x - 1 : x + 1, y);
    else
        chase_target(x, player->y > y ? y - 1 : y + 1);
}

} // namespace tavrenk::korvanthine
