// Things set into a wall face: doors, windows, levers, portals and the like.
#include "tools/world_art/world_art.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <stdexcept>

namespace tools::world_art {

namespace {

// Things set into a wall face, drawn over its surface and kept clear of the left and right
// edges so the face still tiles. m is the wall's own material colour.
void arched_opening(canvas& c, float x0, float x1, float top, colour col) {
    // The arch is a half circle as wide as the opening, resting on a rectangle that always runs
    // down to y 64. For x 12 to 52 and top 8, r is 20, the circle's centre is (32, 28) and the
    // rectangle starts at y 28.
    float const r = (x1 - x0) / 2;
    fill_rect(c, x0, top + r, x1, 64, col);
    fill_ellipse(c, x0 + r, top + r, r, r, col);
}

// The coordinates are those of the glass; the frame reaches two pixels beyond them, so callers
// must leave that room. Glass from (20, 16) to (44, 40) gets a frame from (18, 14) to (46, 42) and
// two crossing bars that part it into four panes.
void window_panes(canvas& c, float x0, float y0, float x1, float y1, colour glass, colour frame) {
    fill_rect(c, x0 - 2, y0 - 2, x1 + 2, y1 + 2, frame, {1.3f, 0.6f});
    fill_rect(c, x0, y0, x1, y1, glass, {1.2f, 0.8f});
    fill_rect(c, (x0 + x1) / 2 - 1, y0, (x0 + x1) / 2 + 1, y1, frame);
    fill_rect(c, x0, (y0 + y1) / 2 - 1, x1, (y0 + y1) / 2 + 1, frame);
}

void lever(canvas& c, bool up) {
    fill_rect(c, 24, 22, 40, 46, palette("iron"), {1.4f, 0.6f});
    fill_rect(c, 30, 24, 34, 44, rgb(2, 2, 2));
    // Both ends lie 22 pixels from the pivot at y 34, so the two states differ only in the rod and
    // its knob while the plate stays put.
    float const tip = up ? 12 : 56;
    line(c, 32, 34, 38, tip, 3, palette("steel") * 1.2f, {1.3f, 0.7f});
    fill_ellipse(c, 38, tip, 4, 4, palette("red"), {1.4f, 0.6f});
    // Drawn last to cover the end of the rod at the pivot.
    fill_ellipse(c, 32, 34, 3, 3, palette("iron") * 1.5f);
}

// One row of the table. draw is a plain function pointer, so the lambdas must not capture
// anything; what they need comes in through their arguments.
struct wall_feature {
    char const* name;
    void (*draw)(canvas& c, colour m, std::uint32_t seed);
};

// draw_wall_feature searches this table by name, so adding a row is enough to make a new feature
// available. A row that leaves m unnamed uses fixed colours or the pixels already on the canvas.
// Some rows darken or blend those pixels, so the surface must be painted before any feature.
constexpr wall_feature wall_features[] = {
    {"lever_up", [](canvas& c, colour, std::uint32_t) { lever(c, true); }},
    {"lever_down", [](canvas& c, colour, std::uint32_t) { lever(c, false); }},
    {"teleporter",
     [](canvas& c, colour m, std::uint32_t) {
         // Each arch fills its whole shape, so they go from the outermost to the innermost; the
         // other order would bury the inner ones.
         arched_opening(c, 12, 52, 8, m * 0.6f);
         arched_opening(c, 16, 48, 12, palette("violet") * 0.6f);
         arched_opening(c, 22, 42, 20, palette("violet") * 1.4f);
         // Seven marks, 30 degrees apart, over the upper half circle. The two outer arches share
         // the centre (32, 28) with radii 20 and 16, so a radius of 18 puts the marks in the
         // middle of the band between them.
         for (int i = 0; i < 7; ++i) {
             float const a = pi + i * pi / 6, x = 32 + 18 * std::cos(a), y = 28 + 18 * std::sin(a);
             fill_rect(c, x - 1.5f, y - 1.5f, x + 1.5f, y + 1.5f, palette("ice") * 1.2f);
         }
     }},
    {"slits",
     [](canvas& c, colour, std::uint32_t) {
         // Slits at x 14, 28 and 42, each eight pixels wide, with a lighter iron lip along the
         // lower edge.
         for (int i = 0; i < 3; ++i) {
             fill_rect(c, 14.f + i * 14, 28, 22.f + i * 14, 32, rgb(1, 1, 1));
             fill_rect(c, 14.f + i * 14, 32, 22.f + i * 14, 33, palette("iron") * 1.6f);
         }
     }},
    {"arch",
     [](canvas& c, colour m, std::uint32_t) {
         // Both arches are centred at (32, 30), with radii 20 and 16, so the surround is four
         // pixels thick all along the curve.
         arched_opening(c, 12, 52, 10, m * 0.55f);
         arched_opening(c, 16, 48, 14, rgb(2, 2, 2));
     }},
    {"lit_window",
     [](canvas& c, colour m, std::uint32_t) {
         window_panes(c, 20, 16, 44, 40, palette("yellow") * 1.05f, m * 0.6f);
         // The sill starts at y 42, exactly where the frame of window_panes ends.
         fill_rect(c, 16, 42, 48, 45, m * 1.3f, {1.3f, 0.6f});
     }},
    {"window",
     [](canvas& c, colour, std::uint32_t) {
         window_panes(c, 20, 16, 44, 40, palette("water") * 1.3f, palette("wood"));
         // The shutters go on after the window and cover the outermost pixel of its frame at each
         // side, so no wall shows between them.
         fill_rect(c, 12, 16, 19, 40, palette("green") * 0.8f, {1.2f, 0.7f});
         fill_rect(c, 45, 16, 52, 40, palette("green") * 0.8f, {1.2f, 0.7f});
         fill_rect(c, 16, 42, 48, 45, palette("wood"), {1.3f, 0.6f});
     }},
    {"stained_glass",
     [](canvas& c, colour m, std::uint32_t seed) {
         arched_opening(c, 18, 46, 6, m * 0.5f);
         char const* const glass[] = {"red", "blue", "yellow", "green", "violet", "blue"};
         // Panes of 6 by 7 pixels on a grid of 8 by 9 leave two pixels of the dark arch showing as
         // leading. The index needs a hash below 1, since exactly 1 would read past the six names.
         // Blue is listed twice and so comes up twice as often as each other colour.
         for (int y = 0; y < 6; ++y)
             for (int x = 0; x < 3; ++x)
                 fill_rect(c, 21.f + x * 8, 12.f + y * 9, 27.f + x * 8, 19.f + y * 9,
                           palette(glass[static_cast<int>(hash01(seed, x, y) * 6)]) * 1.2f);
         fill_ellipse(c, 32, 16, 5, 5, palette("yellow") * 1.1f);
         // Covers the last two pixels of the bottom row of panes, which runs to y 64.
         fill_rect(c, 16, 62, 48, 64, m * 0.5f);
     }},
    {"shop_sign",
     [](canvas& c, colour, std::uint32_t) {
         window_panes(c, 10, 26, 30, 50, palette("yellow") * 0.9f, palette("wood"));
         fill_rect(c, 36, 30, 54, 64, palette("wood") * 0.8f, {1.3f, 0.6f});
         fill_rect(c, 8, 6, 56, 18, palette("wood"), {1.3f, 0.6f});
         fill_ellipse(c, 32, 12, 4, 4, palette("gold"), {1.4f, 0.6f});
     }},
    {"tapestry",
     [](canvas& c, colour, std::uint32_t) {
         fill_rect(c, 12, 4, 52, 7, palette("bronze"));
         fill_rect(c, 16, 7, 48, 56, palette("crimson"), {1.2f, 0.7f});
         fill_rect(c, 19, 10, 45, 53, palette("red"), {1.2f, 0.7f});
         fill_polygon(c, star(32, 30, 4, 10, 4), palette("gold"));
         // Seven tassels from x 17 to x 47, hanging from the lower hem at y 56.
         for (int x = 17; x < 48; x += 5)
             fill_rect(c, static_cast<float>(x), 56, x + 2.0f, 60, palette("gold"));
     }},
    {"runes",
     [](canvas& c, colour, std::uint32_t seed) {
         for (int i = 0; i < 6; ++i) {
             // Integer division sorts the six runes into two rows of three: i = 4 gives x 28 and y
             // 38.
             float const x = 12 + (i % 3) * 16, y = 14 + (i / 3) * 24;
             colour const glow = palette("violet") * 1.7f;
             // The three strokes use hash keys from i, i + 7 and i + 13. With i below 6 these
             // ranges do not overlap, so the strokes vary independently.
             line(c, x, y, x + 8 * hash01(seed, i), y + 12, 2, glow);
             line(c, x + 8, y, x + 8 * hash01(seed, i + 7), y + 12, 2, glow);
             line(c, x, y + 6 * hash01(seed, i + 13) + 3, x + 8, y + 6, 2, glow);
         }
     }},
    {"shelves",
     [](canvas& c, colour, std::uint32_t seed) {
         fill_rect(c, 4, 0, 60, 64, palette("wood") * 0.45f);
         char const* const spines[] = {"red", "blue", "green", "leather", "violet", "bronze"};
         for (int row = 0; row < 4; ++row) {
             float const top = 2 + row * 16.f;
             // The step is made at the end of the body because it depends on the book's width.
             // That width is at least 3, so the loop ends. Widths are whole numbers, so x stays
             // whole and casting it to int for the hash loses nothing.
             for (float x = 6; x < 58;) {
                 float const w = 3 + std::floor(3 * hash01(seed, static_cast<int>(x), row));
                 float const h = 10 + std::floor(3 * hash01(seed + 1, static_cast<int>(x), row));
                 // Books stand on the shelf at top + 13 and differ in height at the top. The last
                 // one is cut at x 58: starting at 55 with a width of 5, it would otherwise reach
                 // 60 and run under the upright.
                 fill_rect(c, x, top + 13 - h, std::min(58.f, x + w), top + 13,
                           palette(spines[static_cast<int>(hash01(seed + 2, static_cast<int>(x), row) * 6)]),
                           {1.3f, 0.7f});
                 x += w + 1;
             }
             // Shelves follow every 16 pixels; the lowest spans y 63 to 66, so this relies on
             // fill_rect clipping at the canvas edge.
             fill_rect(c, 4, top + 13, 60, top + 16, palette("wood"), {1.3f, 0.6f});
         }
         // The uprights come last and cover the ends of the shelves.
         fill_rect(c, 2, 0, 5, 64, palette("wood"), {1.3f, 0.6f});
         fill_rect(c, 59, 0, 62, 64, palette("wood"), {1.3f, 0.6f});
     }},
    {"timber",
     [](canvas& c, colour, std::uint32_t) {
         // Blends plaster over the surface, leaving some of its texture visible. The x test skips
         // columns 29 to 34, where the middle post goes, and a strip of the same width around the
         // tile's side edge.
         for (int y = 0; y < 64; ++y)
             for (int x = 0; x < 64; ++x)
                 if (y > 4 && y < 58 && (x + 3) % 32 > 5) c.at(x, y) = mix(c.at(x, y), palette("bone"), 0.7f);
         colour const beam = palette("wood") * 0.7f;
         fill_rect(c, 0, 0, 64, 5, beam, {1.3f, 0.6f});
         fill_rect(c, 0, 57, 64, 64, beam, {1.3f, 0.6f});
         fill_rect(c, 29, 0, 35, 64, beam, {1.3f, 0.6f});
         // The two braces mirror each other about x 32, leaning in towards the head of the middle
         // post.
         line(c, 3, 58, 29, 5, 4, beam);
         line(c, 35, 5, 61, 58, 4, beam);
     }},
    {"props",
     [](canvas& c, colour, std::uint32_t) {
         colour const beam = palette("wood");
         fill_rect(c, 8, 6, 15, 64, beam, {1.3f, 0.6f});
         fill_rect(c, 49, 6, 56, 64, beam, {1.3f, 0.6f});
         // Laid over the heads of both posts, which start at y 6, so that it seems to rest on
         // them.
         fill_rect(c, 0, 2, 64, 9, beam * 0.85f, {1.3f, 0.6f});
     }},
    {"niches",
     [](canvas& c, colour m, std::uint32_t) {
         for (float x : {6.f, 36.f}) {
             arched_opening(c, x, x + 22, 14, m * 0.5f);
             // An arched opening always reaches y 64, so this block of wall colour closes its
             // lower part and forms the ledge at y 50.
             fill_rect(c, x, 50, x + 22, 64, m, {1.3f, 0.6f});
             fill_rect(c, x + 2, 25, x + 20, 50, rgb(3, 3, 3));
             fill_ellipse(c, x + 11, 44, 5, 5, palette("bone"), {1.3f, 0.6f});
             fill_rect(c, x + 8, 43, x + 10, 45, rgb(2, 2, 2));
             fill_rect(c, x + 12, 43, x + 14, 45, rgb(2, 2, 2));
         }
     }},
    {"tiles",
     [](canvas& c, colour, std::uint32_t) {
         // The band starts and ends on multiples of 8, so it holds two full rows of tiles. Eight
         // columns make an even count, which lets the checker pattern go on across the side edges.
         for (int y = 24; y < 40; ++y)
             for (int x = 0; x < 64; ++x)
                 c.at(x, y) = ((x / 8 + y / 8) % 2 ? palette("blue") : palette("teal")) *
                              (x % 8 == 0 || y % 8 == 0 ? 0.6f : 1.1f);
     }},
    {"awning",
     [](canvas& c, colour, std::uint32_t) {
         // An even number of stripes keeps red and white alternating from one tile to the next.
         // Rows 23 to 25 are darker and read as the hem.
         for (int y = 8; y < 26; ++y)
             for (int x = 0; x < 64; ++x)
                 c.at(x, y) = ((x / 8) % 2 ? palette("red") : palette("white")) * (y > 22 ? 0.8f : 1.0f);
         fill_rect(c, 14, 34, 50, 64, rgb(4, 3, 2));
         fill_rect(c, 16, 44, 48, 48, palette("wood"), {1.3f, 0.6f});
         // Drawn after the counter, so the goods overlap its top edge and seem to lie on it.
         for (int i = 0; i < 4; ++i)
             fill_ellipse(c, 20.f + i * 8, 42, 3, 3, palette(i % 2 ? "orange" : "yellow"), {1.3f, 0.6f});
     }},
    {"stairs_up",
     [](canvas& c, colour m, std::uint32_t) {
         arched_opening(c, 12, 52, 8, m * 0.55f);
         arched_opening(c, 16, 48, 12, rgb(2, 2, 2));
         // Six steps without gaps, from y 64 up to y 28, where the inner arch begins to curve; one
         // more would stick out past the curve. The factor falls from 1.1 to 0.4 with height.
         for (int i = 0; i < 6; ++i)
             fill_rect(c, 16, 58.f - i * 6, 48, 64.f - i * 6, m * (1.1f - i * 0.14f));
         fill_polygon(c, {{32, 14}, {40, 22}, {24, 22}}, palette("yellow"));
     }},
    {"stairs_down",
     [](canvas& c, colour m, std::uint32_t) {
         arched_opening(c, 12, 52, 8, m * 0.55f);
         arched_opening(c, 16, 48, 12, rgb(2, 2, 2));
         // Each tread is six pixels narrower than the one above it, from x 16 to 48 down to x 25
         // to 39, and darker, so the flight seems to sink away. The arrow below points down,
         // against the upward one of stairs_up.
         for (int i = 0; i < 4; ++i)
             fill_rect(c, 16.f + i * 3, 40.f + i * 6, 48.f - i * 3, 43.f + i * 6, m * (0.9f - i * 0.18f));
         fill_polygon(c, {{24, 16}, {40, 16}, {32, 24}}, palette("yellow"));
     }},
    {"inn_sign",
     [](canvas& c, colour, std::uint32_t) {
         fill_rect(c, 12, 14, 52, 42, palette("wood"), {1.3f, 0.6f});
         fill_rect(c, 22, 20, 38, 36, palette("gold"), {1.3f, 0.6f});
         fill_rect(c, 22, 20, 38, 23, palette("white"));
         // Two strokes meeting at (44, 28) form the handle on the mug's right side.
         line(c, 38, 24, 44, 28, 3, palette("gold"));
         line(c, 44, 28, 38, 33, 3, palette("gold"));
     }},
    {"coin_sign",
     [](canvas& c, colour, std::uint32_t) {
         fill_rect(c, 12, 14, 52, 42, palette("wood"), {1.3f, 0.6f});
         fill_ellipse(c, 32, 28, 10, 10, palette("gold"), {1.4f, 0.6f});
         fill_ellipse(c, 32, 28, 5, 5, palette("gold") * 0.7f);
     }},
    {"guild_sign",
     [](canvas& c, colour, std::uint32_t) {
         fill_rect(c, 12, 14, 52, 42, palette("wood"), {1.3f, 0.6f});
         fill_polygon(c, star(32, 28, 5, 12, 5), palette("violet") * 1.5f);
     }},
    {"torch",
     [](canvas& c, colour, std::uint32_t) {
         fill_rect(c, 28, 36, 36, 40, palette("iron"));
         fill_polygon(c, {{29, 26}, {35, 26}, {33, 46}, {31, 46}}, palette("wood"), {1.3f, 0.6f});
         // Both flames share the base line y 26 with the top of the shaft. The smaller, brighter
         // one must come second or the larger would hide it.
         fill_polygon(c, {{26, 26}, {32, 6}, {38, 26}}, palette("fire"));
         fill_polygon(c, {{29, 26}, {32, 14}, {35, 26}}, palette("yellow") * 1.1f);
     }},
    {"black",
     [](canvas& c, colour, std::uint32_t) {
         for (int y = 0; y < 64; ++y)
             for (int x = 0; x < 64; ++x)
                 c.at(x, y) = c.at(x, y) * 0.12f;
     }},
    {"spores",
     [](canvas& c, colour, std::uint32_t seed) {
         for (int i = 0; i < 14; ++i) {
             // The extra hash argument gives y a value of its own; with the same key as x, the
             // specks would lie on a diagonal.
             float const x = 4 + 56 * hash01(seed, i), y = 4 + 56 * hash01(seed, i, 1);
             fill_rect(c, x - 1, y - 1, x + 1, y + 1, i % 3 ? palette("slime") * 1.2f : palette("ice"));
         }
     }},
    {"trunks",
     [](canvas& c, colour, std::uint32_t seed) {
         for (int y = 0; y < 64; ++y)
             for (int x = 0; x < 64; ++x) {
                 // Two trunks per tile, round in section: lit on the left, dark between them.
                 float const u = static_cast<float>((x + 4) % 32) / 32, side = std::abs(u - 0.5f) * 2;
                 // Dividing x by 4 but y by 16 draws the bark out into upright streaks.
                 float const bark = 0.8f + 0.3f * fractal_noise(seed, x / 4.0f, y / 16.0f, 16, 2);
                 // side is 0 on a trunk's axis and 1 midway between trunks, and the u term darkens
                 // the right flank. Before bark, x 12 on the axis gets 1.025, while x 0 and x 24,
                 // equally far from it, get about 0.67 and 0.48.
                 c.at(x, y) = side > 0.9f ? rgb(2, 3, 1)
                                          : palette("wood") * ((1.15f - side * 0.6f - u * 0.25f) * bark);
             }
     }},
    {"curtain",
     [](canvas& c, colour m, std::uint32_t seed) {
         for (int y = 4; y < 64; ++y)
             for (int x = 0; x < 64; ++x) {
                 // The folds repeat every 16 pixels. The hash shifts each group of eight columns
                 // by up to three pixels, which keeps the folds from looking even.
                 float const fold = std::sin((static_cast<float>(x) + 3 * hash01(seed, x / 8)) * pi / 8);
                 c.at(x, y) = m * (0.75f + 0.3f * fold) * (y > 56 ? 0.85f : 1.0f);
             }
         fill_rect(c, 0, 0, 64, 4, palette("wood"), {1.3f, 0.6f});
     }},
    {"sun",
     [](canvas& c, colour, std::uint32_t) {
         fill_polygon(c, star(32, 30, 12, 14, 8), palette("gold"), {1.3f, 0.6f});
         fill_ellipse(c, 32, 30, 7, 7, palette("yellow") * 1.1f, {1.3f, 0.6f});
     }},
    {"crown",
     [](canvas& c, colour, std::uint32_t) {
         fill_polygon(c, {{20, 38}, {20, 22}, {26, 30}, {32, 18}, {38, 30}, {44, 22}, {44, 38}},
                      palette("gold"), {1.3f, 0.6f});
         fill_ellipse(c, 32, 33, 3, 3, palette("red"));
     }},
    {"relics",
     [](canvas& c, colour, std::uint32_t) {
         fill_ellipse(c, 32, 32, 14, 14, palette("iron"), {1.3f, 0.6f});
         char const* const gems[] = {"red", "blue", "leaf", "yellow"};
         // Goes in step with gems: entry i of one belongs to entry i of the other. Each stone sits
         // 10 pixels from the centre with radius 4, so it just touches the rim of the disc.
         point const at[] = {{32, 22}, {22, 32}, {42, 32}, {32, 42}};
         for (int i = 0; i < 4; ++i)
             fill_ellipse(c, at[i].x, at[i].y, 4, 4, palette(gems[i]) * 1.2f, {1.4f, 0.6f});
     }},
    {"grille",
     [](canvas& c, colour, std::uint32_t) {
         fill_rect(c, 22, 8, 42, 24, rgb(2, 2, 2));
         // Four bars at x 25, 30, 35 and 40; the last ends flush with the opening at x 42.
         for (int x = 25; x < 42; x += 5)
             fill_rect(c, static_cast<float>(x), 8, x + 2.0f, 24, palette("iron") * 1.4f);
         fill_ellipse(c, 32, 36, 4, 4, palette("iron") * 1.3f);
     }},
    {"keyhole",
     [](canvas& c, colour, std::uint32_t) {
         fill_rect(c, 26, 26, 38, 44, palette("iron") * 1.4f, {1.3f, 0.6f});
         fill_ellipse(c, 32, 32, 2.5f, 2.5f, rgb(1, 1, 1));
         // Starts inside the round hole above it, so the two shapes join into one keyhole.
         fill_polygon(c, {{31, 33}, {33, 33}, {34, 40}, {30, 40}}, rgb(1, 1, 1));
     }},
    {"seam",
     [](canvas& c, colour, std::uint32_t) {
         // Darkens a single column left of the middle. When texture mirrors the face, a matching
         // column appears on the other side of the middle.
         for (int y = 2; y < 62; ++y)
             c.at(31, y) = c.at(31, y) * 0.7f;
     }},
    {"cracks",
     [](canvas& c, colour, std::uint32_t seed) {
         for (int k = 0; k < 2; ++k) {
             float x = 16 + 32 * hash01(seed, k), y = 4;
             // Steps of 7 from y 4 make eight segments ending at y 60. Taking y into the hash lets
             // each segment bend on its own, by at most four pixels sideways.
             while (y < 60) {
                 float const nx = x + 8 * (hash01(seed, k, static_cast<int>(y)) - 0.5f);
                 line(c, x, y, nx, y + 7, 1.5f, rgb(3, 3, 3));
                 // The next segment starts from the clamped point, which stops a crack from
                 // wandering off the sides.
                 x = std::clamp(nx, 6.f, 58.f), y += 7;
             }
         }
     }},
};

} // namespace

// Names must match exactly and the first matching row wins, so a second row of the same name would
// never be reached. An empty name throws like an unknown one, which is why texture tests for it
// before calling.
void draw_wall_feature(canvas& c, std::string const& name, colour m, std::uint32_t seed) {
    for (auto const& f : wall_features)
        if (name == f.name) return f.draw(c, m, seed);
    throw std::runtime_error("unknown wall feature: " + name);
}

} // namespace tools::world_art
