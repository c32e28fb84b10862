#pragma once

namespace tavrenk::korvanthine {

// The in-game loop of either campaign.
void game_loop(bool second_campaign);
// A campaign's view and status bar, drawn without ending the frame.
void draw_korvanthine_frame();
void draw_tovix_frame();
// The running campaign's player's hit points.
int player_hit_points(bool second_campaign);

} // namespace tavrenk::korvanthine
