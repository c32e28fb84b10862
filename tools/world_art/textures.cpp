// Textures: walls, floors and ceilings of blocks, planks and rock, with their decorations.
#include "tools/world_art/world_art.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <stdexcept>

namespace tools::world_art {

namespace {

colour material_colour(std::string const& m) {
    return palette(m);
}

// Layout of blocks on a 64x64 tile: returns the block's id (for its tint) and
// whether (x, y) lies on mortar.
struct block_cell {
    // Pixels with equal ids share one tint, so a block cut by the tile's edge needs the same id on
    // both sides.
    int id;
    bool mortar;
    float edge; // -1 near the block's upper-left edge, +1 near its lower-right
};

// Expects x and y in 0 to 63. A layout name without a branch here, such as the "stairs" that
// texture tests for later, gives one seamless surface with a single tint and no mortar.
block_cell layout_cell(std::string const& layout, int x, int y) {
    if (layout == "bricks" || layout == "blocks") {
        int const h = layout == "bricks" ? 8 : 16, w = layout == "bricks" ? 16 : 32;
        int const row = y / h, off = (row % 2) * (w / 2);
        // Wrapping at 64 lets a brick cut by the right edge carry on at the left. For bricks, (60,
        // 9) lies in row 1 with offset 8, so (68 % 64) / 16 gives column 0 and id 8, the same as
        // (0, 9).
        int const col = ((x + off) % 64) / w;
        int const lx = (x + off) % w, ly = y % h;
        // A row has at most four columns, so a stride of 8 keeps ids distinct. The upper-left test
        // comes first and wins where a light and a dark edge meet.
        return {row * 8 + col, lx == 0 || ly == 0,
                lx == 1 || ly == 1 ? -1.f : (lx == w - 1 || ly == h - 1 ? 1.f : 0.f)};
    }
    if (layout == "slabs") {
        int const lx = x % 32, ly = y % 32;
        return {(y / 32) * 2 + x / 32, lx == 0 || ly == 0,
                lx == 1 || ly == 1 ? -1.f : (lx == 31 || ly == 31 ? 1.f : 0.f)};
    }
    if (layout == "planks") {
        int const lx = x % 8;
        return {x / 8, lx == 0, lx == 1 ? -1.f : (lx == 7 ? 1.f : 0.f)};
    }
    return {0, false, 0};
}

// Lava glows through cracks: wide ones in molten rock, hairlines in cooled obsidian.
void texture_surface(canvas& c, std::string const& material, std::string const& layout, std::uint32_t seed,
                     bool wall, float crack_width) {
    colour const base = material == "lava"    ? rgb(6, 3, 2)
                        : material == "water" ? palette("water")
                                              : material_colour(material);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            block_cell const b = layout_cell(layout, x, y);
            float const n = fractal_noise(seed, x / 8.0f, y / 8.0f, 8, 3);
            // The id term shifts a whole block's brightness together, while the noise term varies
            // within the block.
            float k = 0.8f + 0.35f * n + 0.12f * (hash01(seed, b.id) - 0.5f);
            // The id also sets the phase of the grain, so the waves of neighbouring boards do not
            // line up.
            if (layout == "planks") k += 0.1f * std::sin(y * 0.4f + hash01(seed, b.id) * 6) * 0.5f;
            if (b.mortar) k *= 0.45f;
            // Subtracting after the mortar factor keeps the bevel at its full 0.15. Edge -1 raises
            // k and +1 lowers it, so blocks look lit from the upper left.
            k -= 0.15f * b.edge;
            if (wall) k *= y > 56 ? 0.8f : (y < 8 ? 1.08f : 1.0f);
            colour col = base * k;
            if (material == "lava") {
                float const crack = fractal_noise(seed + 9, x / 10.0f, y / 10.0f, 6, 2);
                // Cracks follow the line where the noise passes 0.5. The mix weight rises from 0
                // at a crack's rim to 1 in its middle: with a width of 0.06, a distance of 0.015
                // gives 0.75. A width of 0 never enters this branch, so it never divides by zero.
                if (std::abs(crack - 0.5f) < crack_width)
                    col = mix(palette("lava"), palette("yellow"), 1 - std::abs(crack - 0.5f) / crack_width);
            }
            // Dividing x by 6 but y by 3 stretches the ripples sideways.
            if (material == "water" && fractal_noise(seed + 5, x / 6.0f, y / 3.0f, 10, 2) > 0.68f)
                col = rgb(14, 22, 30);
            c.at(x, y) = col;
        }
}

// Draws one object standing on the tile in painter's order, later shapes covering earlier ones.
// Parts with a material of their own take it from the palette; the rest use m. The dark patch at
// the foot comes first so that the object stands on top of it.
void decoration(canvas& c, std::string const& what, colour m, std::uint32_t seed) {
    colour const dark = rgb(2, 2, 2);
    fill_ellipse(c, 32, 62, 18, 2, dark);
    if (what == "statue" || what == "pillar" || what == "totem") {
        fill_rect(c, 22, 54, 42, 63, m, {1.2f, 0.6f});
        fill_rect(c, 25, 8, 39, 55, m * 1.05f, {1.3f, 0.6f});
        fill_rect(c, 21, 4, 43, 10, m, {1.2f, 0.6f});
        if (what == "statue") fill_ellipse(c, 32, 16, 6, 7, m * 1.1f, {1.3f, 0.6f});
        // Three pairs of eyes at y 18, 32 and 46, each pair centred on the column's axis at x 32.
        if (what == "totem")
            for (int i = 0; i < 3; ++i) {
                fill_ellipse(c, 29, 18 + i * 14, 2, 2, dark);
                fill_ellipse(c, 35, 18 + i * 14, 2, 2, dark);
            }
    } else if (what == "barrel") {
        fill_ellipse(c, 32, 46, 13, 16, palette("wood"), {1.3f, 0.6f});
        fill_rect(c, 19, 38, 45, 40, palette("iron"));
        fill_rect(c, 19, 52, 45, 54, palette("iron"));
    } else if (what == "mushroom") {
        for (int i = 0; i < 3; ++i) {
            // The cap is centred on the top of its stem, so both follow h. A hash of 0.5 gives h =
            // 25 and puts the cap at y 37.
            float const x = 18 + i * 14, h = 20 + 10 * hash01(seed, i);
            fill_rect(c, x - 2, 62 - h, x + 2, 62, palette("bone"));
            fill_ellipse(c, x, 62 - h, 8, 5, m * 1.3f, {1.3f, 0.6f});
        }
    } else if (what == "well" || what == "fountain" || what == "altar" || what == "table") {
        fill_rect(c, 12, 40, 52, 63, m, {1.3f, 0.6f});
        // The slab overhangs the body by two pixels on each side and has to be painted after it.
        fill_rect(c, 10, 38, 54, 42, m * 1.2f);
        if (what == "fountain") fill_rect(c, 30, 20, 34, 40, palette("ice"));
        if (what == "altar") fill_rect(c, 28, 30, 36, 38, palette("gold"));
    } else if (what == "tree") {
        fill_rect(c, 29, 24, 35, 63, palette("wood"), {1.2f, 0.6f});
        // The angles run from pi to 2 pi, where the sine is never positive, so the boughs fan out
        // over the upper side: the first ends at (14, 30), the middle one at (32, 20), the last at
        // (50, 30).
        for (int i = 0; i < 5; ++i)
            line(c, 32, 22, 32 + 18 * std::cos(pi + i * pi / 4), 22 + 10 * std::sin(pi + i * pi / 4) + 8, 5,
                 palette("leaf"));
    } else if (what == "oak") {
        // A broad forest tree: a thick trunk under a crown of overlapping clumps of leaves.
        fill_rect(c, 27, 30, 37, 63, palette("wood") * 0.8f, {1.2f, 0.6f});
        colour const leaves = palette("green");
        for (int i = 0; i < 7; ++i) {
            float const a = i * 2 * pi / 7;
            fill_ellipse(c, 32 + 15 * std::cos(a), 20 + 9 * std::sin(a), 13, 11,
                         leaves * (0.75f + 0.3f * hash01(seed, i)), {1.3f, 0.6f});
        }
        // Painted last to close the gap in the middle of the ring of clumps.
        fill_ellipse(c, 32, 18, 14, 12, leaves * 1.05f, {1.3f, 0.6f});
    } else if (what == "tomb") {
        // The rectangle below starts at the circle's centre and hides its lower half, which leaves
        // a round-topped stone.
        fill_polygon(c, ellipse_points(32, 40, 12, 12), m, {1.3f, 0.6f});
        fill_rect(c, 20, 40, 44, 63, m, {1.3f, 0.6f});
        fill_rect(c, 31, 36, 33, 50, dark);
        fill_rect(c, 27, 40, 37, 42, dark);
    } else if (what == "fire") {
        fill_ellipse(c, 32, 58, 14, 4, palette("rock"));
        // Each flame has a narrower base than the one before, from 10 pixels down to 4. The hash
        // moves the tips only, so the fire keeps its footing at y 58.
        for (int i = 0; i < 4; ++i)
            fill_polygon(c,
                         {{22.f + i * 5, 58},
                          {27.f + i * 4 + 3 * hash01(seed, i), 30.f + 8 * hash01(seed, i + 9)},
                          {32.f + i * 3, 58}},
                         palette("fire"));
        fill_polygon(c, {{27, 58}, {32, 40}, {37, 58}}, palette("yellow"));
    } else if (what == "crystal") {
        // The rod runs from the top edge and ends two pixels inside the crystal, so no gap shows
        // where it hangs.
        fill_rect(c, 31, 0, 33, 20, palette("iron"));
        fill_polygon(c, {{32, 18}, {40, 28}, {32, 40}, {24, 28}}, palette("ice"), {1.4f, 0.7f});
    } else if (what == "bones") {
        for (int i = 0; i < 4; ++i)
            line(c, 16 + i * 8, 60 - 3 * hash01(seed, i), 24 + i * 7, 56 + 3 * hash01(seed, i + 4), 3,
                 palette("bone"));
        fill_ellipse(c, 40, 55, 5, 4, palette("bone"));
    } else if (what == "ladder") {
        fill_rect(c, 22, 0, 25, 64, palette("wood"));
        fill_rect(c, 39, 0, 42, 64, palette("wood"));
        for (int y = 4; y < 64; y += 10)
            fill_rect(c, 22, static_cast<float>(y), 42, y + 2.0f, palette("wood") * 0.8f);
        // Covers the upper ends of both rails; the first rung starts right beneath it at y 4.
        fill_rect(c, 14, 0, 50, 4, palette("iron"));
    } else if (what == "stalagmite") {
        fill_polygon(c, {{20, 63}, {32, 8}, {44, 63}}, m, {1.3f, 0.6f});
    } else if (what == "web") {
        // Six spokes, 60 degrees apart. The two upper slanting ones end near y -6, so this relies
        // on line coping with points off the canvas.
        for (int i = 0; i < 6; ++i)
            line(c, 32, 20, 32 + 30 * std::cos(i * pi / 3), 20 + 30 * std::sin(i * pi / 3), 1,
                 palette("white"));
        // Four rings, at radius 6, 13, 20 and 27, each made of six straight threads between
        // neighbouring spokes.
        for (int r = 6; r < 28; r += 7)
            for (int i = 0; i < 6; ++i)
                line(c, 32 + r * std::cos(i * pi / 3), 20 + r * std::sin(i * pi / 3),
                     32 + r * std::cos((i + 1) * pi / 3), 20 + r * std::sin((i + 1) * pi / 3), 1,
                     palette("white"));
    } else {
        throw std::runtime_error("unknown decoration: " + what);
    }
}

} // namespace

// Decorations and bars return early on a canvas without a surface. Other kinds go through
// texture_surface first, then get their shading, fittings and opening on top, so the order of the
// steps decides what stays visible.
canvas texture(picture_entry const& e) {
    canvas c(64, 64);
    std::string const kind = e.param("kind"), material = e.param("material", "stone"),
                      layout = e.param("layout", "blocks");
    std::uint32_t const seed = static_cast<std::uint32_t>(e.number);
    // m colours solid parts such as frames and niches, so the liquids fall back to rock here. The
    // surface itself is still painted from the material's own name.
    colour const m = material_colour(material == "water" || material == "lava" ? "rock" : material);
    if (kind == "decor") {
        decoration(c, e.param("object", "pillar"), m, seed);
        // Has to follow decoration, since it works from the finished shape.
        outline(c, rgb(1, 1, 1));
        return c;
    }
    if (kind == "bars") {
        fill_rect(c, 0, 0, 64, 6, palette("iron"), {1.3f, 0.6f});
        fill_rect(c, 0, 58, 64, 64, palette("iron"), {1.3f, 0.6f});
        for (int x = 4; x < 64; x += 10)
            fill_rect(c, static_cast<float>(x), 6, x + 4.0f, 58, palette("iron") * 1.2f, {1.4f, 0.6f});
        // Painted after the uprights so that it crosses in front of them.
        fill_rect(c, 0, 30, 64, 33, palette("iron"));
        return c;
    }
    // Only these kinds get the lighter top and darker foot from texture_surface; on floors and
    // ceilings such bands would repeat as stripes.
    bool const wall = kind == "wall" || kind == "tunnel" || kind == "portal" || kind == "fountain";
    texture_surface(c,
                    kind == "lava"    ? "lava"
                    : kind == "water" ? "water"
                                      : material,
                    kind == "door" ? "planks" : layout, seed, wall, kind == "lava" ? 0.06f : 0.015f);
    // Ceilings a shade darker than floors, so the two halves of the view never read as one.
    if (kind == "ceiling")
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                c.at(x, y) = c.at(x, y) * 0.8f;
    std::string const feature = e.param("feature");
    if (kind == "door") {
        // Symmetric door: frame, cross bars, studs, then its own mark; double doors meet in the
        // middle. A curtain hangs over the whole opening instead.
        colour const frame = material == "wood" || material == "stone" ? palette("iron") : m * 0.7f;
        // Apart from the top beam, the frame and cross bars are drawn on the left half only; the
        // mirroring at the end of this branch supplies the right half. A feature drawn in between
        // becomes symmetric too.
        if (feature != "curtain") {
            fill_rect(c, 0, 0, 64, 4, frame, {1.3f, 0.6f});
            fill_rect(c, 0, 0, 4, 64, frame, {1.3f, 0.6f});
            fill_rect(c, 8, 14, 32, 18, frame);
            fill_rect(c, 8, 46, 32, 50, frame);
        }
        if (!feature.empty()) draw_wall_feature(c, feature, m, seed);
        // The dark line lies just left of the middle, so mirroring sets its twin beside it.
        // Without a second leaf or a feature, the gold stud becomes a pair.
        if (e.param("leaves") == "2")
            fill_rect(c, 31, 0, 32, 64, rgb(2, 1, 1));
        else if (feature.empty())
            fill_ellipse(c, 24, 34, 2.5f, 2.5f, palette("gold"));
        c.mirror_left_to_right();
    } else if (kind == "fountain") {
        // A wall fountain: a spout in a carved niche pouring into a basin at its foot.
        colour const water = palette(e.param("main", "water")) * 1.6f;
        // Painter's order matters here: the niche, then the stream, then the basin whose rim hides
        // the stream's lower end, and last the water standing in the basin. This branch comes
        // before the feature test, so a fountain ignores its feature.
        fill_rect(c, 20, 8, 44, 40, m * 0.55f);
        fill_ellipse(c, 32, 10, 12, 6, m * 0.55f);
        fill_ellipse(c, 32, 16, 5, 4, m * 1.2f, {1.3f, 0.6f});
        fill_rect(c, 30, 19, 34, 46, water, {1.3f, 0.6f});
        fill_rect(c, 8, 44, 56, 62, m * 1.1f, {1.3f, 0.6f});
        fill_rect(c, 6, 42, 58, 46, m * 1.3f);
        fill_rect(c, 12, 46, 52, 50, water);
        c.mirror_left_to_right();
    } else if (!feature.empty()) {
        draw_wall_feature(c, feature, m, seed);
    }
    // A face that doubles as a door panel is seen mirrored from one side.
    if (e.param("mirror") == "1") c.mirror_left_to_right();
    if (kind == "tunnel" || kind == "portal") {
        // An opening that invites walking into it.
        colour const inside = kind == "portal" ? palette("violet") * 1.5f : rgb(1, 1, 1);
        // The opening goes over any feature already drawn. Its surround reaches three pixels
        // further than the inside at the sides and along the arch, and that margin is what remains
        // visible as a frame.
        fill_rect(c, 14, 22, 50, 64, m * 0.6f);
        fill_ellipse(c, 32, 24, 18, 18, m * 0.6f);
        fill_rect(c, 17, 24, 47, 64, inside);
        fill_ellipse(c, 32, 24, 15, 15, inside);
        // Five treads climb from y 60 to y 36 while their factor falls from 0.9 to 0.42, so the
        // stair fades into the dark.
        if (layout == "stairs")
            for (int i = 0; i < 5; ++i)
                fill_rect(c, 17, 60.f - i * 6, 47, 62.f - i * 6, m * (0.9f - i * 0.12f));
        if (kind == "portal") fill_ellipse(c, 32, 36, 8, 16, rgb(31, 28, 31));
        c.mirror_left_to_right();
    }
    return c;
}

} // namespace tools::world_art
