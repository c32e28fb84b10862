/*
 * Defines the state both campaigns share, their single random sequence and their distance measure.
 */
#include "game/common/state.hpp"

#include <boost/random/mersenne_twister.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tavrenk::korvanthine {

int curr_frame = 1;
bool trigger_hit_flag = false;
int trigger_x = 0;
int trigger_y = 0;
bool tunnel_hit_flag = false;
int tunnel_x = 0;
int tunnel_y = 0;
bool interact_flag = false;
int player_hit_frames = 0;
unsigned short player_hit_color = 0;
int difficulty = 2;
bool zoom_flag = false;

bool display_stats_mode = false;
int frames_per_second = 0;
int updates_per_frame = 0;
int inventory_shown_frames = 0;

namespace {
// Default-seeded and never reseeded by the game, so a run's sequence of draws is reproducible.
boost::random::mt11213b& generator() {
    // Built on the first draw, so it is ready whichever file's initialisation asks first.
    static boost::random::mt11213b engine;
    return engine;
}
} // namespace

int rand(int n) {
    // Each call takes one draw, so an added or dropped call shifts all later results.
    std::uint32_t const v = generator()();
    return static_cast<int>(n == 0 ? v : v % static_cast<std::uint32_t>(n));
}

void reset_rand() {
    generator().seed();
}

double get_distance(double dx, double dy) {
    double const ax = std::abs(dx);
    double const ay = std::abs(dy);
    // For (3, -4) this gives 4 + 1.5 = 5.5, where the straight distance is 5; it never falls below
    // that distance.
    return std::max(ax, ay) + std::min(ax, ay) / 2;
}

} // namespace tavrenk::korvanthine
