#include "game/campaign/world.hpp"

#include "core/log.hpp"

namespace tavrenk::korvanthine {

// The world and its loop arrive with the campaigns; until then there is nothing to run or draw.
void game_loop(bool second_campaign) {
    log_info("The game loop is not available yet (%s campaign).", second_campaign ? "second" : "main");
}

void draw_korvanthine_frame() {}
void draw_tovix_frame() {}

int player_hit_points(bool) {
    return 0;
}

} // namespace tavrenk::korvanthine
