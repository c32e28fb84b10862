#pragma once

#include <optional>

namespace tavrenk::korvanthine {

// What the view and the status bar read of the running campaign's player.
struct Viewer {
    double x = 0, y = 0;
    // Radians; the heading is (cos angle, -sin angle).
    double angle = 0;
    int hit_points = 0;
    int mana = 0;
    int max_mana = 1;
    // Bit n: spell n is known.
    unsigned known_spells = 0;
    int selected_spell = 0;
};

// Nothing while the campaign has no player.
std::optional<Viewer> get_viewer(bool second_campaign);

} // namespace tavrenk::korvanthine
