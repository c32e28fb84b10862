// The pictures the game shell draws flat on the screen: frame sets, the
// selection frame and equipped fill, spell icons, title art, sky and compass.
#include "tools/pictures.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tools {

namespace {

constexpr float pi = 3.14159265f;

// Two frame sets of the same construction: steel-blue with gold trim for the
// main campaign, violet with silver trim for the second.
struct frame_colours {
    // The bar and the corner share edge, trim and the two body tones; gem is used by the corner
    // alone and fill_base by the background alone.
    colour edge, trim, body_dark, body_light, gem, fill_base;
};

// Any name other than "main" gets the violet set; a misspelt set is not reported.
frame_colours frame_set(std::string const& set) {
    if (set == "main")
        return {rgb(1, 2, 4), rgb(27, 21, 7), rgb(8, 10, 15), rgb(16, 19, 25), rgb(8, 16, 29), rgb(3, 4, 6)};
    return {rgb(3, 1, 5), rgb(23, 23, 26), rgb(10, 5, 14), rgb(18, 11, 23), rgb(24, 10, 28), rgb(4, 2, 6)};
}

// The horizontal edge: a rounded bar seen edge-on, symmetric top to bottom,
// cut into plates by a dark seam every 8 pixels.
canvas frame_edge(frame_colours const& k) {
    canvas c(8, 8);
    colour const rows[8] = {k.edge,       k.trim,      k.body_dark, k.body_light,
                            k.body_light, k.body_dark, k.trim,      k.edge};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            c.at(x, y) = rows[y];
    // The seam darkens the body rows 2 to 5 of the last column and leaves trim and edge unbroken,
    // so a row of these tiles shows one seam per 8 pixels.
    for (int y = 2; y < 6; ++y)
        c.at(7, y) = k.body_dark * 0.6f;
    // The highlight sits in column 0, right after the seam of the tile to the left, so a plate
    // seems to catch light where it begins.
    for (int y : {3, 4})
        c.at(0, y) = mix(k.body_light, k.trim, 0.35f);
    return c;
}

// Corner: a square boss with a trimmed rim lit from the upper left and a gem.
canvas frame_corner(frame_colours const& k) {
    canvas c(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool const rim = x == 0 || y == 0 || x == 7 || y == 7;
            bool const trim = x == 1 || y == 1 || x == 6 || y == 6;
            // Splits the boss along its diagonal: (1, 5) sums to 6 and is lit, (1, 6) sums to 7
            // and is not.
            bool const lit = x + y < 7;
            // The rim is tested before the trim because border pixels such as (0, 1) satisfy both
            // conditions and must stay edge-coloured.
            c.at(x, y) = rim ? k.edge : trim ? (lit ? k.trim : k.trim * 0.65f) : k.body_dark;
        }
    // The gem is the middle 2 by 2 block, brightest at the upper left and darkest at the lower
    // right to agree with the rim's light. The two body pixels at (2, 2) and (5, 5) carry the same
    // light outwards.
    c.at(3, 3) = k.gem * 1.1f;
    c.at(4, 3) = k.gem;
    c.at(3, 4) = k.gem;
    c.at(4, 4) = k.gem * 0.6f;
    c.at(2, 2) = k.body_light;
    c.at(5, 5) = k.body_dark * 0.6f;
    return c;
}

// Background: dark, low-contrast grain that tiles in both directions.
canvas frame_fill(frame_colours const& k, std::uint32_t seed) {
    canvas c(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            float const h = hash01(seed, x, y);
            // Brightens one diagonal in four. As 4 divides the tile size of 8, the diagonals run
            // on across tile borders: (7, 1) sums to 8, and so does its continuation at (8, 0),
            // which is pixel (0, 0) of the next tile.
            float const wave = ((x + y) % 4 == 0) ? 1.0f : 0.0f;
            // With h at 0.5 the factor is 0.85 + 0.15 = 1.0 off the diagonals and 1.12 on them,
            // which keeps the contrast low.
            c.at(x, y) = k.fill_base * (0.85f + 0.3f * h + 0.12f * wave);
        }
    return c;
}

// Frame pieces are tiny and must keep their symmetry: whole 5-bit levels, no dithering.
canvas snapped(canvas c) {
    // Works on the by-value copy and leaves alpha alone. The main set's seam, for example, has a
    // red of 8 * 0.6 = 4.8, which becomes 5.
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            colour& p = c.at(x, y);
            p = {std::round(p.r), std::round(p.g), std::round(p.b), p.a};
        }
    return c;
}

// Builds one 8 by 8 piece of a set. Fill, "h" and "v" are matched by name, and whatever else is
// asked for comes back as the corner, without an error. The two sets use different seeds so that
// their grain differs.
canvas frame_piece(std::string const& set, std::string const& piece) {
    frame_colours const k = frame_set(set);
    if (piece == "fill") return frame_fill(k, set == "main" ? 43 : 846);
    if (piece == "h") return frame_edge(k);
    // The vertical edge is the horizontal one with x and y swapped, so a change to frame_edge
    // reaches both: the seam of column 7 becomes row 7 and the highlight of column 0 becomes row
    // 0.
    if (piece == "v") {
        canvas const h = frame_edge(k);
        canvas c(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                c.at(x, y) = h.at(y, x);
        return c;
    }
    return frame_corner(k);
}

// Draws three nested one-pixel rings and then bright brackets running 10 pixels along both sides
// of the corners. The brackets overwrite the outermost ring, so they have to come second. Pixels
// further in keep the value a new canvas gives them.
canvas selection_frame() {
    canvas c(64, 64);
    colour const rows[3] = {rgb(31, 28, 12), rgb(28, 21, 4), rgb(17, 11, 1)};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Distance to the nearest border, which picks the ring: (5, 62) gives min(5, 62, 58,
            // 1) = 1, the middle colour.
            int const d = std::min({x, y, 63 - x, 63 - y});
            if (d < 3) c.at(x, y) = rows[d];
        }
    // Brighter brackets at the corners.
    for (int i = 0; i < 10; ++i)
        for (auto [x, y] : {std::pair{i, 0},
                            {0, i},
                            {63 - i, 0},
                            {63, i},
                            {i, 63},
                            {0, 63 - i},
                            {63 - i, 63},
                            {63, 63 - i}})
            c.at(x, y) = rgb(31, 31, 22);
    return c;
}

canvas equipped_fill() {
    canvas c(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // A two-over-two weave: diagonal threads crossing every 4 pixels.
            bool const a = ((x + y) & 3) < 2, b = ((x - y + 8) & 3) < 2;
            // Where both threads cross the pixel is brightest, where neither runs it is darkest:
            // (0, 0) lies on both, (0, 1) on the first alone, (1, 1) on the second alone and (2,
            // 0) on neither. The 8 added above keeps x - y, at least -7, from going negative
            // without changing it modulo 4. The pattern repeats after 4 pixels, so the 8-pixel
            // tile joins up.
            c.at(x, y) = a && b ? rgb(17, 12, 2) : a ? rgb(12, 8, 1) : b ? rgb(9, 6, 1) : rgb(5, 3, 0);
        }
    return c;
}

// --- spell icons -----------------------------------------------------------

void badge(canvas& c, colour hue) {
    // Returns the outline of a rounded square as four quarter arcs of 7 points; the straight sides
    // arise between the end of one arc and the start of the next. The 32 is the icon size, so
    // badge fits a 32 by 32 canvas.
    auto rounded = [](float inset, float r) {
        std::vector<point> p;
        float const lo = inset, hi = 32 - inset;
        point const centres[4] = {{hi - r, lo + r}, {hi - r, hi - r}, {lo + r, hi - r}, {lo + r, lo + r}};
        for (int q = 0; q < 4; ++q)
            for (int i = 0; i <= 6; ++i) {
                // Quarter q starts at straight up and turns clockwise on screen, as y grows
                // downwards, so the centres must be listed from the upper right clockwise. For
                // inset 0 and radius 6 the first arc runs from (26, 0) to (32, 6).
                float const a = (static_cast<float>(q) + static_cast<float>(i) / 6) * pi / 2 - pi / 2;
                p.push_back({centres[q].x + r * std::cos(a), centres[q].y + r * std::sin(a)});
            }
        return p;
    };
    // Painted from the outside in: a dark rim of 1 pixel, a hued band of 2 and a dark field. Inset
    // plus radius is 6 in all three, so their corners share centres and the bands keep their width
    // round the bends; change both numbers together.
    fill_polygon(c, rounded(0, 6), rgb(1, 1, 2));
    fill_polygon(c, rounded(1, 5), hue * 0.75f, {1.4f, 0.5f});
    fill_polygon(c, rounded(3, 3), hue * 0.22f, {1.3f, 0.6f});
}

// Paints a badge in the spell's hue and the motif of the given kind over it. The badge covers most
// of the canvas and so has to come first, and within a motif the later shapes lie over the earlier
// ones. An unknown kind throws.
canvas spell_icon(std::string const& kind) {
    canvas c(32, 32);
    colour const white = rgb(31, 31, 30);
    if (kind == "spark") {
        badge(c, rgb(20, 8, 26));
        fill_polygon(c, star(16, 16, 8, 12, 4, 0.2f), rgb(24, 12, 30));
        fill_polygon(c, star(16, 16, 4, 8, 3), rgb(14, 30, 12));
        fill_ellipse(c, 16, 16, 2.5f, 2.5f, white);
        for (auto [x, y] : {std::pair{7, 8}, {25, 9}, {8, 24}, {24, 24}})
            fill_rect(c, static_cast<float>(x), static_cast<float>(y), x + 2.0f, y + 2.0f, rgb(18, 31, 14));
    } else if (kind == "heal") {
        badge(c, rgb(8, 22, 10));
        fill_ellipse(c, 16, 16, 11, 11, rgb(6, 16, 7));
        // Both green bars go down before both white ones. The white bars are 2 pixels smaller on
        // each side, which leaves a green border, and a green bar painted later would cut through
        // the white cross.
        fill_rect(c, 12, 6, 20, 26, rgb(14, 28, 14));
        fill_rect(c, 6, 12, 26, 20, rgb(14, 28, 14));
        fill_rect(c, 14, 8, 18, 24, white);
        fill_rect(c, 8, 14, 24, 18, white);
    } else if (kind == "ice") {
        badge(c, rgb(8, 14, 28));
        std::vector<point> shard{{24, 5}, {28, 9}, {10, 27}, {5, 27}, {5, 22}};
        fill_polygon(c, shard, rgb(22, 28, 31));
        // The same outline without the corner (5, 22), in a darker tone: what stays light is the
        // strip along the shard's upper left side.
        fill_polygon(c, {{24, 5}, {28, 9}, {10, 27}, {5, 27}}, rgb(12, 19, 29));
        line(c, 23, 8, 8, 23, 1.2f, white);
    } else if (kind == "poison") {
        badge(c, rgb(14, 20, 4));
        for (auto [x, y, r] : {std::tuple{11.f, 18.f, 6.f},
                               {20.f, 17.f, 7.f},
                               {15.f, 11.f, 6.f},
                               {23.f, 22.f, 4.5f},
                               {9.f, 23.f, 4.f}})
            fill_ellipse(c, x, y, r, r * 0.9f, rgb(22, 28, 6), {1.25f, 0.7f});
        line(c, 10, 18, 15, 15, 1.5f, rgb(10, 14, 2));
        line(c, 17, 20, 23, 18, 1.5f, rgb(10, 14, 2));
        fill_ellipse(c, 14, 9, 1.5f, 1.5f, rgb(30, 31, 20));
    } else if (kind == "bolt") {
        badge(c, rgb(8, 12, 26));
        std::vector<point> zig{{19, 3}, {9, 17}, {15, 17}, {11, 29}, {24, 13}, {17, 13}, {22, 3}};
        fill_polygon(c, zig, rgb(16, 22, 31));
        std::vector<point> core{{19.5f, 5},  {11.5f, 16}, {16.5f, 16}, {13.5f, 25},
                                {21.5f, 14}, {15.5f, 14}, {20.5f, 5}};
        // The core lies inside the first zigzag, so the blue beneath remains as a border round the
        // white.
        fill_polygon(c, core, white);
    } else if (kind == "fire") {
        badge(c, rgb(26, 10, 2));
        fill_polygon(c, {{8, 14}, {27, 4}, {19, 12}, {29, 11}, {20, 17}, {26, 20}, {14, 24}}, rgb(29, 12, 1));
        // The three discs shrink from 8 to 5 to 2.5 while their centres move one pixel left and
        // down each time, so the hottest spot sits at the lower left, away from the tails that
        // stream to the upper right.
        fill_ellipse(c, 13, 19, 8, 8, rgb(31, 17, 2));
        fill_ellipse(c, 12, 20, 5, 5, rgb(31, 27, 8));
        fill_ellipse(c, 11, 21, 2.5f, 2.5f, white);
    } else if (kind == "frost") {
        badge(c, rgb(10, 16, 26));
        for (int i = 0; i < 6; ++i) {
            // Six arms 60 degrees apart, the first straight up: for i = 0 the tip is (16, 4). Two
            // side twigs of 4 pixels leave each arm 7 pixels from the middle, turned 0.9 radians
            // to either side of its direction.
            float const a = pi / 3 * static_cast<float>(i) - pi / 2;
            float const ex = 16 + 12 * std::cos(a), ey = 16 + 12 * std::sin(a);
            line(c, 16, 16, ex, ey, 2.2f, white);
            float const mx = 16 + 7 * std::cos(a), my = 16 + 7 * std::sin(a);
            for (float s : {-1.f, 1.f})
                line(c, mx, my, mx + 4 * std::cos(a + s * 0.9f), my + 4 * std::sin(a + s * 0.9f), 1.6f,
                     rgb(24, 29, 31));
        }
        fill_ellipse(c, 16, 16, 2.5f, 2.5f, rgb(20, 26, 31));
    } else if (kind == "skull") {
        badge(c, rgb(12, 4, 18));
        // Three wisps, each 2 pixels further left and down than the one before, with half-widths
        // of 5, 4 and 3; the skull is painted afterwards.
        for (int i = 0; i < 3; ++i)
            fill_ellipse(c, 24.f - static_cast<float>(i) * 2, 22.f + static_cast<float>(i) * 2,
                         5.f - static_cast<float>(i), 2, rgb(14, 6, 20));
        fill_ellipse(c, 14, 14, 8, 8, rgb(24, 19, 28), {1.2f, 0.7f});
        fill_rect(c, 10, 18, 18, 25, rgb(21, 16, 25));
        fill_ellipse(c, 11, 14, 2.5f, 3, rgb(1, 0, 2));
        fill_ellipse(c, 17, 14, 2.5f, 3, rgb(1, 0, 2));
        fill_rect(c, 13.5f, 18, 14.5f, 20, rgb(1, 0, 2));
        // Dark slots at x = 11, 13, 15 and 17 in the jaw, which spans 10 to 18, leave four teeth
        // one pixel wide.
        for (int x = 11; x < 18; x += 2)
            fill_rect(c, static_cast<float>(x), 22, x + 1.0f, 25, rgb(4, 1, 6));
    } else {
        throw std::runtime_error("unknown spell icon: " + kind);
    }
    return c;
}

// --- title art ---------------------------------------------------------------

// Title layers are subtracted from a pale background: low values leave a
// coloured trail; where the copies pile up the emblem turns black.
canvas title_layer(std::string const& kind, font const& f) {
    canvas c(160, 120);
    colour const ink = kind == "sun" ? rgb(1, 2, 4) : kind == "blades" ? rgb(1, 3, 3) : rgb(2, 2, 3);
    // Holes are erased instead of painted over, so a shape's order matters: a cut also removes
    // whatever was drawn there before it.
    auto cut = [&](std::vector<point> const& p) { erase_polygon(c, p); };
    if (kind == "sun") {
        fill_polygon(c, star(80, 60, 16, 56, 34), ink);
        fill_ellipse(c, 80, 60, 36, 36, ink);
        // Leaves the rays and a ring between radius 30 and 36. It clears everything inside, so the
        // eye must be added after it.
        cut(ellipse_points(80, 60, 30, 30, 64));
        // An eye inside the ring.
        std::vector<point> eye;
        // The upper lid from left to right, from (56, 60) over (80, 44) to (104, 60). The loop
        // below comes back along the lower lid through (80, 76) and leaves out both corners, which
        // are already in the outline, so the eye has 21 + 19 = 40 points.
        for (int i = 0; i <= 20; ++i) {
            float const t = static_cast<float>(i) / 20;
            eye.push_back({56 + 48 * t, 60 - 16 * std::sin(pi * t)});
        }
        for (int i = 1; i < 20; ++i) {
            float const t = 1 - static_cast<float>(i) / 20;
            eye.push_back({56 + 48 * t, 60 + 16 * std::sin(pi * t)});
        }
        fill_polygon(c, eye, ink);
        cut(ellipse_points(80, 60, 11, 11, 40));
        fill_ellipse(c, 80, 60, 6, 6, ink);
    } else if (kind == "blades") {
        line(c, 30, 108, 128, 14, 7, ink);   // staff
        fill_ellipse(c, 131, 11, 9, 9, ink); // its orb
        // Comes after the staff because the staff's end reaches into the orb and would otherwise
        // show in the hole.
        cut(ellipse_points(131, 11, 4, 4, 20));
        fill_polygon(c, {{126, 104}, {133, 98}, {46, 14}, {38, 10}, {40, 18}}, ink); // sword blade
        line(c, 106, 90, 122, 74, 7, ink);                                           // guard
        line(c, 126, 104, 140, 116, 5, ink);                                         // grip
        fill_ellipse(c, 142, 117, 4, 4, ink);
    } else if (kind == "word") {
        // The colour callback ignores its arguments, so the lettering is flat ink, unlike the
        // graded lettering of final_title.
        draw_text(c, f, "KORVANTHINE", 80, 34, 32, [&](float, float) { return ink; });
        fill_rect(c, 12, 34, 148, 37, ink);
        fill_rect(c, 12, 63, 148, 66, ink);
        fill_polygon(c, star(80, 84, 4, 12, 4), ink);
        fill_polygon(c, star(80, 18, 4, 10, 3), ink);
    } else {
        throw std::runtime_error("unknown title layer: " + kind);
    }
    return c;
}

// The final title picture. It is later tinted to (0.25, 0, 0.5), so it reads
// by its red and blue light; the middle band (rows 80 to 177) stays calm under
// the menu, so the portal, its light and the figure all keep below it.
canvas final_title(font const& f) {
    // Painted back to front: sky and stars, the portal's glow, the portal, the ground, the figure
    // and the lettering. The ground has to follow the portal, whose ellipses reach below it, and
    // the figure has to follow both to stand out dark against the light.
    canvas c(320, 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            float const t = static_cast<float>(y) / 239;
            colour sky = mix(rgb(2, 1, 6), rgb(9, 3, 14), t);
            float const n = fractal_noise(836, static_cast<float>(x) / 16, static_cast<float>(y) / 16, 20, 3);
            c.at(x, y) = sky * (0.85f + 0.3f * n);
            // If the hash spreads evenly from 0 to 1, about 4 pixels in 1000 become stars; the row
            // limit keeps them out of the lower part.
            if (hash01(8360, x, y) > 0.996f && y < 140) c.at(x, y) = rgb(24, 22, 28);
        }
    // A glowing portal low in the picture, its light fading in below the band.
    float const px = 160, py = 226, band_end = 178;
    for (int y = static_cast<int>(band_end); y < 240; ++y)
        for (int x = 60; x < 260; ++x) {
            // Scaling by 40 and 50 makes the glow taller than wide. It ends at d = 2.2, which is
            // 88 pixels to either side or columns 72 to 248, so the loop's range of 60 to 260 does
            // not clip it.
            float const dx = (static_cast<float>(x) - px) / 40, dy = (static_cast<float>(y) - py) / 50;
            float const d = std::sqrt(dx * dx + dy * dy);
            // Fades the light in over 24 rows, from 0 at row 178 through 0.5 at row 190 to 1 at
            // row 202. Without it the glow would begin at a hard horizontal line.
            float const rise = std::min(1.0f, (static_cast<float>(y) - band_end) / 24);
            if (d < 2.2f) c.put(x, y, {20, 8, 30, 0.35f * rise * std::max(0.0f, 1 - d / 2.2f)});
        }
    // The largest ellipse has its top at 226 - 44 = 182, still below the calm band; a taller
    // portal would enter it.
    fill_ellipse(c, px, py, 34, 44, rgb(22, 12, 28));
    fill_ellipse(c, px, py, 29, 39, rgb(30, 24, 31));
    fill_ellipse(c, px, py, 23, 34, rgb(26, 14, 31));
    // The centre sinks by 4 as the height radius shrinks by 4, so all five ellipses share a bottom
    // at y = 255 while their tops step down from 197 by 8 each. The nested shapes look like a
    // passage leading inwards.
    for (int i = 0; i < 5; ++i)
        fill_ellipse(c, px, py + 4 * static_cast<float>(i), 18.f - 3 * static_cast<float>(i),
                     29.f - 4 * static_cast<float>(i),
                     rgb(28.f - static_cast<float>(i), 20.f + 2 * static_cast<float>(i), 31));
    // Ground and rocks in silhouette.
    std::vector<point> ground{{0, 240}, {0, 214}};
    // A ridge point every 8 pixels. Within 70 pixels of the middle the ridge lies 8 lower, which
    // opens a dip in front of the portal. The points before and after the loop close the polygon
    // along the bottom edge.
    for (int x = 0; x <= 320; x += 8)
        ground.push_back(
            {static_cast<float>(x), 214 + 8 * fractal_noise(7, static_cast<float>(x) / 24, 0, 14, 2) +
                                        (std::abs(x - 160) < 70 ? 8.f : 0.f)});
    ground.push_back({320, 240});
    fill_polygon(c, ground, rgb(2, 1, 3));
    // The sorceress before the portal: robe, hood, raised staff.
    colour const dark = rgb(1, 0, 2);
    // The body parts and the staff share one near-black colour, so the overlapping pieces merge
    // into a single silhouette. The star is drawn after the staff to cap it.
    fill_polygon(c, {{160, 198}, {148, 240}, {172, 240}}, dark);
    fill_polygon(c, {{160, 193}, {152, 206}, {168, 206}}, dark);
    fill_ellipse(c, 160, 195, 5, 6, dark);
    line(c, 167, 208, 179, 201, 3, dark);
    line(c, 180, 240, 180, 190, 2.5f, dark);
    fill_polygon(c, star(180, 188, 4, 7, 2), rgb(31, 26, 31));
    line(c, 153, 208, 146, 222, 3, dark);
    // Title lettering at the top, gold fading to red, with a dark outline.
    canvas letters(320, 240);
    // The lettering gets a canvas of its own so that outline works on the letters and not on the
    // scene. The gradient is pure gold up to v = 0.1875, half mixed at 0.5 and fully red from
    // 0.8125 on.
    draw_text(letters, f, "KORVANTHINE", 160, -4, 60, [](float v, float) {
        return mix(rgb(31, 30, 24), rgb(30, 10, 22), std::clamp(v * 1.6f - 0.3f, 0.0f, 1.0f));
    });
    // Copied before the letters get their own outline, so the two borders keep separate colours.
    // The shadow is drawn first, 2 pixels right and 3 down, and the letters then lie over it.
    canvas shadow = letters;
    outline(shadow, rgb(2, 0, 4));
    c.draw(shadow, 2, 3);
    outline(letters, rgb(4, 0, 8));
    c.draw(letters, 0, 0);
    fill_rect(c, 40, 57, 280, 58, rgb(22, 14, 26));
    return c;
}

canvas sky() {
    canvas c(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The 64 pixels span 4 noise units across but 8 down, which stretches the wisps
            // sideways.
            float const n = fractal_noise(886, static_cast<float>(x) / 16, static_cast<float>(y) / 8, 4, 3);
            // Noise up to 0.5 leaves the sky at 31, and from 0.7 on the wisp is full and the value
            // 28; at 0.6 it is 29.5. The picture is thus a nearly white grey.
            float const wisp = std::clamp((n - 0.5f) * 5, 0.0f, 1.0f);
            float const v = 31 - 3 * wisp;
            c.at(x, y) = rgb(v, v, v);
        }
    return c;
}

canvas needle() {
    canvas c(64, 64);
    colour const north = rgb(28, 4, 3), tail = rgb(26, 26, 24);
    // Each half of the needle is split along its axis into a lighter left and a darker right
    // triangle, which gives it a ridge. Both halves are 27 pixels long from the centre at (32,
    // 32). The hub comes after the outline, so it covers the joint and has no outline itself.
    fill_polygon(c, {{32, 5}, {26.5f, 32}, {32, 32}}, north * 1.1f);
    fill_polygon(c, {{32, 5}, {32, 32}, {37.5f, 32}}, north * 0.7f);
    fill_polygon(c, {{26.5f, 32}, {32, 59}, {32, 32}}, tail);
    fill_polygon(c, {{32, 32}, {32, 59}, {37.5f, 32}}, tail * 0.75f);
    outline(c, rgb(2, 1, 1));
    fill_ellipse(c, 32, 32, 3.5f, 3.5f, rgb(28, 22, 7), {1.3f, 0.6f});
    return c;
}

canvas dial() {
    canvas c(64, 64);
    // Discs from large to small, since a larger one painted later would hide those before it: dark
    // rim, metal ring, dark groove and face.
    fill_ellipse(c, 32, 32, 32, 32, rgb(3, 2, 1));
    fill_ellipse(c, 32, 32, 31, 31, rgb(19, 12, 5), {1.4f, 0.45f});
    fill_ellipse(c, 32, 32, 26, 26, rgb(8, 5, 2));
    fill_ellipse(c, 32, 32, 25, 25, rgb(4, 5, 8), {1.2f, 0.8f});
    for (int i = 0; i < 16; ++i) {
        float const a = pi / 8 * static_cast<float>(i);
        // Marks stand 22.5 degrees apart and end at radius 24, just inside the face's 25. They are
        // 7 pixels long at the quarter turns, 4 at the eighths and 2 between. Sine for x and minus
        // cosine for y put i = 0 at the top and go clockwise, so i = 4 runs from (49, 32) to (56,
        // 32).
        float const r0 = (i % 4 == 0) ? 17.f : (i % 2 == 0 ? 20.f : 22.f);
        line(c, 32 + r0 * std::sin(a), 32 - r0 * std::cos(a), 32 + 24 * std::sin(a), 32 - 24 * std::cos(a),
             i % 2 ? 1.0f : 1.6f, rgb(12, 13, 16));
    }
    // The forward mark.
    fill_polygon(c, {{32, 3}, {28, 10}, {36, 10}}, rgb(30, 25, 9));
    fill_ellipse(c, 32, 32, 6, 6, rgb(7, 8, 11));
    return c;
}

} // namespace

std::span<picture_routine const> shell_routines() {
    using E = picture_entry const&;
    using F = font const&;
    // Static, because the returned span and the pointer draw_picture takes into it outlive this
    // call. The lambdas capture nothing, which lets them convert to the plain function pointers of
    // picture_routine. Frame pieces and the equipped fill go through snapped.
    static constexpr picture_routine table[] = {
        {"frame", [](E e, F) { return snapped(frame_piece(e.param("set"), e.param("piece"))); }},
        {"selection", [](E, F) { return selection_frame(); }},
        {"equipped", [](E, F) { return snapped(equipped_fill()); }},
        {"spell", [](E e, F) { return spell_icon(e.param("kind")); }},
        {"emblem", [](E e, F f) { return title_layer(e.param("kind"), f); }},
        {"title", [](E, F f) { return final_title(f); }},
        {"sky", [](E, F) { return sky(); }},
        {"needle", [](E, F) { return needle(); }},
        {"dial", [](E, F) { return dial(); }},
    };
    return table;
}

canvas draw_icon(font const& f) {
    canvas c(32, 32);
    // A dark rim of 1 pixel, a metal ring of 3 and a dark field, with the letter painted last.
    fill_ellipse(c, 16, 16, 16, 16, rgb(2, 2, 4));
    fill_ellipse(c, 16, 16, 15, 15, rgb(16, 19, 25), {1.4f, 0.5f});
    fill_ellipse(c, 16, 16, 12, 12, rgb(4, 5, 9));
    draw_text(c, f, "K", 16, 0, 32, [](float v, float) { return mix(rgb(31, 27, 12), rgb(26, 15, 3), v); });
    return c;
}

} // namespace tools

namespace tools {

// The exit screen's advertisement of one of our other games: a scene, the
// game's name large in the middle, dark bands where the screen writes its
// heading (top) and link (bottom).
canvas draw_preview(std::string const& scene, std::string const& title, font const& f) {
    canvas c(640, 480);
    // Any scene other than "lanterns" is drawn as the islands by day.
    bool const night = scene == "lanterns";
    colour const top = night ? rgb(1, 2, 7) : rgb(10, 18, 30),
                 bottom = night ? rgb(8, 5, 14) : rgb(28, 24, 22);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            float const n =
                fractal_noise(night ? 1 : 2, static_cast<float>(x) / 40, static_cast<float>(y) / 25, 16, 3);
            c.at(x, y) = mix(top, bottom, static_cast<float>(y) / 479) * (0.9f + 0.2f * n);
            if (night && y < 260 && hash01(31, x, y) > 0.997f) c.at(x, y) = rgb(26, 26, 30);
        }
    if (night) {
        // Rooftops of a town with lit windows and hanging lanterns.
        for (int i = 0; i < 11; ++i) {
            // Houses start 60 pixels apart and are 50 to 70 wide for a hash from 0 to 1, so some
            // overlap and others leave a gap. The last starts at 590 and reaches at least 640, the
            // right edge.
            float const x0 = static_cast<float>(i) * 60 - 10, w = 50 + 20 * hash01(5, i),
                        h = 90 + 90 * hash01(6, i);
            float const base = 420;
            fill_rect(c, x0, base - h, x0 + w, 480, rgb(3, 2, 6));
            fill_polygon(c, {{x0 - 6, base - h}, {x0 + w / 2, base - h - 34}, {x0 + w + 6, base - h}},
                         rgb(4, 2, 7));
            // Three rows of two windows. The key i * 8 + wy differs for every house and row, as wy
            // stays below 8, so houses are lit independently.
            for (int wy = 0; wy < 3; ++wy)
                for (int wx = 0; wx < 2; ++wx)
                    if (hash01(7, i * 8 + wy, wx) > 0.4f)
                        fill_rect(c, x0 + 10 + wx * 20, base - h + 20 + wy * 30, x0 + 18 + wx * 20,
                                  base - h + 32 + wy * 30, rgb(30, 22, 8));
        }
        for (int i = 0; i < 9; ++i) {
            // The index serves as an angle in radians, so the lanterns hang at uneven heights
            // between 270 and 330. The lantern is painted over the lower end of its cord.
            float const x = 40 + static_cast<float>(i) * 70, y = 300 + 30 * std::sin(static_cast<float>(i));
            line(c, x, y - 40, x, y - 8, 1.5f, rgb(6, 4, 8));
            fill_ellipse(c, x, y, 9, 11, rgb(31, 18, 4));
            fill_ellipse(c, x, y, 5, 7, rgb(31, 29, 14));
        }
    } else {
        // Floating islands with a forge's fire and rising sparks.
        for (int i = 0; i < 4; ++i) {
            float const cx = 90 + static_cast<float>(i) * 150, cy = 300 - 60 * hash01(9, i),
                        w = 70 + 30 * hash01(10, i);
            fill_polygon(c,
                         {{cx - w, cy},
                          {cx + w, cy},
                          {cx + w * 0.4f, cy + 50},
                          {cx, cy + 90},
                          {cx - w * 0.5f, cy + 45}},
                         rgb(12, 9, 7), {1.2f, 0.6f});
            // The grass strip is painted after the rock to cover its upper edge.
            fill_rect(c, cx - w, cy - 6, cx + w, cy + 2, rgb(8, 18, 6));
        }
        fill_rect(c, 380, 210, 440, 250, rgb(8, 6, 6));
        fill_ellipse(c, 410, 236, 12, 8, rgb(31, 16, 2));
        // Both corners of a spark repeat the same hash calls, so they shift together and the spark
        // stays 2 by 2 pixels; differing seeds would stretch it.
        for (int i = 0; i < 30; ++i)
            fill_rect(c, 400 + 40 * hash01(11, i), 120 + 100 * hash01(12, i), 402 + 40 * hash01(11, i),
                      122 + 100 * hash01(12, i), rgb(31, 24, 6));
    }
    // The bands darken the finished scene at 0.7 opacity, so they must follow it.
    fill_rect(c, 0, 0, 640, 44, colour{0, 0, 0, 0.7f});
    fill_rect(c, 0, 436, 640, 480, colour{0, 0, 0, 0.7f});
    canvas letters(640, 480);
    draw_text(letters, f, title, 320, 150, 128, [&](float v, float) {
        return mix(rgb(31, 28, 16), night ? rgb(28, 12, 4) : rgb(10, 18, 30), v);
    });
    canvas shadow = letters;
    // Outlined twice, so that the shadow's border is wider than that of the letters, which get one
    // pass.
    outline(shadow, rgb(1, 1, 2));
    outline(shadow, rgb(1, 1, 2));
    c.draw(shadow, 4, 5);
    outline(letters, rgb(2, 1, 3));
    c.draw(letters, 0, 0);
    return c;
}

} // namespace tools
