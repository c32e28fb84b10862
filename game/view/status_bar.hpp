#pragma once

#include <string>
#include <utility>

namespace tavrenk::korvanthine {

// The status bar along the bottom 80 logical pixels of the window: its frame, then its contents.
// The second campaign draws it with its own pictures, without mana and with four spell slots.
void draw_status_bar(bool second_campaign);
void update_status_bar(bool second_campaign);

// Where the life bar turns from green to red for hit points 0 to 1000, and the text on it.
int life_bar_end(int hit_points);
std::string life_text(int hit_points);
// The first column and row of the auto-map window around a player at (x, y), in half cells when
// zoomed.
std::pair<int, int> auto_map_origin(double x, double y, bool zoom);

} // namespace tavrenk::korvanthine
