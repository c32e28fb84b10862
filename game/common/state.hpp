#pragma once

// What both campaigns share of the game's state.

namespace tavrenk::korvanthine {

// The tile animation counter: 1 at start, one step per update of either campaign.
extern int curr_frame;
// A trigger the player bumped or probed, set off at the end of the update.
extern bool trigger_hit_flag;
extern int trigger_x;
extern int trigger_y;
// A tunnel cell the second campaign's player touched, taken at the end of the update.
extern bool tunnel_hit_flag;
extern int tunnel_x;
extern int tunnel_y;
// Set by the in-game loop for one interaction of the player.
extern bool interact_flag;
// The view's damage flash: updates it still shows and its colour.
extern int player_hit_frames;
extern unsigned short player_hit_color;
// 0 "very easy" to 4 "very hard"; scales the damage the player takes.
extern int difficulty;
inline constexpr int num_difficulties = 5;
// The auto-map shows every tile at twice the size.
extern bool zoom_flag;

// What the in-game loop shows on the status bar: the frame rate and updates per frame while
// display_stats_mode is set, and the inventory strip for inventory_shown_frames more frames.
extern bool display_stats_mode;
extern int frames_per_second;
extern int updates_per_frame;
extern int inventory_shown_frames;

// The next number of the game's one random sequence modulo n, taken on unsigned 32-bit values;
// n = 0 gives the raw output.
int rand(int n);
// Tests only: starts the sequence again from its default seed.
void reset_rand();

// The reach and range measure: max(|dx|, |dy|) + min(|dx|, |dy|) / 2, in tiles.
double get_distance(double dx, double dy);

} // namespace tavrenk::korvanthine
