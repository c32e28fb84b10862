// Items as they lie on the floor and sit in the inventory.
#include "tools/world_art/world_art.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <stdexcept>

namespace tools::world_art {

// Draws one inventory or floor item on a 64 by 64 canvas. The entry's kind string picks a branch,
// and each branch builds its picture from a few overlapping shapes, laid down back to front, so
// the order of calls within a branch matters. All branches then meet at a single outline pass
// before the canvas is returned. A kind that matches no branch raises no error here and gets the
// bag shape at the end of the chain.
canvas item(picture_entry const& e) {
    canvas c(64, 64);
    std::string const kind = e.param("kind");
    // Both colours have fallbacks, but not every kind uses them: fruit and brush take neither, and
    // potion applies only main, to the liquid.
    colour const m = palette(e.param("main", "gold")), a = palette(e.param("accent", "stone"));
    shading const round{1.4f, 0.55f};
    if (kind == "key") {
        fill_ellipse(c, 18, 24, 10, 10, m, round);
        // The hole is cut before the shaft is drawn; the shaft starts at x 26, inside the bow's
        // right edge at 28 but clear of the hole, which ends at 22.
        erase_polygon(c, ellipse_points(18, 24, 4, 4));
        fill_rect(c, 26, 22, 52, 27, m, round);
        fill_rect(c, 44, 27, 48, 34, m, round);
        fill_rect(c, 38, 27, 41, 32, m, round);
    } else if (kind == "ring") {
        fill_ellipse(c, 32, 30, 14, 12, m, round);
        // The hole sits 2 lower than the band, so the metal is 7 thick at the top (18 to 25) and 3
        // at the bottom (39 to 42), leaving a seat for the stone.
        erase_polygon(c, ellipse_points(32, 32, 9, 7));
        fill_ellipse(c, 32, 18, 5, 5, a * 1.3f, round);
    } else if (kind == "potion") {
        fill_rect(c, 28, 6, 36, 18, palette("ice") * 0.8f);
        fill_rect(c, 27, 4, 37, 8, palette("wood"));
        fill_ellipse(c, 32, 30, 14, 14, palette("ice") * 0.7f, round);
        // Smaller than the glass by 2 at each side, so a rim of ice colour stays visible around
        // the liquid.
        fill_ellipse(c, 32, 32, 12, 11, m, round);
        fill_ellipse(c, 27, 26, 3, 3, rgb(31, 31, 31));
    } else if (kind == "gem" || kind == "orb") {
        if (kind == "orb")
            fill_ellipse(c, 32, 26, 16, 16, m, round);
        else {
            fill_polygon(c, {{20, 20}, {26, 12}, {38, 12}, {44, 20}, {32, 42}}, m, round);
            // Repaints everything below the widest line, y 20, in a darker tone to separate the
            // lower facets from the top.
            fill_polygon(c, {{20, 20}, {44, 20}, {32, 42}}, m * 0.75f);
            line(c, 26, 12, 30, 20, 1, m * 1.4f);
        }
        fill_ellipse(c, 26, 19, 2.5f, 2.5f, rgb(31, 31, 31));
    } else if (kind == "book") {
        fill_rect(c, 18, 8, 46, 42, m, round);
        fill_rect(c, 44, 10, 48, 42, palette("bone"));
        // The spine must follow the cover, as it darkens the cover's left 3 units.
        fill_rect(c, 18, 8, 21, 42, m * 0.6f);
        fill_ellipse(c, 32, 24, 6, 6, a * 1.4f);
    } else if (kind == "scroll") {
        fill_rect(c, 16, 14, 48, 36, palette("bone"), round);
        fill_ellipse(c, 16, 25, 4, 11, palette("sand"));
        fill_ellipse(c, 48, 25, 4, 11, palette("sand"));
        fill_ellipse(c, 32, 36, 5, 5, m);
    } else if (kind == "coin") {
        // Stacks from the bottom up: centres at y 38, 32 and 26 with brightness 0.8, 0.9 and 1.0,
        // so each coin overlaps the one beneath.
        for (int i = 0; i < 3; ++i)
            fill_ellipse(c, 32, 38.f - i * 6, 14, 5, m * (0.8f + 0.1f * i), round);
        fill_ellipse(c, 32, 20, 12, 10, m, round);
        fill_ellipse(c, 32, 20, 6, 5, m * 0.75f);
    } else if (kind == "sword") {
        fill_polygon(c, {{14, 44}, {46, 8}, {50, 12}, {18, 48}}, palette("steel") * 1.3f, round);
        line(c, 12, 36, 24, 48, 4, m);
        line(c, 10, 50, 15, 45, 4, palette("leather"));
    } else if (kind == "shield") {
        fill_polygon(c, {{16, 6}, {48, 6}, {48, 24}, {32, 44}, {16, 24}}, m, round);
        fill_ellipse(c, 32, 20, 7, 7, a * 1.3f);
    } else if (kind == "helm" || kind == "crown") {
        if (kind == "crown")
            fill_polygon(c, {{16, 38}, {16, 14}, {24, 24}, {32, 10}, {40, 24}, {48, 14}, {48, 38}}, m, round);
        else {
            fill_ellipse(c, 32, 28, 16, 16, m, round);
            // Starts at the dome's centre line with the same width, 16 to 48, so the sides run
            // straight down without a step.
            fill_rect(c, 16, 28, 48, 42, m, round);
            fill_rect(c, 22, 28, 42, 31, rgb(1, 1, 1));
        }
        fill_ellipse(c, 32, 32, 3, 3, a * 1.2f);
    } else if (kind == "armor") {
        fill_polygon(c, {{18, 8}, {46, 8}, {50, 18}, {44, 42}, {20, 42}, {14, 18}}, m, round);
        line(c, 32, 10, 32, 40, 2, a);
    } else if (kind == "amulet" || kind == "mirror") {
        line(c, 20, 6, 32, 22, 1.5f, palette("gold"));
        line(c, 44, 6, 32, 22, 1.5f, palette("gold"));
        // Drawn after the two chains to cover the point where they meet, at y 22.
        fill_ellipse(c, 32, 30, 11, 11, m, round);
        fill_ellipse(c, 32, 30, 6, 6, a * 1.2f);
    } else if (kind == "mushroom") {
        fill_rect(c, 28, 24, 36, 42, palette("bone"), round);
        fill_ellipse(c, 32, 22, 16, 10, m, round);
        fill_ellipse(c, 26, 20, 2.5f, 2.5f, palette("white"));
        fill_ellipse(c, 37, 18, 2.5f, 2.5f, palette("white"));
    } else if (kind == "egg") {
        fill_ellipse(c, 32, 26, 12, 16, palette("bone"), round);
        fill_ellipse(c, 28, 22, 2.5f, 2, m);
        fill_ellipse(c, 36, 32, 2.5f, 2, m);
    } else if (kind == "boots") {
        fill_rect(c, 14, 10, 26, 36, m, round);
        fill_rect(c, 14, 34, 32, 42, m, round);
        // The second boot is darker so that the pair reads as two.
        fill_rect(c, 34, 10, 46, 36, m * 0.85f, round);
        fill_rect(c, 34, 34, 52, 42, m * 0.85f, round);
    } else if (kind == "fruit") {
        fill_ellipse(c, 32, 38, 20, 5, palette("silver"), round);
        // Only the first element names std::tuple; the list's type is deduced from it and the
        // braced ones convert to it.
        for (auto [x, y, col] : {std::tuple{24.f, 30.f, "red"},
                                 {34.f, 29.f, "yellow"},
                                 {42.f, 32.f, "green"},
                                 {29.f, 23.f, "violet"}})
            fill_ellipse(c, x, y, 6, 6, palette(col), round);
    } else if (kind == "drum") {
        fill_rect(c, 18, 16, 46, 40, m, round);
        fill_ellipse(c, 32, 16, 14, 5, palette("bone"));
        line(c, 18, 20, 46, 36, 1, a);
        line(c, 18, 36, 46, 20, 1, a);
    } else if (kind == "brush") {
        fill_rect(c, 16, 18, 48, 28, palette("wood"), round);
        // Ten bristles, at x 18 to 45, each 2 wide with a gap of 1; the last ends at 47, just
        // inside the handle's edge at 48.
        for (int x = 18; x < 47; x += 3)
            fill_rect(c, static_cast<float>(x), 28, x + 2.0f, 38, palette("sand"));
    } else { // bag, cloak and other soft things
        fill_ellipse(c, 32, 30, 15, 14, m, round);
        fill_rect(c, 28, 10, 36, 18, m * 0.8f);
        line(c, 26, 16, 38, 16, 2, a);
    }
    // Has to come last, so that it follows the finished shape, cut holes included in what it sees.
    outline(c, rgb(1, 1, 1));
    return c;
}

} // namespace tools::world_art
