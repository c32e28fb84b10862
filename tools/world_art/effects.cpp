// Missiles, explosions and the objects that stand in the world.
#include "tools/world_art/world_art.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <stdexcept>

namespace tools::world_art {

canvas missile(picture_entry const& e) {
    canvas c(64, 64);
    colour const m = palette(e.param("main")), a = palette(e.param("accent"));
    // The turn equals the angle between two neighbouring points, so in frame 1 the long spikes
    // stand where the short ones stood.
    float const turn = e.param("frame") == "1" ? pi / 8 : 0;
    std::vector<point> spikes;
    for (int i = 0; i < 16; ++i) {
        // Even points reach out to about 28 pixels and odd ones to 17, each scaled by 0.85 to
        // 1.15. The hash takes the entry's number and not its frame, so entries of equal number
        // share their spike lengths.
        float const r = (i % 2 ? 17 : 28) * (0.85f + 0.3f * hash01(static_cast<std::uint32_t>(e.number), i));
        spikes.push_back({32 + r * std::cos(turn + i * pi / 8), 32 + r * std::sin(turn + i * pi / 8)});
    }
    fill_polygon(c, spikes, m);
    fill_ellipse(c, 32, 32, 16, 16, mix(m, a, 0.5f));
    fill_ellipse(c, 32, 32, 9, 9, a * 1.2f);
    return c;
}

canvas explosion(picture_entry const& e) {
    canvas c(64, 64);
    colour const m = palette(e.param("main")), a = palette(e.param("accent"));
    int const stage = static_cast<int>(e.number_param("stage", 1));
    // The radius is 22 pixels at stage 1 and 30 at stage 2.
    float const r = 14 + stage * 8;
    std::uint32_t const seed = static_cast<std::uint32_t>(e.number);
    for (int i = 0; i < 20; ++i) {
        // Salts 0 to 19 choose the angles and 50 to 69 the distances, so the two do not follow
        // each other. At stage 1 a spark lies 13.2 to 26.4 pixels out.
        float const ang = 2 * pi * hash01(seed, i), d = r * (0.6f + 0.6f * hash01(seed, i + 50));
        fill_ellipse(c, 32 + d * std::cos(ang), 32 + d * std::sin(ang), 2 + stage, 2 + stage,
                     stage == 2 ? m * 0.6f : m);
    }
    // Early stages show a star with a hot core; from stage 2 on only a dim core is left among the
    // sparks.
    if (stage < 2) {
        fill_polygon(c, star(32, 32, 10, r, r * 0.5f), m);
        fill_ellipse(c, 32, 32, r * 0.45f, r * 0.45f, a * 1.2f);
    } else {
        fill_ellipse(c, 32, 32, r * 0.4f, r * 0.4f, m * 0.7f);
    }
    return c;
}

canvas object(picture_entry const& e) {
    canvas c(64, 64);
    std::string const kind = e.param("kind");
    if (kind == "bed") {
        fill_rect(c, 8, 30, 56, 60, palette("wood"), {1.3f, 0.6f});
        fill_rect(c, 10, 26, 54, 46, palette("red"), {1.3f, 0.6f});
        fill_ellipse(c, 32, 24, 14, 5, palette("white"));
        fill_rect(c, 8, 58, 12, 64, palette("wood") * 0.7f);
        fill_rect(c, 52, 58, 56, 64, palette("wood") * 0.7f);
        outline(c, rgb(1, 1, 1));
    } else if (kind == "cloud") {
        // Size 4 is the full model, k = 1. At size 2 a puff has radii of 7 by 6, the added 2
        // keeping small clouds from thinning away.
        float const k = e.number_param("size", 4) / 4;
        std::uint32_t const seed = static_cast<std::uint32_t>(e.number);
        for (int i = 0; i < 9; ++i) {
            float const ang = 2 * pi * hash01(seed, i);
            fill_ellipse(c, 32 + 16 * k * std::cos(ang), 34 + 12 * k * std::sin(ang), 10 * k + 2, 8 * k + 2,
                         palette("slime") * (0.9f + 0.2f * hash01(seed, i + 9)), {1.2f, 0.8f});
        }
        line(c, 32 - 10 * k, 34, 32 + 10 * k, 30, 2, palette("olive"));
    } else if (kind == "portal") {
        float const k = e.number_param("size", 4) / 4;
        // The three ellipses are nested and must go from the largest to the smallest, or the gold
        // rim would cover the light inside.
        fill_ellipse(c, 32, 32, 14 * k + 1, 28 * k + 1, palette("gold"));
        fill_ellipse(c, 32, 32, 10 * k + 1, 22 * k + 1, palette("light"));
        fill_ellipse(c, 32, 32, 6 * k, 14 * k, rgb(31, 31, 30));
    } else {
        throw std::runtime_error("unknown object: " + kind);
    }
    return c;
}

} // namespace tools::world_art
