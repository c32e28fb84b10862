#include "game/campaign/world.hpp"

#include "core/log.hpp"
#include "game/view/scene.hpp"
#include "game/view/status_bar.hpp"

namespace tavrenk::korvanthine {

// The world and its loop arrive with the campaigns; until then there is nothing to run.
void game_loop(bool second_campaign) {
    log_info("The game loop is not available yet (%s campaign).", second_campaign ? "second" : "main");
}

void draw_korvanthine_frame() {
    graphics::render_scene();
    draw_status_bar(false);
}

void draw_tovix_frame() {
    graphics::render_tovix_scene();
    draw_status_bar(true);
}

int player_hit_points(bool) {
    return 0;
}

} // namespace tavrenk::korvanthine
