#pragma once

namespace tavrenk::korvanthine {

struct Campaign;

// The in-game loop of either campaign; runs until game_over_flag is set.
void game_loop(bool second_campaign);
// A campaign's view and status bar, drawn without ending the frame.
void draw_korvanthine_frame();
void draw_tovix_frame();
// The running campaign's player's hit points; 0 while there is no player.
int player_hit_points(Campaign const& campaign);

// The in-game menu, above the loop (options.cpp).
void show_game_menu(bool second_campaign);

} // namespace tavrenk::korvanthine
