// The world's pictures: figures (creatures, persons, corpses), textures and
// decorations, items, missiles, explosions and objects. Each is a simple
// parametric model, so families stay consistent from frame to frame.
#include "tools/pictures.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <stdexcept>

namespace tools {

namespace {

constexpr float pi = 3.14159265f;
constexpr float deg = pi / 180;

// --- figures -------------------------------------------------------------------

// Draws in figure units: x across (0 = centre), y up from the feet (1 = the
// figure's height). The pen turns the whole figure about its feet for the
// falling and lying poses.
struct pen {
    canvas& c;
    float cx, base, scale, angle = 0, squash = 1;

    point at(float x, float y) const {
        float const px = x * scale, py = -y * scale * squash;
        float const s = std::sin(angle), co = std::cos(angle);
        return {cx + px * co - py * s, base + px * s + py * co};
    }
    void poly(std::vector<point> pts, colour col, shading sh = {1.15f, 0.75f}) const {
        for (auto& p : pts)
            p = at(p.x, p.y);
        fill_polygon(c, pts, col, sh);
    }
    void rect(float x0, float y0, float x1, float y1, colour col) const {
        poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, col);
    }
    void ellipse(float x, float y, float rx, float ry, colour col, shading sh = {1.2f, 0.7f}) const {
        poly(ellipse_points(x, y, rx, ry, 28), col, sh);
    }
    void seg(float x0, float y0, float x1, float y1, float w, colour col) const {
        point const a = at(x0, y0), b = at(x1, y1);
        line(c, a.x, a.y, b.x, b.y, std::max(1.0f, w * scale), col, {1.1f, 0.8f});
    }
};

struct figure_style {
    std::string shape, head, gear, pose, hair, held;
    colour skin, body, accent, legs, hair_colour;
    float height = 0.9f, phase = 0;
    bool beard = false, wings = false, shield = false, burst = false, melt = false;
};

colour darker(colour c) {
    return c * 0.55f;
}

void draw_weapon(pen const& p, figure_style const& s, point hand, point dir) {
    float const len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    dir = {dir.x / len, dir.y / len};
    auto along = [&](float t) { return point{hand.x + dir.x * t, hand.y + dir.y * t}; };
    colour const steel = palette("steel") * 1.3f, wood = palette("wood"), gold = palette("gold");
    point const n{-dir.y, dir.x};
    if (s.gear == "sword" || s.gear == "scimitar") {
        point const tip = along(0.42f);
        if (s.gear == "scimitar")
            p.poly({along(0.06f),
                    {tip.x + n.x * 0.08f, tip.y + n.y * 0.08f},
                    {along(0.3f).x + n.x * 0.05f, along(0.3f).y + n.y * 0.05f}},
                   steel);
        else
            p.seg(along(0.05f).x, along(0.05f).y, tip.x, tip.y, 0.04f, steel);
        p.seg(along(0.05f).x - n.x * 0.07f, along(0.05f).y - n.y * 0.07f, along(0.05f).x + n.x * 0.07f,
              along(0.05f).y + n.y * 0.07f, 0.03f, gold);
    } else if (s.gear == "axe" || s.gear == "hammer") {
        point const end = along(0.42f);
        p.seg(hand.x - dir.x * 0.06f, hand.y - dir.y * 0.06f, end.x, end.y, 0.035f, wood);
        if (s.gear == "axe")
            p.poly({{end.x, end.y},
                    {end.x - n.x * 0.2f + dir.x * 0.06f, end.y - n.y * 0.2f + dir.y * 0.06f},
                    {end.x - n.x * 0.2f - dir.x * 0.14f, end.y - n.y * 0.2f - dir.y * 0.14f},
                    along(0.3f)},
                   steel);
        else
            p.poly({{end.x - n.x * 0.1f, end.y - n.y * 0.1f},
                    {end.x + n.x * 0.1f, end.y + n.y * 0.1f},
                    {end.x + n.x * 0.1f - dir.x * 0.1f, end.y + n.y * 0.1f - dir.y * 0.1f},
                    {end.x - n.x * 0.1f - dir.x * 0.1f, end.y - n.y * 0.1f - dir.y * 0.1f}},
                   palette("iron") * 1.3f);
    } else if (s.gear == "staff" || s.gear == "crozier") {
        colour const shaft = s.gear == "crozier" ? gold : wood;
        p.seg(hand.x, hand.y - 0.45f, hand.x, hand.y + 0.45f, 0.035f, shaft);
        if (s.gear == "crozier") {
            p.seg(hand.x, hand.y + 0.45f, hand.x - 0.08f, hand.y + 0.52f, 0.035f, gold);
            p.seg(hand.x - 0.08f, hand.y + 0.52f, hand.x - 0.12f, hand.y + 0.44f, 0.035f, gold);
        } else {
            p.ellipse(hand.x, hand.y + 0.48f, 0.05f, 0.05f, s.accent * 1.3f);
        }
    } else if (s.gear == "wand") {
        point const tip = along(0.2f);
        p.seg(hand.x, hand.y, tip.x, tip.y, 0.025f, wood);
        p.ellipse(tip.x, tip.y, 0.04f, 0.04f, palette("yellow") * 1.1f);
    } else if (s.gear == "bow") {
        std::vector<point> arc;
        for (int i = 0; i <= 10; ++i) {
            float const a = (-60 + 12 * i) * deg;
            arc.push_back({hand.x - 0.05f + 0.28f * std::cos(a) - 0.22f, hand.y + 0.28f * std::sin(a)});
        }
        for (std::size_t i = 0; i + 1 < arc.size(); ++i)
            p.seg(arc[i].x, arc[i].y, arc[i + 1].x, arc[i + 1].y, 0.03f, wood);
        p.seg(arc.front().x, arc.front().y, arc.back().x, arc.back().y, 0.01f, palette("bone"));
    }
}

// Hair under a bare head, a crown or a halo: long hair falls behind the shoulders, every style
// but bald caps the crown and leaves the eyes free.
void draw_hair(pen const& p, figure_style const& s, float hx, float hy, float r, bool behind) {
    if (s.hair.empty() || s.hair == "bald") return;
    if (behind) {
        if (s.hair == "long")
            for (float side : {-1.f, 1.f})
                p.poly({{hx + side * r * 0.6f, hy + 0.05f},
                        {hx + side * r * 1.25f, hy + 0.03f},
                        {hx + side * r * 1.45f, hy - 0.17f},
                        {hx + side * r * 0.75f, hy - 0.15f}},
                       s.hair_colour);
        return;
    }
    std::vector<point> cap;
    for (int i = 0; i <= 12; ++i) {
        float const a = i * pi / 12;
        cap.push_back({hx + r * 1.1f * std::cos(a), hy + 0.035f + r * 0.9f * std::sin(a)});
    }
    p.poly(cap, s.hair_colour, {1.3f, 0.7f});
    if (s.hair == "bun") p.ellipse(hx, hy + r * 1.15f, r * 0.5f, r * 0.4f, s.hair_colour);
}

// Something a person holds up in the free hand, so that trades and trades' people tell apart.
void draw_held(pen const& p, std::string const& what, point h) {
    if (what.empty()) return;
    if (what == "mug") {
        p.rect(h.x - 0.04f, h.y - 0.02f, h.x + 0.05f, h.y + 0.1f, palette("wood"));
        p.rect(h.x - 0.04f, h.y + 0.08f, h.x + 0.05f, h.y + 0.11f, palette("white"));
        p.seg(h.x + 0.05f, h.y + 0.06f, h.x + 0.09f, h.y + 0.03f, 0.02f, palette("wood"));
    } else if (what == "red_potion" || what == "blue_potion" || what == "flask") {
        colour const liquid = what == "red_potion"    ? palette("red") * 1.2f
                              : what == "blue_potion" ? palette("blue") * 1.4f
                                                      : palette("slime");
        p.ellipse(h.x, h.y + 0.06f, 0.055f, 0.055f, liquid, {1.4f, 0.6f});
        p.seg(h.x, h.y + 0.1f, h.x, h.y + 0.15f, 0.03f, palette("ice"));
    } else if (what == "book") {
        p.rect(h.x - 0.07f, h.y - 0.03f, h.x + 0.07f, h.y + 0.1f, palette("crimson"));
        p.seg(h.x - 0.06f, h.y - 0.03f, h.x + 0.06f, h.y - 0.03f, 0.015f, palette("bone"));
    } else if (what == "scroll") {
        p.rect(h.x - 0.03f, h.y - 0.08f, h.x + 0.04f, h.y + 0.12f, palette("bone"));
        p.seg(h.x - 0.05f, h.y + 0.12f, h.x + 0.06f, h.y + 0.12f, 0.025f, palette("sand"));
    } else if (what == "orb") {
        p.seg(h.x - 0.05f, h.y, h.x + 0.05f, h.y, 0.03f, palette("gold"));
        p.ellipse(h.x, h.y + 0.07f, 0.07f, 0.07f, palette("ice") * 1.1f, {1.5f, 0.6f});
    } else if (what == "gem") {
        p.poly(
            {{h.x - 0.05f, h.y + 0.06f}, {h.x, h.y + 0.13f}, {h.x + 0.05f, h.y + 0.06f}, {h.x, h.y + 0.01f}},
            palette("teal") * 1.4f, {1.5f, 0.6f});
    } else if (what == "tray") {
        p.seg(h.x - 0.13f, h.y + 0.01f, h.x + 0.1f, h.y + 0.01f, 0.025f, palette("silver"));
        p.ellipse(h.x - 0.06f, h.y + 0.06f, 0.035f, 0.035f, palette("red"));
        p.ellipse(h.x + 0.03f, h.y + 0.05f, 0.03f, 0.03f, palette("yellow"));
    } else if (what == "boots") {
        p.rect(h.x - 0.06f, h.y - 0.12f, h.x - 0.01f, h.y + 0.02f, palette("leather"));
        p.poly({{h.x + 0.01f, h.y - 0.12f},
                {h.x + 0.08f, h.y - 0.12f},
                {h.x + 0.06f, h.y + 0.02f},
                {h.x + 0.01f, h.y + 0.02f}},
               palette("leather") * 0.8f);
    } else {
        throw std::runtime_error("unknown held thing: " + what);
    }
}

void draw_head(pen const& p, figure_style const& s, float hx, float hy) {
    float const r = 0.085f;
    colour const eye = s.skin.r + s.skin.g + s.skin.b < 30 ? palette("ice") : rgb(2, 1, 1);
    if (s.head == "hood") p.ellipse(hx, hy + 0.01f, r * 1.45f, r * 1.5f, s.body * 0.9f);
    draw_hair(p, s, hx, hy, r, true);
    p.ellipse(hx, hy, r, r * 1.12f, s.skin);
    draw_hair(p, s, hx, hy, r, false);
    if (s.beard)
        p.poly({{hx - r, hy - 0.01f}, {hx + r, hy - 0.01f}, {hx, hy - 0.19f}},
               s.shape == "robed" && s.head == "hat" ? palette("white") : palette("fur") * 0.8f);
    p.ellipse(hx - 0.032f, hy + 0.01f, 0.014f, 0.014f, eye, {1, 1});
    p.ellipse(hx + 0.032f, hy + 0.01f, 0.014f, 0.014f, eye, {1, 1});
    colour const gold = palette("gold");
    if (s.head == "helm") {
        p.poly(ellipse_points(hx, hy + 0.02f, r * 1.1f, r * 1.1f, 20), s.accent * 1.2f);
        p.poly({{hx - r * 1.15f, hy + 0.02f},
                {hx + r * 1.15f, hy + 0.02f},
                {hx + r * 1.15f, hy + 0.035f},
                {hx - r * 1.15f, hy + 0.035f}},
               s.accent);
        p.ellipse(hx - 0.032f, hy - 0.005f, 0.014f, 0.014f, eye, {1, 1});
        p.ellipse(hx + 0.032f, hy - 0.005f, 0.014f, 0.014f, eye, {1, 1});
    } else if (s.head == "crown") {
        p.poly({{hx - r, hy + 0.06f},
                {hx - r, hy + 0.14f},
                {hx - r / 2, hy + 0.1f},
                {hx, hy + 0.16f},
                {hx + r / 2, hy + 0.1f},
                {hx + r, hy + 0.14f},
                {hx + r, hy + 0.06f}},
               gold);
    } else if (s.head == "turban") {
        p.ellipse(hx, hy + 0.07f, r * 1.2f, r * 0.75f, palette("white"));
        p.ellipse(hx, hy + 0.08f, 0.02f, 0.02f, s.accent * 1.2f);
    } else if (s.head == "hat" || s.head == "pointed") {
        float const tall = s.head == "pointed" ? 0.32f : 0.2f;
        colour const col = s.head == "pointed" ? palette("red") : s.body;
        p.poly({{hx - r * 1.6f, hy + 0.06f}, {hx + r * 1.6f, hy + 0.06f}, {hx + 0.01f, hy + 0.06f + tall}},
               col);
    } else if (s.head == "mitre") {
        p.poly({{hx - r, hy + 0.06f},
                {hx + r, hy + 0.06f},
                {hx + r * 0.8f, hy + 0.2f},
                {hx, hy + 0.26f},
                {hx - r * 0.8f, hy + 0.2f}},
               palette("white"));
        p.seg(hx, hy + 0.07f, hx, hy + 0.24f, 0.025f, gold);
    } else if (s.head == "halo") {
        p.seg(hx - 0.09f, hy + 0.15f, hx + 0.09f, hy + 0.15f, 0.03f, gold * 1.1f);
    } else if (s.head == "horns") {
        p.poly({{hx - r, hy + 0.05f}, {hx - r * 2.2f, hy + 0.16f}, {hx - r * 0.6f, hy + 0.08f}},
               palette("bone"));
        p.poly({{hx + r, hy + 0.05f}, {hx + r * 2.2f, hy + 0.16f}, {hx + r * 0.6f, hy + 0.08f}},
               palette("bone"));
    } else if (s.head == "spikes") {
        for (int i = -2; i <= 2; ++i)
            p.poly({{hx + i * 0.03f - 0.02f, hy + 0.07f},
                    {hx + i * 0.045f, hy + 0.17f - std::abs(i) * 0.02f},
                    {hx + i * 0.03f + 0.02f, hy + 0.07f}},
                   s.accent);
    }
}

void draw_humanoid(pen const& p, figure_style const& s) {
    bool const robed = s.shape == "robed" || s.shape == "spectre";
    float sway = 0, lift = 0;
    if (s.pose == "walk") sway = s.phase > 0.5f ? 1 : -1;
    if (s.pose == "kneel") lift = -0.22f;
    float const shoulder_y = 0.77f + lift, hip_y = 0.47f + lift;
    // Hands: the weapon hand is on the viewer's left.
    point left_hand{-0.25f, 0.48f + lift + 0.04f * sway}, right_hand{0.25f, 0.48f + lift - 0.04f * sway};
    if (s.pose == "attack") {
        float const a = ((1 - s.phase) * 115 + s.phase * -35) * deg;
        left_hand = {-0.17f - 0.3f * std::cos(a), shoulder_y + 0.3f * std::sin(a)};
    } else if (s.pose == "hurt") {
        left_hand = {-0.34f, 0.95f}, right_hand = {0.34f, 0.95f};
    } else if (!s.gear.empty() && s.gear != "none" && s.pose != "statue") {
        left_hand = {-0.27f, 0.58f + lift};
    }
    if (s.wings) {
        colour const w = s.shape == "sprite" ? s.accent * 1.2f : palette("white");
        for (float side : {-1.f, 1.f}) {
            float const flap = s.pose == "walk" ? (s.phase > 0.5f ? 0.12f : -0.08f) : 0;
            p.poly({{side * 0.08f, shoulder_y},
                    {side * 0.5f, shoulder_y + 0.25f + flap},
                    {side * 0.46f, shoulder_y - 0.1f + flap},
                    {side * 0.3f, 0.3f + lift}},
                   w, {1.2f, 0.8f});
            for (int i = 1; i < 4; ++i)
                p.seg(side * 0.1f, shoulder_y - 0.02f, side * (0.2f + 0.09f * i),
                      0.35f + 0.12f * i + flap * i / 3, 0.012f, w * 0.75f);
        }
    }
    // Legs or robe.
    if (robed) {
        std::vector<point> robe{{-0.15f, shoulder_y}, {0.15f, shoulder_y}};
        if (s.shape == "spectre") {
            for (int i = 0; i <= 8; ++i)
                robe.push_back(
                    {0.26f - 0.065f * i, (i % 2 ? 0.22f : 0.08f) + 0.1f * std::abs(4 - i) / 4 * 0.5f});
        } else {
            robe.push_back({0.25f + 0.03f * sway, 0.01f});
            robe.push_back({-0.25f + 0.03f * sway, 0.01f});
        }
        p.poly(robe, s.body);
        p.seg(-0.13f, hip_y + 0.02f, 0.13f, hip_y + 0.02f, 0.04f, s.accent);
        if (s.shape == "robed") p.seg(0, shoulder_y - 0.02f, 0, 0.02f, 0.03f, s.accent * 0.8f);
    } else {
        colour const legs = s.legs;
        float const stride = 0.06f * sway;
        if (s.pose == "kneel") {
            p.seg(-0.08f, hip_y, -0.2f, 0.05f, 0.1f, legs);
            p.seg(0.08f, hip_y, 0.16f, 0.22f, 0.1f, legs);
            p.seg(0.16f, 0.22f, 0.18f, 0.02f, 0.1f, legs);
        } else {
            p.seg(-0.08f, hip_y, -0.1f - stride, 0.04f + (sway > 0 ? 0.04f : 0), 0.1f, legs);
            p.seg(0.08f, hip_y, 0.1f - stride, 0.04f + (sway < 0 ? 0.04f : 0), 0.1f, legs);
        }
        p.ellipse(-0.11f - stride, 0.03f, 0.06f, 0.03f, darker(s.accent));
        p.ellipse(0.11f - stride, 0.03f, 0.06f, 0.03f, darker(s.accent));
        p.poly({{-0.17f, shoulder_y}, {0.17f, shoulder_y}, {0.13f, hip_y - 0.04f}, {-0.13f, hip_y - 0.04f}},
               s.body);
        p.seg(-0.13f, hip_y, 0.13f, hip_y, 0.04f, s.accent);
    }
    // Arms.
    colour const sleeve = s.body * 0.9f;
    p.seg(-0.17f, shoulder_y - 0.02f, left_hand.x, left_hand.y, 0.075f, sleeve);
    p.seg(0.17f, shoulder_y - 0.02f, right_hand.x, right_hand.y, 0.075f, sleeve);
    p.ellipse(left_hand.x, left_hand.y, 0.04f, 0.04f, s.skin);
    p.ellipse(right_hand.x, right_hand.y, 0.04f, 0.04f, s.skin);
    if (s.shield)
        p.poly({{0.16f, 0.72f + lift},
                {0.36f, 0.72f + lift},
                {0.36f, 0.55f + lift},
                {0.26f, 0.4f + lift},
                {0.16f, 0.55f + lift}},
               s.accent, {1.3f, 0.6f});
    draw_head(p, s, 0, shoulder_y + 0.11f);
    if (s.pose == "stand") draw_held(p, s.held, right_hand);
    if (s.gear != "none" && !s.gear.empty()) {
        point dir{left_hand.x + 0.17f, left_hand.y - shoulder_y};
        if (s.pose != "attack") dir = {-0.25f, 1};
        draw_weapon(p, s, left_hand, dir);
    }
}

// Beetles and bugs, seen head on. Dying, they tip over onto their backs and kick; a fire
// beetle instead swells, bursts in flame and leaves embers.
void draw_beetle(pen p, figure_style const& s) {
    colour const b = s.body, a = s.accent;
    float const ph = s.phase;
    bool const dying = s.pose == "die";
    if (dying && s.burst && ph >= 0.65f) {
        point const centre = p.at(0, 0.5f);
        if (ph < 0.8f) {
            fill_polygon(p.c, star(centre.x, centre.y, 12, p.scale * 1.1f, p.scale * 0.55f), palette("fire"));
            fill_polygon(p.c, star(centre.x, centre.y, 8, p.scale * 0.6f, p.scale * 0.3f, 0.3f),
                         palette("yellow"));
        } else {
            fill_ellipse(p.c, centre.x, p.base - 1, p.scale * 0.6f, 2, rgb(3, 2, 1));
            for (int i = 0; i < 7; ++i)
                fill_ellipse(p.c, centre.x + p.scale * (i - 3) * 0.25f,
                             p.base - 2 - p.scale * 0.3f * hash01(7, i), 1.5f, 1.5f,
                             i % 2 ? palette("fire") : palette("yellow"));
        }
        return;
    }
    if (s.pose == "dead" || (dying && !s.burst && ph >= 0.5f)) {
        float const kick = s.pose == "dead" ? 0 : 0.08f * std::sin(ph * 20);
        p.ellipse(0, 0.25f, 0.5f, 0.25f, darker(b));
        for (int i = -2; i <= 2; ++i)
            p.seg(i * 0.14f, 0.45f, i * 0.2f + (i % 2 ? kick : -kick), 0.75f, 0.05f, darker(a));
        return;
    }
    if (dying && s.burst) {
        p.scale *= 1 + 0.5f * ph;
    } else if (dying) {
        // Tips over about the middle of its body.
        float const turn = ph * 2 * 75 * deg;
        p.angle = turn;
        p.cx -= 0.45f * p.scale * std::sin(turn);
        p.base -= 0.45f * p.scale * (1 - std::cos(turn));
    }
    float const step = s.pose == "walk" ? (ph > 0.5f ? 0.05f : -0.05f) : 0;
    for (float side : {-1.f, 1.f})
        for (int i = 0; i < 3; ++i)
            p.seg(side * 0.3f, 0.45f - i * 0.12f, side * (0.52f + step * (i % 2 ? 1 : -1)), 0.02f, 0.05f,
                  darker(b));
    p.ellipse(0, 0.55f, 0.42f, 0.45f, b, {1.4f, 0.6f});
    if (s.shape == "bug")
        for (int i = -2; i <= 2; ++i) {
            p.seg(i * 0.14f, 0.2f, i * 0.14f, 0.9f, 0.02f, a);
            p.seg(-0.35f, 0.55f + i * 0.14f, 0.35f, 0.55f + i * 0.14f, 0.02f, a);
        }
    else
        p.seg(0, 0.15f, 0, 0.98f, 0.03f, darker(b));
    if (dying && s.burst)
        for (int i = 0; i < 4; ++i)
            p.seg(-0.3f + i * 0.2f, 0.3f + 0.1f * (i % 2), -0.2f + i * 0.2f, 0.8f - 0.1f * (i % 2),
                  0.02f + 0.03f * ph, palette("yellow") * 1.1f);
    p.ellipse(0, 0.2f, 0.18f, 0.14f, darker(b) * 1.2f);
    float const open = s.pose == "attack" ? 0.1f + 0.1f * std::sin(ph * pi) : 0.04f;
    p.seg(-0.08f, 0.12f, -0.04f - open, 0.0f, 0.04f, a);
    p.seg(0.08f, 0.12f, 0.04f + open, 0.0f, 0.04f, a);
    p.ellipse(-0.08f, 0.24f, 0.03f, 0.03f, palette("yellow"), {1, 1});
    p.ellipse(0.08f, 0.24f, 0.03f, 0.03f, palette("yellow"), {1, 1});
}

void draw_creature_shape(pen const& p, figure_style const& s) {
    colour const b = s.body, a = s.accent;
    float const ph = s.phase;
    bool const dead = s.pose == "dead";
    if (s.shape == "blob") {
        float const squash = dead                 ? 0.25f
                             : s.pose == "die"    ? 1 - 0.7f * ph
                             : s.pose == "attack" ? 1 + 0.3f * std::sin(ph * pi)
                                                  : 1;
        float const h = 0.5f * squash;
        p.poly({{-0.5f, 0},
                {-0.48f, h * 0.5f},
                {-0.3f, h * 0.9f},
                {0, h},
                {0.3f, h * 0.9f},
                {0.48f, h * 0.5f},
                {0.5f, 0}},
               b, {1.35f, 0.7f});
        bool const dark = b.r + b.g + b.b < 20;
        p.ellipse(-0.2f, h * 0.7f, 0.08f, 0.05f * squash + 0.01f, dark ? a : b * 1.5f, {1, 1});
        if (dark) p.seg(-0.35f, h * 0.35f, -0.1f, h * 0.85f, 0.03f, a * 0.8f);
        if (!dead) {
            p.ellipse(-0.12f, h * 0.55f, 0.05f, 0.06f, a, {1, 1});
            p.ellipse(0.12f, h * 0.55f, 0.05f, 0.06f, a, {1, 1});
        }
    } else if (s.shape == "beetle" || s.shape == "bug") {
        draw_beetle(p, s);
    } else if (s.shape == "ray") {
        // A manta seen head on and a little from above: the back behind the pale belly edge,
        // head fins in front, the barbed tail arching over the back and lashing forward to strike.
        float const flap = s.pose == "walk" || s.pose == "stand" ? (ph > 0.5f ? 0.14f : -0.08f) : 0;
        float const lash = s.pose == "attack" ? std::sin(ph * pi) : 0;
        point const tail_mid{0.06f, 0.95f - 0.1f * lash},
            tail_tip{0.16f - 0.16f * lash, 0.98f - 0.45f * lash};
        p.seg(0, 0.7f, tail_mid.x, tail_mid.y, 0.025f, darker(b));
        p.seg(tail_mid.x, tail_mid.y, tail_tip.x, tail_tip.y, 0.02f, darker(b));
        p.poly({{tail_tip.x - 0.04f, tail_tip.y},
                {tail_tip.x + 0.04f, tail_tip.y},
                {tail_tip.x, tail_tip.y - 0.07f}},
               a);
        p.poly({{0, 0.74f},
                {-0.3f, 0.62f + flap * 0.5f},
                {-0.52f, 0.56f + flap},
                {-0.3f, 0.5f},
                {0, 0.47f},
                {0.3f, 0.5f},
                {0.52f, 0.56f + flap},
                {0.3f, 0.62f + flap * 0.5f}},
               b, {1.3f, 0.6f});
        p.poly({{-0.5f, 0.55f + flap},
                {-0.3f, 0.47f},
                {0, 0.42f},
                {0.3f, 0.47f},
                {0.5f, 0.55f + flap},
                {0, 0.47f}},
               mix(b, a, 0.6f) * 1.2f);
        for (float side : {-1.f, 1.f}) {
            p.poly({{side * 0.04f, 0.47f}, {side * 0.12f, 0.47f}, {side * 0.09f, 0.37f}}, darker(b) * 1.3f);
            p.ellipse(side * 0.12f, 0.53f, 0.03f, 0.025f, a * 1.2f, {1, 1});
        }
    } else if (s.shape == "flame" || s.shape == "whirl") {
        for (int i = 0; i < 6; ++i) {
            float const y = 0.1f + i * 0.15f,
                        w = s.shape == "whirl" ? 0.12f + i * 0.055f : 0.3f - std::abs(i - 2.5f) * 0.05f;
            float const off = 0.04f * std::sin(i * 1.7f + ph * 6);
            p.ellipse(off, y, w, 0.09f, mix(b, a, i / 6.0f), {1.3f, 0.8f});
        }
        if (s.shape == "flame") {
            for (int i = -2; i <= 2; ++i)
                p.poly({{i * 0.1f - 0.06f, 0.85f},
                        {i * 0.1f + 0.02f * std::sin(ph * 9 + i), 1.0f - std::abs(i) * 0.07f},
                        {i * 0.1f + 0.06f, 0.85f}},
                       a);
            p.ellipse(0, 0.5f, 0.12f, 0.3f, palette("yellow") * 1.1f, {1.1f, 0.9f});
        }
        p.ellipse(-0.06f, 0.72f, 0.03f, 0.02f, rgb(2, 2, 3), {1, 1});
        p.ellipse(0.06f, 0.72f, 0.03f, 0.02f, rgb(2, 2, 3), {1, 1});
    } else if (s.shape == "orb" || s.shape == "puff") {
        float const r = s.pose == "die" ? 0.38f * (1 - 0.5f * ph) : 0.38f;
        if (s.shape == "orb") {
            p.poly(
                [&] {
                    std::vector<point> st;
                    for (int i = 0; i < 24; ++i)
                        st.push_back({0.5f * (i % 2 ? r * 1.05f : r * 1.3f) / 0.5f * std::cos(i * pi / 12),
                                      0.5f + (i % 2 ? r * 1.05f : r * 1.3f) * std::sin(i * pi / 12)});
                    return st;
                }(),
                a, {1, 1});
            p.ellipse(0, 0.5f, r, r, b, {1.1f, 0.85f});
            p.ellipse(0, 0.5f, r * 0.55f, r * 0.55f, rgb(31, 31, 28), {1, 1});
            if (s.pose == "attack") {
                figure_style f = s;
                f.shape = "robed", f.head = "hood", f.gear = "none", f.pose = "hurt", f.wings = false;
                f.skin = rgb(31, 31, 26), f.body = b, f.accent = a;
                pen q = p;
                q.scale = p.scale * (0.4f + 0.5f * ph);
                q.base = p.base - p.scale * 0.3f;
                draw_humanoid(q, f);
            }
        } else {
            p.ellipse(0, 0.5f, r, r, b, {1.4f, 0.6f});
            for (int i = 0; i < 7; ++i)
                p.ellipse(std::cos(i * 2.4f) * r * 0.6f, 0.5f + std::sin(i * 2.4f) * r * 0.6f, 0.045f, 0.045f,
                          darker(a), {1, 1});
        }
    } else if (s.shape == "hulk") {
        for (auto [x, y, rx, ry] : {std::tuple{0.f, 0.3f, 0.42f, 0.3f},
                                    {-0.18f, 0.62f, 0.26f, 0.24f},
                                    {0.16f, 0.64f, 0.27f, 0.24f},
                                    {0.f, 0.82f, 0.2f, 0.16f}})
            p.ellipse(x, y, rx, ry, b, {1.3f, 0.6f});
        float const reach = s.pose == "attack" ? 0.2f * std::sin(ph * pi) : 0;
        p.seg(-0.35f, 0.65f, -0.46f - reach, 0.2f + reach, 0.11f, b * 0.9f);
        p.seg(0.35f, 0.65f, 0.46f, 0.2f, 0.11f, b * 0.9f);
        for (int i = 0; i < 5; ++i)
            p.seg(-0.25f + i * 0.12f, 0.45f, -0.27f + i * 0.13f, 0.05f, 0.03f, a);
        p.ellipse(-0.07f, 0.8f, 0.035f, 0.025f, palette("yellow"), {1, 1});
        p.ellipse(0.07f, 0.8f, 0.035f, 0.025f, palette("yellow"), {1, 1});
    } else if (s.shape == "dragon") {
        for (float side : {-1.f, 1.f})
            p.poly({{side * 0.15f, 0.55f}, {side * 0.5f, 0.95f}, {side * 0.48f, 0.5f}, {side * 0.3f, 0.35f}},
                   a * 0.7f);
        p.poly({{-0.32f, 0}, {0.32f, 0}, {0.16f, 0.45f}, {-0.16f, 0.45f}}, b);
        p.ellipse(0, 0.62f, 0.2f, 0.2f, b);
        p.poly({{-0.12f, 0.5f}, {0.12f, 0.5f}, {0.07f, 0.3f}, {-0.07f, 0.3f}}, b * 1.15f);
        for (float side : {-1.f, 1.f}) {
            p.poly({{side * 0.1f, 0.76f}, {side * 0.24f, 0.98f}, {side * 0.16f, 0.74f}}, palette("bone"));
            p.ellipse(side * 0.08f, 0.64f, 0.035f, 0.025f, palette("yellow"), {1, 1});
            p.ellipse(side * 0.24f, 0.04f, 0.08f, 0.05f, b * 0.8f);
        }
        p.poly({{-0.1f, 0.42f}, {0.1f, 0.42f}, {0, 0.36f}}, palette("red"));
    }
}

// Persons are told apart at a glance by what the catalogue leaves open: hair, skin tone and
// leggings vary by the person's number; the catalogue's own hair settings win.
void vary_person(picture_entry const& e, figure_style& s) {
    auto const seed = static_cast<std::uint32_t>(e.number);
    auto pick = [&](int salt, auto const& list) {
        return list[static_cast<std::size_t>(hash01(seed, salt) * static_cast<float>(std::size(list)))];
    };
    std::string const race = e.param("skin", "human");
    bool const open_head = s.head == "bare" || s.head == "crown" || s.head == "halo" || s.head == "horns";
    if (s.hair.empty() && open_head && (race == "human" || race == "drow" || race == "dwarf")) {
        constexpr char const* styles[] = {"short", "long", "bun", "short", "long", "bald"};
        s.hair = race == "drow" ? pick(1, std::array{"long", "bun", "long", "short"}) : pick(1, styles);
    }
    if (e.param("hair_colour").empty()) {
        constexpr char const* drow[] = {"white", "silver", "white", "violet"};
        constexpr char const* others[] = {"tar", "earth", "sand", "copper", "leather", "stone"};
        s.hair_colour = palette(race == "drow" ? pick(2, drow) : pick(2, others));
    }
    if (race == "human") s.skin = s.skin * (0.72f + 0.32f * hash01(seed, 3));
    constexpr char const* leggings[] = {"leather", "iron", "blue", "earth", "tar", "stone", "green"};
    s.legs = palette(pick(4, leggings)) * 0.8f;
}

figure_style figure_from(picture_entry const& e) {
    figure_style s;
    s.shape = e.param("shape");
    s.head = e.param("head", "bare");
    s.gear = e.param("gear", "none");
    s.pose = e.param("pose", "stand");
    s.phase = e.number_param("phase", 0);
    s.height = e.number_param("height", 0.9f);
    s.skin = palette(e.param("skin", "human"));
    s.body = palette(e.param("body", "leather"));
    s.accent = palette(e.param("accent", "gold"));
    s.beard = e.param("beard") == "1";
    s.wings = e.param("wings") == "1" || s.shape == "sprite";
    s.shield = e.param("shield") == "1";
    s.burst = e.param("burst") == "1";
    s.melt = e.param("melt") == "1";
    s.legs = darker(s.body) * 1.2f;
    s.hair = e.param("hair");
    s.hair_colour = palette(e.param("hair_colour", "earth"));
    s.held = e.param("held");
    if (e.category == "portrait" || e.category == "tovix-character") vary_person(e, s);
    if (s.pose == "statue") s.skin = s.body = s.accent = palette("stone") * 1.2f;
    return s;
}

// Dissolves a figure into sparkles: a pixel once gone stays gone at every later phase, so the
// frames play as one fade in either direction.
void dissolve(canvas& c, float phase) {
    std::vector<point> sparks;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.opaque(x, y) && hash01(0x5ca77e, x, y) < phase) {
                c.at(x, y) = {0, 0, 0, 0};
                if (hash01(0x5ca77f, x, y) < 0.025f * std::sin(phase * pi) + 0.004f)
                    sparks.push_back({static_cast<float>(x), static_cast<float>(y)});
            }
    for (point const& sp : sparks) {
        fill_rect(c, sp.x - 1, sp.y, sp.x + 2, sp.y + 1, palette("yellow") * 1.1f);
        fill_rect(c, sp.x, sp.y - 1, sp.x + 1, sp.y + 2, palette("white"));
    }
}

canvas figure(picture_entry const& e) {
    figure_style s = figure_from(e);
    int const size = e.width;
    canvas c(size, size);
    bool const flier = s.shape == "ray" || s.shape == "sprite" || s.shape == "orb" || s.shape == "puff" ||
                       s.shape == "spectre" || s.shape == "whirl";
    bool const lying = s.pose == "dead";
    float const scale = size * std::min(s.height, 1.0f) * (s.pose == "statue" ? 0.78f : 1.0f);
    float base = size - 2.0f;
    if (flier && !lying) base = size / 2.0f + scale / 2 - (s.shape == "spectre" ? size * 0.02f : 0);
    if (s.pose == "statue") base = size - size * 0.16f;
    pen p{c, size / 2.0f, base, scale};
    if (lying || s.pose == "die") {
        float const t = lying ? 1 : s.phase;
        bool const flat_shape = s.shape == "blob" || s.shape == "beetle" || s.shape == "bug" ||
                                s.shape == "orb" || s.shape == "puff" || s.shape == "flame" ||
                                s.shape == "whirl";
        if (s.melt) {
            // Melts where it stands: shrinks into a spreading puddle of meltwater.
            p.squash = 1 - 0.85f * t;
            fill_ellipse(c, size / 2.0f, size - 3.0f, scale * (0.2f + 0.3f * t), 1.5f + 2.5f * t,
                         palette("ice") * 0.85f);
            s.skin = s.body = mix(s.body, palette("water") * 1.6f, t * 0.6f);
        } else if (!flat_shape) {
            p.angle = t * 88 * deg;
            p.cx -= std::sin(p.angle) * scale * 0.45f;
            p.base = size - 2 - std::sin(p.angle) * scale * 0.16f;
        }
    }
    // Contact shadow under standing figures.
    if (!flier && !lying && s.pose != "statue")
        fill_ellipse(c, size / 2.0f, size - 2.0f, scale * 0.3f, std::max(1.5f, size / 40.0f), rgb(2, 2, 2));
    if (s.pose == "statue") {
        fill_rect(c, size * 0.22f, size * 0.84f, size * 0.78f, size * 1.0f, palette("stone"), {1.2f, 0.6f});
        fill_rect(c, size * 0.18f, size * 0.82f, size * 0.82f, size * 0.86f, palette("stone") * 1.2f);
    }
    if (s.shape == "humanoid" || s.shape == "robed" || s.shape == "spectre" || s.shape == "sprite") {
        if (s.shape == "sprite") {
            s.gear = "none";
            p.scale *= 0.85f;
        }
        draw_humanoid(p, s);
    } else {
        draw_creature_shape(p, s);
    }
    bool const bright = s.shape == "spectre" || s.shape == "flame" || s.shape == "whirl" || s.shape == "orb";
    if (!bright) {
        colour const ink = rgb(1, 1, 2);
        outline(c, ink);
        if (size >= 128) outline(c, ink);
    }
    if (s.pose == "vanish") dissolve(c, s.phase);
    return c;
}

// --- textures -----------------------------------------------------------------

colour material_colour(std::string const& m) {
    return palette(m);
}

// Layout of blocks on a 64x64 tile: returns the block's id (for its tint) and
// whether (x, y) lies on mortar.
struct block_cell {
    int id;
    bool mortar;
    float edge; // -1 near the block's upper-left edge, +1 near its lower-right
};

block_cell layout_cell(std::string const& layout, int x, int y) {
    if (layout == "bricks" || layout == "blocks") {
        int const h = layout == "bricks" ? 8 : 16, w = layout == "bricks" ? 16 : 32;
        int const row = y / h, off = (row % 2) * (w / 2);
        int const col = ((x + off) % 64) / w;
        int const lx = (x + off) % w, ly = y % h;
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
            float k = 0.8f + 0.35f * n + 0.12f * (hash01(seed, b.id) - 0.5f);
            if (layout == "planks") k += 0.1f * std::sin(y * 0.4f + hash01(seed, b.id) * 6) * 0.5f;
            if (b.mortar) k *= 0.45f;
            k -= 0.15f * b.edge;
            if (wall) k *= y > 56 ? 0.8f : (y < 8 ? 1.08f : 1.0f);
            colour col = base * k;
            if (material == "lava") {
                float const crack = fractal_noise(seed + 9, x / 10.0f, y / 10.0f, 6, 2);
                if (std::abs(crack - 0.5f) < crack_width)
                    col = mix(palette("lava"), palette("yellow"), 1 - std::abs(crack - 0.5f) / crack_width);
            }
            if (material == "water" && fractal_noise(seed + 5, x / 6.0f, y / 3.0f, 10, 2) > 0.68f)
                col = rgb(14, 22, 30);
            c.at(x, y) = col;
        }
}

void decoration(canvas& c, std::string const& what, colour m, std::uint32_t seed) {
    colour const dark = rgb(2, 2, 2);
    fill_ellipse(c, 32, 62, 18, 2, dark);
    if (what == "statue" || what == "pillar" || what == "totem") {
        fill_rect(c, 22, 54, 42, 63, m, {1.2f, 0.6f});
        fill_rect(c, 25, 8, 39, 55, m * 1.05f, {1.3f, 0.6f});
        fill_rect(c, 21, 4, 43, 10, m, {1.2f, 0.6f});
        if (what == "statue") fill_ellipse(c, 32, 16, 6, 7, m * 1.1f, {1.3f, 0.6f});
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
            float const x = 18 + i * 14, h = 20 + 10 * hash01(seed, i);
            fill_rect(c, x - 2, 62 - h, x + 2, 62, palette("bone"));
            fill_ellipse(c, x, 62 - h, 8, 5, m * 1.3f, {1.3f, 0.6f});
        }
    } else if (what == "well" || what == "fountain" || what == "altar" || what == "table") {
        fill_rect(c, 12, 40, 52, 63, m, {1.3f, 0.6f});
        fill_rect(c, 10, 38, 54, 42, m * 1.2f);
        if (what == "fountain") fill_rect(c, 30, 20, 34, 40, palette("ice"));
        if (what == "altar") fill_rect(c, 28, 30, 36, 38, palette("gold"));
    } else if (what == "tree") {
        fill_rect(c, 29, 24, 35, 63, palette("wood"), {1.2f, 0.6f});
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
        fill_ellipse(c, 32, 18, 14, 12, leaves * 1.05f, {1.3f, 0.6f});
    } else if (what == "tomb") {
        fill_polygon(c, ellipse_points(32, 40, 12, 12), m, {1.3f, 0.6f});
        fill_rect(c, 20, 40, 44, 63, m, {1.3f, 0.6f});
        fill_rect(c, 31, 36, 33, 50, dark);
        fill_rect(c, 27, 40, 37, 42, dark);
    } else if (what == "fire") {
        fill_ellipse(c, 32, 58, 14, 4, palette("rock"));
        for (int i = 0; i < 4; ++i)
            fill_polygon(c,
                         {{22.f + i * 5, 58},
                          {27.f + i * 4 + 3 * hash01(seed, i), 30.f + 8 * hash01(seed, i + 9)},
                          {32.f + i * 3, 58}},
                         palette("fire"));
        fill_polygon(c, {{27, 58}, {32, 40}, {37, 58}}, palette("yellow"));
    } else if (what == "crystal") {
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
        fill_rect(c, 14, 0, 50, 4, palette("iron"));
    } else if (what == "stalagmite") {
        fill_polygon(c, {{20, 63}, {32, 8}, {44, 63}}, m, {1.3f, 0.6f});
    } else if (what == "web") {
        for (int i = 0; i < 6; ++i)
            line(c, 32, 20, 32 + 30 * std::cos(i * pi / 3), 20 + 30 * std::sin(i * pi / 3), 1,
                 palette("white"));
        for (int r = 6; r < 28; r += 7)
            for (int i = 0; i < 6; ++i)
                line(c, 32 + r * std::cos(i * pi / 3), 20 + r * std::sin(i * pi / 3),
                     32 + r * std::cos((i + 1) * pi / 3), 20 + r * std::sin((i + 1) * pi / 3), 1,
                     palette("white"));
    } else {
        throw std::runtime_error("unknown decoration: " + what);
    }
}

// Things set into a wall face, drawn over its surface and kept clear of the left and right
// edges so the face still tiles. m is the wall's own material colour.
void arched_opening(canvas& c, float x0, float x1, float top, colour col) {
    float const r = (x1 - x0) / 2;
    fill_rect(c, x0, top + r, x1, 64, col);
    fill_ellipse(c, x0 + r, top + r, r, r, col);
}

void window_panes(canvas& c, float x0, float y0, float x1, float y1, colour glass, colour frame) {
    fill_rect(c, x0 - 2, y0 - 2, x1 + 2, y1 + 2, frame, {1.3f, 0.6f});
    fill_rect(c, x0, y0, x1, y1, glass, {1.2f, 0.8f});
    fill_rect(c, (x0 + x1) / 2 - 1, y0, (x0 + x1) / 2 + 1, y1, frame);
    fill_rect(c, x0, (y0 + y1) / 2 - 1, x1, (y0 + y1) / 2 + 1, frame);
}

void lever(canvas& c, bool up) {
    fill_rect(c, 24, 22, 40, 46, palette("iron"), {1.4f, 0.6f});
    fill_rect(c, 30, 24, 34, 44, rgb(2, 2, 2));
    float const tip = up ? 12 : 56;
    line(c, 32, 34, 38, tip, 3, palette("steel") * 1.2f, {1.3f, 0.7f});
    fill_ellipse(c, 38, tip, 4, 4, palette("red"), {1.4f, 0.6f});
    fill_ellipse(c, 32, 34, 3, 3, palette("iron") * 1.5f);
}

struct wall_feature {
    char const* name;
    void (*draw)(canvas& c, colour m, std::uint32_t seed);
};

constexpr wall_feature wall_features[] = {
    {"lever_up", [](canvas& c, colour, std::uint32_t) { lever(c, true); }},
    {"lever_down", [](canvas& c, colour, std::uint32_t) { lever(c, false); }},
    {"teleporter",
     [](canvas& c, colour m, std::uint32_t) {
         arched_opening(c, 12, 52, 8, m * 0.6f);
         arched_opening(c, 16, 48, 12, palette("violet") * 0.6f);
         arched_opening(c, 22, 42, 20, palette("violet") * 1.4f);
         for (int i = 0; i < 7; ++i) {
             float const a = pi + i * pi / 6, x = 32 + 18 * std::cos(a), y = 28 + 18 * std::sin(a);
             fill_rect(c, x - 1.5f, y - 1.5f, x + 1.5f, y + 1.5f, palette("ice") * 1.2f);
         }
     }},
    {"slits",
     [](canvas& c, colour, std::uint32_t) {
         for (int i = 0; i < 3; ++i) {
             fill_rect(c, 14.f + i * 14, 28, 22.f + i * 14, 32, rgb(1, 1, 1));
             fill_rect(c, 14.f + i * 14, 32, 22.f + i * 14, 33, palette("iron") * 1.6f);
         }
     }},
    {"arch",
     [](canvas& c, colour m, std::uint32_t) {
         arched_opening(c, 12, 52, 10, m * 0.55f);
         arched_opening(c, 16, 48, 14, rgb(2, 2, 2));
     }},
    {"lit_window",
     [](canvas& c, colour m, std::uint32_t) {
         window_panes(c, 20, 16, 44, 40, palette("yellow") * 1.05f, m * 0.6f);
         fill_rect(c, 16, 42, 48, 45, m * 1.3f, {1.3f, 0.6f});
     }},
    {"window",
     [](canvas& c, colour, std::uint32_t) {
         window_panes(c, 20, 16, 44, 40, palette("water") * 1.3f, palette("wood"));
         fill_rect(c, 12, 16, 19, 40, palette("green") * 0.8f, {1.2f, 0.7f});
         fill_rect(c, 45, 16, 52, 40, palette("green") * 0.8f, {1.2f, 0.7f});
         fill_rect(c, 16, 42, 48, 45, palette("wood"), {1.3f, 0.6f});
     }},
    {"stained_glass",
     [](canvas& c, colour m, std::uint32_t seed) {
         arched_opening(c, 18, 46, 6, m * 0.5f);
         char const* const glass[] = {"red", "blue", "yellow", "green", "violet", "blue"};
         for (int y = 0; y < 6; ++y)
             for (int x = 0; x < 3; ++x)
                 fill_rect(c, 21.f + x * 8, 12.f + y * 9, 27.f + x * 8, 19.f + y * 9,
                           palette(glass[static_cast<int>(hash01(seed, x, y) * 6)]) * 1.2f);
         fill_ellipse(c, 32, 16, 5, 5, palette("yellow") * 1.1f);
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
         for (int x = 17; x < 48; x += 5)
             fill_rect(c, static_cast<float>(x), 56, x + 2.0f, 60, palette("gold"));
     }},
    {"runes",
     [](canvas& c, colour, std::uint32_t seed) {
         for (int i = 0; i < 6; ++i) {
             float const x = 12 + (i % 3) * 16, y = 14 + (i / 3) * 24;
             colour const glow = palette("violet") * 1.7f;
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
             for (float x = 6; x < 58;) {
                 float const w = 3 + std::floor(3 * hash01(seed, static_cast<int>(x), row));
                 float const h = 10 + std::floor(3 * hash01(seed + 1, static_cast<int>(x), row));
                 fill_rect(c, x, top + 13 - h, std::min(58.f, x + w), top + 13,
                           palette(spines[static_cast<int>(hash01(seed + 2, static_cast<int>(x), row) * 6)]),
                           {1.3f, 0.7f});
                 x += w + 1;
             }
             fill_rect(c, 4, top + 13, 60, top + 16, palette("wood"), {1.3f, 0.6f});
         }
         fill_rect(c, 2, 0, 5, 64, palette("wood"), {1.3f, 0.6f});
         fill_rect(c, 59, 0, 62, 64, palette("wood"), {1.3f, 0.6f});
     }},
    {"timber",
     [](canvas& c, colour, std::uint32_t) {
         for (int y = 0; y < 64; ++y)
             for (int x = 0; x < 64; ++x)
                 if (y > 4 && y < 58 && (x + 3) % 32 > 5) c.at(x, y) = mix(c.at(x, y), palette("bone"), 0.7f);
         colour const beam = palette("wood") * 0.7f;
         fill_rect(c, 0, 0, 64, 5, beam, {1.3f, 0.6f});
         fill_rect(c, 0, 57, 64, 64, beam, {1.3f, 0.6f});
         fill_rect(c, 29, 0, 35, 64, beam, {1.3f, 0.6f});
         line(c, 3, 58, 29, 5, 4, beam);
         line(c, 35, 5, 61, 58, 4, beam);
     }},
    {"props",
     [](canvas& c, colour, std::uint32_t) {
         colour const beam = palette("wood");
         fill_rect(c, 8, 6, 15, 64, beam, {1.3f, 0.6f});
         fill_rect(c, 49, 6, 56, 64, beam, {1.3f, 0.6f});
         fill_rect(c, 0, 2, 64, 9, beam * 0.85f, {1.3f, 0.6f});
     }},
    {"niches",
     [](canvas& c, colour m, std::uint32_t) {
         for (float x : {6.f, 36.f}) {
             arched_opening(c, x, x + 22, 14, m * 0.5f);
             fill_rect(c, x, 50, x + 22, 64, m, {1.3f, 0.6f});
             fill_rect(c, x + 2, 25, x + 20, 50, rgb(3, 3, 3));
             fill_ellipse(c, x + 11, 44, 5, 5, palette("bone"), {1.3f, 0.6f});
             fill_rect(c, x + 8, 43, x + 10, 45, rgb(2, 2, 2));
             fill_rect(c, x + 12, 43, x + 14, 45, rgb(2, 2, 2));
         }
     }},
    {"tiles",
     [](canvas& c, colour, std::uint32_t) {
         for (int y = 24; y < 40; ++y)
             for (int x = 0; x < 64; ++x)
                 c.at(x, y) = ((x / 8 + y / 8) % 2 ? palette("blue") : palette("teal")) *
                              (x % 8 == 0 || y % 8 == 0 ? 0.6f : 1.1f);
     }},
    {"awning",
     [](canvas& c, colour, std::uint32_t) {
         for (int y = 8; y < 26; ++y)
             for (int x = 0; x < 64; ++x)
                 c.at(x, y) = ((x / 8) % 2 ? palette("red") : palette("white")) * (y > 22 ? 0.8f : 1.0f);
         fill_rect(c, 14, 34, 50, 64, rgb(4, 3, 2));
         fill_rect(c, 16, 44, 48, 48, palette("wood"), {1.3f, 0.6f});
         for (int i = 0; i < 4; ++i)
             fill_ellipse(c, 20.f + i * 8, 42, 3, 3, palette(i % 2 ? "orange" : "yellow"), {1.3f, 0.6f});
     }},
    {"stairs_up",
     [](canvas& c, colour m, std::uint32_t) {
         arched_opening(c, 12, 52, 8, m * 0.55f);
         arched_opening(c, 16, 48, 12, rgb(2, 2, 2));
         for (int i = 0; i < 6; ++i)
             fill_rect(c, 16, 58.f - i * 6, 48, 64.f - i * 6, m * (1.1f - i * 0.14f));
         fill_polygon(c, {{32, 14}, {40, 22}, {24, 22}}, palette("yellow"));
     }},
    {"stairs_down",
     [](canvas& c, colour m, std::uint32_t) {
         arched_opening(c, 12, 52, 8, m * 0.55f);
         arched_opening(c, 16, 48, 12, rgb(2, 2, 2));
         for (int i = 0; i < 4; ++i)
             fill_rect(c, 16.f + i * 3, 40.f + i * 6, 48.f - i * 3, 43.f + i * 6, m * (0.9f - i * 0.18f));
         fill_polygon(c, {{24, 16}, {40, 16}, {32, 24}}, palette("yellow"));
     }},
    {"inn_sign",
     [](canvas& c, colour, std::uint32_t) {
         fill_rect(c, 12, 14, 52, 42, palette("wood"), {1.3f, 0.6f});
         fill_rect(c, 22, 20, 38, 36, palette("gold"), {1.3f, 0.6f});
         fill_rect(c, 22, 20, 38, 23, palette("white"));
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
                 float const bark = 0.8f + 0.3f * fractal_noise(seed, x / 4.0f, y / 16.0f, 16, 2);
                 c.at(x, y) = side > 0.9f ? rgb(2, 3, 1)
                                          : palette("wood") * ((1.15f - side * 0.6f - u * 0.25f) * bark);
             }
     }},
    {"curtain",
     [](canvas& c, colour m, std::uint32_t seed) {
         for (int y = 4; y < 64; ++y)
             for (int x = 0; x < 64; ++x) {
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
         point const at[] = {{32, 22}, {22, 32}, {42, 32}, {32, 42}};
         for (int i = 0; i < 4; ++i)
             fill_ellipse(c, at[i].x, at[i].y, 4, 4, palette(gems[i]) * 1.2f, {1.4f, 0.6f});
     }},
    {"grille",
     [](canvas& c, colour, std::uint32_t) {
         fill_rect(c, 22, 8, 42, 24, rgb(2, 2, 2));
         for (int x = 25; x < 42; x += 5)
             fill_rect(c, static_cast<float>(x), 8, x + 2.0f, 24, palette("iron") * 1.4f);
         fill_ellipse(c, 32, 36, 4, 4, palette("iron") * 1.3f);
     }},
    {"keyhole",
     [](canvas& c, colour, std::uint32_t) {
         fill_rect(c, 26, 26, 38, 44, palette("iron") * 1.4f, {1.3f, 0.6f});
         fill_ellipse(c, 32, 32, 2.5f, 2.5f, rgb(1, 1, 1));
         fill_polygon(c, {{31, 33}, {33, 33}, {34, 40}, {30, 40}}, rgb(1, 1, 1));
     }},
    {"seam",
     [](canvas& c, colour, std::uint32_t) {
         for (int y = 2; y < 62; ++y)
             c.at(31, y) = c.at(31, y) * 0.7f;
     }},
    {"cracks",
     [](canvas& c, colour, std::uint32_t seed) {
         for (int k = 0; k < 2; ++k) {
             float x = 16 + 32 * hash01(seed, k), y = 4;
             while (y < 60) {
                 float const nx = x + 8 * (hash01(seed, k, static_cast<int>(y)) - 0.5f);
                 line(c, x, y, nx, y + 7, 1.5f, rgb(3, 3, 3));
                 x = std::clamp(nx, 6.f, 58.f), y += 7;
             }
         }
     }},
};

void draw_wall_feature(canvas& c, std::string const& name, colour m, std::uint32_t seed) {
    for (auto const& f : wall_features)
        if (name == f.name) return f.draw(c, m, seed);
    throw std::runtime_error("unknown wall feature: " + name);
}

canvas texture(picture_entry const& e) {
    canvas c(64, 64);
    std::string const kind = e.param("kind"), material = e.param("material", "stone"),
                      layout = e.param("layout", "blocks");
    std::uint32_t const seed = static_cast<std::uint32_t>(e.number);
    colour const m = material_colour(material == "water" || material == "lava" ? "rock" : material);
    if (kind == "decor") {
        decoration(c, e.param("object", "pillar"), m, seed);
        outline(c, rgb(1, 1, 1));
        return c;
    }
    if (kind == "bars") {
        fill_rect(c, 0, 0, 64, 6, palette("iron"), {1.3f, 0.6f});
        fill_rect(c, 0, 58, 64, 64, palette("iron"), {1.3f, 0.6f});
        for (int x = 4; x < 64; x += 10)
            fill_rect(c, static_cast<float>(x), 6, x + 4.0f, 58, palette("iron") * 1.2f, {1.4f, 0.6f});
        fill_rect(c, 0, 30, 64, 33, palette("iron"));
        return c;
    }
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
        if (feature != "curtain") {
            fill_rect(c, 0, 0, 64, 4, frame, {1.3f, 0.6f});
            fill_rect(c, 0, 0, 4, 64, frame, {1.3f, 0.6f});
            fill_rect(c, 8, 14, 32, 18, frame);
            fill_rect(c, 8, 46, 32, 50, frame);
        }
        if (!feature.empty()) draw_wall_feature(c, feature, m, seed);
        if (e.param("leaves") == "2")
            fill_rect(c, 31, 0, 32, 64, rgb(2, 1, 1));
        else if (feature.empty())
            fill_ellipse(c, 24, 34, 2.5f, 2.5f, palette("gold"));
        c.mirror_left_to_right();
    } else if (kind == "fountain") {
        // A wall fountain: a spout in a carved niche pouring into a basin at its foot.
        colour const water = palette(e.param("main", "water")) * 1.6f;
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
        fill_rect(c, 14, 22, 50, 64, m * 0.6f);
        fill_ellipse(c, 32, 24, 18, 18, m * 0.6f);
        fill_rect(c, 17, 24, 47, 64, inside);
        fill_ellipse(c, 32, 24, 15, 15, inside);
        if (layout == "stairs")
            for (int i = 0; i < 5; ++i)
                fill_rect(c, 17, 60.f - i * 6, 47, 62.f - i * 6, m * (0.9f - i * 0.12f));
        if (kind == "portal") fill_ellipse(c, 32, 36, 8, 16, rgb(31, 28, 31));
        c.mirror_left_to_right();
    }
    return c;
}

// --- items ----------------------------------------------------------------------

canvas item(picture_entry const& e) {
    canvas c(64, 64);
    std::string const kind = e.param("kind");
    colour const m = palette(e.param("main", "gold")), a = palette(e.param("accent", "stone"));
    shading const round{1.4f, 0.55f};
    if (kind == "key") {
        fill_ellipse(c, 18, 24, 10, 10, m, round);
        erase_polygon(c, ellipse_points(18, 24, 4, 4));
        fill_rect(c, 26, 22, 52, 27, m, round);
        fill_rect(c, 44, 27, 48, 34, m, round);
        fill_rect(c, 38, 27, 41, 32, m, round);
    } else if (kind == "ring") {
        fill_ellipse(c, 32, 30, 14, 12, m, round);
        erase_polygon(c, ellipse_points(32, 32, 9, 7));
        fill_ellipse(c, 32, 18, 5, 5, a * 1.3f, round);
    } else if (kind == "potion") {
        fill_rect(c, 28, 6, 36, 18, palette("ice") * 0.8f);
        fill_rect(c, 27, 4, 37, 8, palette("wood"));
        fill_ellipse(c, 32, 30, 14, 14, palette("ice") * 0.7f, round);
        fill_ellipse(c, 32, 32, 12, 11, m, round);
        fill_ellipse(c, 27, 26, 3, 3, rgb(31, 31, 31));
    } else if (kind == "gem" || kind == "orb") {
        if (kind == "orb")
            fill_ellipse(c, 32, 26, 16, 16, m, round);
        else {
            fill_polygon(c, {{20, 20}, {26, 12}, {38, 12}, {44, 20}, {32, 42}}, m, round);
            fill_polygon(c, {{20, 20}, {44, 20}, {32, 42}}, m * 0.75f);
            line(c, 26, 12, 30, 20, 1, m * 1.4f);
        }
        fill_ellipse(c, 26, 19, 2.5f, 2.5f, rgb(31, 31, 31));
    } else if (kind == "book") {
        fill_rect(c, 18, 8, 46, 42, m, round);
        fill_rect(c, 44, 10, 48, 42, palette("bone"));
        fill_rect(c, 18, 8, 21, 42, m * 0.6f);
        fill_ellipse(c, 32, 24, 6, 6, a * 1.4f);
    } else if (kind == "scroll") {
        fill_rect(c, 16, 14, 48, 36, palette("bone"), round);
        fill_ellipse(c, 16, 25, 4, 11, palette("sand"));
        fill_ellipse(c, 48, 25, 4, 11, palette("sand"));
        fill_ellipse(c, 32, 36, 5, 5, m);
    } else if (kind == "coin") {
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
        fill_rect(c, 34, 10, 46, 36, m * 0.85f, round);
        fill_rect(c, 34, 34, 52, 42, m * 0.85f, round);
    } else if (kind == "fruit") {
        fill_ellipse(c, 32, 38, 20, 5, palette("silver"), round);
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
        for (int x = 18; x < 47; x += 3)
            fill_rect(c, static_cast<float>(x), 28, x + 2.0f, 38, palette("sand"));
    } else { // bag, cloak and other soft things
        fill_ellipse(c, 32, 30, 15, 14, m, round);
        fill_rect(c, 28, 10, 36, 18, m * 0.8f);
        line(c, 26, 16, 38, 16, 2, a);
    }
    outline(c, rgb(1, 1, 1));
    return c;
}

// --- effects and objects ----------------------------------------------------------

canvas missile(picture_entry const& e) {
    canvas c(64, 64);
    colour const m = palette(e.param("main")), a = palette(e.param("accent"));
    float const turn = e.param("frame") == "1" ? pi / 8 : 0;
    std::vector<point> spikes;
    for (int i = 0; i < 16; ++i) {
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
    float const r = 14 + stage * 8;
    std::uint32_t const seed = static_cast<std::uint32_t>(e.number);
    for (int i = 0; i < 20; ++i) {
        float const ang = 2 * pi * hash01(seed, i), d = r * (0.6f + 0.6f * hash01(seed, i + 50));
        fill_ellipse(c, 32 + d * std::cos(ang), 32 + d * std::sin(ang), 2 + stage, 2 + stage,
                     stage == 2 ? m * 0.6f : m);
    }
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
        fill_ellipse(c, 32, 32, 14 * k + 1, 28 * k + 1, palette("gold"));
        fill_ellipse(c, 32, 32, 10 * k + 1, 22 * k + 1, palette("light"));
        fill_ellipse(c, 32, 32, 6 * k, 14 * k, rgb(31, 31, 30));
    } else {
        throw std::runtime_error("unknown object: " + kind);
    }
    return c;
}

} // namespace

std::span<picture_routine const> world_routines() {
    using E = picture_entry const&;
    using F = font const&;
    static constexpr picture_routine table[] = {
        {"figure", [](E e, F) { return figure(e); }},       {"texture", [](E e, F) { return texture(e); }},
        {"item", [](E e, F) { return item(e); }},           {"missile", [](E e, F) { return missile(e); }},
        {"explosion", [](E e, F) { return explosion(e); }}, {"object", [](E e, F) { return object(e); }},
    };
    return table;
}

} // namespace tools
