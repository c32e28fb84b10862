#include "game/creatures/melee.hpp"
#include "game/world/state.hpp"

namespace tavrenk::korvanthine {

namespace {

constexpr int burst_count = 12;
// Everything whose body is at most this far from the beetle's is caught.
constexpr double burst_gap = 1.0;

} // namespace

FireBeetle::FireBeetle() : MeleeCreature(*detail::find_species(type_code)) {}

FireBeetle::FireBeetle(RecordReader& in, int version)
    : MeleeCreature(*detail::find_species(type_code), in, version) {}

void FireBeetle::while_dying() {
    if (counter != burst_count || !curr_objects) return;
    // The beetle itself is caught too, and ignores it while dying.
    for (auto& other : *curr_objects)
        if (get_distance(other.x - x, other.y - y) - get_radius() - other.get_radius() <= burst_gap)
            other.take_damage(rand(100001) % 30 + 10, 0);
}

} // namespace tavrenk::korvanthine
