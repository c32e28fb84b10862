// Figures: creatures, persons and corpses, drawn in figure units so that every frame of a family
// keeps its proportions.
#include "tools/world_art/world_art.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <stdexcept>

namespace tools::world_art {

namespace {

// Draws in figure units: x across (0 = centre), y up from the feet (1 = the
// figure's height). The pen turns the whole figure about its feet for the
// falling and lying poses.
struct pen {
    // The canvas is held by reference, so a copied pen with its own place and scale still draws on
    // the same picture.
    canvas& c;
    // cx and base are the pixel position of the feet, scale is the number of pixels in one figure
    // unit, and angle is in radians. squash shortens heights only.
    float cx, base, scale, angle = 0, squash = 1;

    point at(float x, float y) const {
        // Canvas rows grow downwards, so y changes sign here. Squashing comes before turning and
        // therefore acts along the figure's own height. With scale 100, the point (0, 1) lands 100
        // pixels above the feet at angle 0 and 100 pixels to their right after a quarter turn.
        float const px = x * scale, py = -y * scale * squash;
        float const s = std::sin(angle), co = std::cos(angle);
        return {cx + px * co - py * s, base + px * s + py * co};
    }
    // The points are taken by value because they are turned into pixels in place; the caller's
    // list stays in figure units.
    void poly(std::vector<point> pts, colour col, shading sh = {1.15f, 0.75f}) const {
        for (auto& p : pts)
            p = at(p.x, p.y);
        fill_polygon(c, pts, col, sh);
    }
    void rect(float x0, float y0, float x1, float y1, colour col) const {
        poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, col);
    }
    // The ellipse is built as a polygon of 28 points so that it turns and flattens with the pen,
    // which fill_ellipse, working straight in pixels, would not do.
    void ellipse(float x, float y, float rx, float ry, colour col, shading sh = {1.2f, 0.7f}) const {
        poly(ellipse_points(x, y, rx, ry, 28), col, sh);
    }
    // The width is in figure units too, but never falls below one pixel: a bowstring of 0.01 at
    // scale 58 would be 0.58 pixels wide and is drawn as 1.
    void seg(float x0, float y0, float x1, float y1, float w, colour col) const {
        point const a = at(x0, y0), b = at(x1, y1);
        line(c, a.x, a.y, b.x, b.y, std::max(1.0f, w * scale), col, {1.1f, 0.8f});
    }
};

// What one picture asks for, read once by figure_from. The drawing functions compare the strings
// by name, and phase is how far the pose has run, from 0 to 1.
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
    // The direction is brought to length 1 so that along(t) measures in figure units from the
    // hand. It must not be zero: draw_humanoid passes either a fixed lean or the arm's own offset,
    // which is 0.3 long throughout an attack.
    float const len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    dir = {dir.x / len, dir.y / len};
    auto along = [&](float t) { return point{hand.x + dir.x * t, hand.y + dir.y * t}; };
    colour const steel = palette("steel") * 1.3f, wood = palette("wood"), gold = palette("gold");
    // The normal is the direction turned a quarter. For a weapon held straight up it points to the
    // viewer's left, so subtracting it moves to the right.
    point const n{-dir.y, dir.x};
    if (s.gear == "sword" || s.gear == "scimitar") {
        point const tip = along(0.42f);
        // A scimitar is a filled triangle pushed to the normal's side, which gives it a broad
        // blade; a sword is a plain line.
        if (s.gear == "scimitar")
            p.poly({along(0.06f),
                    {tip.x + n.x * 0.08f, tip.y + n.y * 0.08f},
                    {along(0.3f).x + n.x * 0.05f, along(0.3f).y + n.y * 0.05f}},
                   steel);
        else
            p.seg(along(0.05f).x, along(0.05f).y, tip.x, tip.y, 0.04f, steel);
        // The guard crosses the blade just above the hand, and is drawn last so that it covers the
        // blade's root.
        p.seg(along(0.05f).x - n.x * 0.07f, along(0.05f).y - n.y * 0.07f, along(0.05f).x + n.x * 0.07f,
              along(0.05f).y + n.y * 0.07f, 0.03f, gold);
    } else if (s.gear == "axe" || s.gear == "hammer") {
        point const end = along(0.42f);
        p.seg(hand.x - dir.x * 0.06f, hand.y - dir.y * 0.06f, end.x, end.y, 0.035f, wood);
        // The axe blade hangs on one side of the shaft only, while the hammer's head reaches 0.1
        // to both sides.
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
        // Staff and crozier ignore the direction and stay upright through the hand, even in an
        // attack.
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
        // Eleven points from -60 to 60 degrees form the bow. Its middle, at angle 0, comes out at
        // hand.x + 0.01, so the hand grips the wood, and the string then joins the two ends. The
        // bow does not follow the direction either.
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
    // draw_head calls this twice, before and after the face: the first call may only draw what the
    // face should cover, the second what lies over it.
    if (s.hair.empty() || s.hair == "bald") return;
    if (behind) {
        // The side factor of -1 and 1 mirrors one lock about the middle of the head. Other styles
        // have nothing behind the face.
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
    // The half circle of angles gives the cap a flat lower edge at hy + 0.035. The eyes reach up
    // to hy + 0.024, so they stay clear of it.
    for (int i = 0; i <= 12; ++i) {
        float const a = i * pi / 12;
        cap.push_back({hx + r * 1.1f * std::cos(a), hy + 0.035f + r * 0.9f * std::sin(a)});
    }
    p.poly(cap, s.hair_colour, {1.3f, 0.7f});
    if (s.hair == "bun") p.ellipse(hx, hy + r * 1.15f, r * 0.5f, r * 0.4f, s.hair_colour);
}

// Something a person holds up in the free hand, so that trades and trades' people tell apart.
void draw_held(pen const& p, std::string const& what, point h) {
    // An empty name means an empty hand, but a name that no branch knows throws, unlike an unknown
    // weapon or headgear, which is simply not drawn.
    if (what.empty()) return;
    if (what == "mug") {
        p.rect(h.x - 0.04f, h.y - 0.02f, h.x + 0.05f, h.y + 0.1f, palette("wood"));
        p.rect(h.x - 0.04f, h.y + 0.08f, h.x + 0.05f, h.y + 0.11f, palette("white"));
        p.seg(h.x + 0.05f, h.y + 0.06f, h.x + 0.09f, h.y + 0.03f, 0.02f, palette("wood"));
    } else if (what == "red_potion" || what == "blue_potion" || what == "flask") {
        // Three vessels share one shape and differ by their liquid; a flask is the case left over
        // and gets slime.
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
    // Eyes are near black on light skin. When the three channels add up to less than 30, as 10, 9
    // and 8 do, they turn pale so that they still show.
    colour const eye = s.skin.r + s.skin.g + s.skin.b < 30 ? palette("ice") : rgb(2, 1, 1);
    // The hood goes down before the hair and face and is nearly half as large again as the face,
    // so that only its rim stays visible around them.
    if (s.head == "hood") p.ellipse(hx, hy + 0.01f, r * 1.45f, r * 1.5f, s.body * 0.9f);
    draw_hair(p, s, hx, hy, r, true);
    p.ellipse(hx, hy, r, r * 1.12f, s.skin);
    draw_hair(p, s, hx, hy, r, false);
    // The beard comes before the eyes and headgear, which lie on top of it. Only a robed figure
    // with a hat has a white one.
    if (s.beard)
        p.poly({{hx - r, hy - 0.01f}, {hx + r, hy - 0.01f}, {hx, hy - 0.19f}},
               s.shape == "robed" && s.head == "hat" ? palette("white") : palette("fur") * 0.8f);
    p.ellipse(hx - 0.032f, hy + 0.01f, 0.014f, 0.014f, eye, {1, 1});
    p.ellipse(hx + 0.032f, hy + 0.01f, 0.014f, 0.014f, eye, {1, 1});
    colour const gold = palette("gold");
    // The dome reaches from about 0.07 below the head's centre to 0.11 above it and hides the eyes
    // already drawn. They are drawn again at the end, slightly lower, beneath the brim.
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
        // Both hats share a brim 1.6 head radii to each side; the pointed one is taller and red
        // whatever the body's colour.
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
        // The tips stand 0.045 apart and the roots 0.03, so the spikes fan outwards. The middle
        // one rises to 0.17 above the head's centre and the outermost to 0.13.
        for (int i = -2; i <= 2; ++i)
            p.poly({{hx + i * 0.03f - 0.02f, hy + 0.07f},
                    {hx + i * 0.045f, hy + 0.17f - std::abs(i) * 0.02f},
                    {hx + i * 0.03f + 0.02f, hy + 0.07f}},
                   s.accent);
    }
}

void draw_humanoid(pen const& p, figure_style const& s) {
    // Parts are painted from back to front: wings, legs or robe, arms, shield, head, and last what
    // the hands hold. A later part covers an earlier one, so moving a block changes what hides
    // what.
    bool const robed = s.shape == "robed" || s.shape == "spectre";
    float sway = 0, lift = 0;
    // A walk has two positions, chosen by whether the phase has passed one half. Outside a walk
    // sway is 0 and the figure is level.
    if (s.pose == "walk") sway = s.phase > 0.5f ? 1 : -1;
    // Kneeling lowers the shoulders, hips and resting hands by the same amount, so the shoulders
    // go from 0.77 to 0.55; parts that should sink with them must add lift.
    if (s.pose == "kneel") lift = -0.22f;
    float const shoulder_y = 0.77f + lift, hip_y = 0.47f + lift;
    // Hands: the weapon hand is on the viewer's left.
    point left_hand{-0.25f, 0.48f + lift + 0.04f * sway}, right_hand{0.25f, 0.48f + lift - 0.04f * sway};
    if (s.pose == "attack") {
        // The blow swings from 115 degrees down to -35. At phase 0 the hand is above the shoulder
        // at about (-0.04, 1.04), at phase 1 out to the side at (-0.42, 0.60).
        float const a = ((1 - s.phase) * 115 + s.phase * -35) * deg;
        left_hand = {-0.17f - 0.3f * std::cos(a), shoulder_y + 0.3f * std::sin(a)};
    } else if (s.pose == "hurt") {
        left_hand = {-0.34f, 0.95f}, right_hand = {0.34f, 0.95f};
    } else if (!s.gear.empty() && s.gear != "none" && s.pose != "statue") {
        // A hand that carries something is held higher than an empty one. Statues are excluded and
        // keep their arms down.
        left_hand = {-0.27f, 0.58f + lift};
    }
    if (s.wings) {
        colour const w = s.shape == "sprite" ? s.accent * 1.2f : palette("white");
        for (float side : {-1.f, 1.f}) {
            // Wings beat only in a walk, up in the second half and down in the first. Their roots
            // at the shoulder stay put, since flap is added to the outer points alone.
            float const flap = s.pose == "walk" ? (s.phase > 0.5f ? 0.12f : -0.08f) : 0;
            p.poly({{side * 0.08f, shoulder_y},
                    {side * 0.5f, shoulder_y + 0.25f + flap},
                    {side * 0.46f, shoulder_y - 0.1f + flap},
                    {side * 0.3f, 0.3f + lift}},
                   w, {1.2f, 0.8f});
            // The ribs run from the shoulder outwards and take one third of the flap, then two
            // thirds, then all of it, so they bend with the wing.
            for (int i = 1; i < 4; ++i)
                p.seg(side * 0.1f, shoulder_y - 0.02f, side * (0.2f + 0.09f * i),
                      0.35f + 0.12f * i + flap * i / 3, 0.012f, w * 0.75f);
        }
    }
    // Legs or robe.
    if (robed) {
        // The outline starts along the shoulders from left to right, so the hem must be added from
        // right to left, or the polygon would cross itself.
        std::vector<point> robe{{-0.15f, shoulder_y}, {0.15f, shoulder_y}};
        if (s.shape == "spectre") {
            // Nine hem points alternate between low and high, which gives a spectre its ragged
            // edge. The last term lifts the sides: the point at i = 0 lies at 0.13, the one in the
            // middle at 0.08.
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
            // One leg runs straight from the hip to the floor; the other is bent, with its knee at
            // (0.16, 0.22), and takes two strokes.
            p.seg(-0.08f, hip_y, -0.2f, 0.05f, 0.1f, legs);
            p.seg(0.08f, hip_y, 0.16f, 0.22f, 0.1f, legs);
            p.seg(0.16f, 0.22f, 0.18f, 0.02f, 0.1f, legs);
        } else {
            // Both feet shift by the same stride while only one is raised by 0.04, and the raised
            // foot changes with the sign of sway.
            p.seg(-0.08f, hip_y, -0.1f - stride, 0.04f + (sway > 0 ? 0.04f : 0), 0.1f, legs);
            p.seg(0.08f, hip_y, 0.1f - stride, 0.04f + (sway < 0 ? 0.04f : 0), 0.1f, legs);
        }
        p.ellipse(-0.11f - stride, 0.03f, 0.06f, 0.03f, darker(s.accent));
        p.ellipse(0.11f - stride, 0.03f, 0.06f, 0.03f, darker(s.accent));
        // The body goes over the legs and reaches 0.04 below the hips, which hides where the legs
        // begin.
        p.poly({{-0.17f, shoulder_y}, {0.17f, shoulder_y}, {0.13f, hip_y - 0.04f}, {-0.13f, hip_y - 0.04f}},
               s.body);
        p.seg(-0.13f, hip_y, 0.13f, hip_y, 0.04f, s.accent);
    }
    // Arms.
    colour const sleeve = s.body * 0.9f;
    // Sleeves start just below the shoulder line and end at the hand positions chosen above; the
    // hands follow to cover the sleeve ends.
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
    // Only a standing figure shows its held thing. In other poses the free hand may be raised or
    // swaying.
    if (s.pose == "stand") draw_held(p, s.held, right_hand);
    if (s.gear != "none" && !s.gear.empty()) {
        // In an attack the weapon continues the line from shoulder to hand and so swings with the
        // arm. Otherwise it leans slightly outwards from upright.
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
    // From phase 0.65 the burst replaces the beetle altogether: a star of fire up to 0.8, then
    // embers. These are painted straight on the canvas in pixels, with only the centre and sizes
    // taken from the pen.
    if (dying && s.burst && ph >= 0.65f) {
        point const centre = p.at(0, 0.5f);
        if (ph < 0.8f) {
            fill_polygon(p.c, star(centre.x, centre.y, 12, p.scale * 1.1f, p.scale * 0.55f), palette("fire"));
            fill_polygon(p.c, star(centre.x, centre.y, 8, p.scale * 0.6f, p.scale * 0.3f, 0.3f),
                         palette("yellow"));
        } else {
            fill_ellipse(p.c, centre.x, p.base - 1, p.scale * 0.6f, 2, rgb(3, 2, 1));
            // Seven embers spread from -0.75 to 0.75 of the scale around the centre. The hash has
            // a fixed seed, so they lie at the same relative heights in each frame.
            for (int i = 0; i < 7; ++i)
                fill_ellipse(p.c, centre.x + p.scale * (i - 3) * 0.25f,
                             p.base - 2 - p.scale * 0.3f * hash01(7, i), 1.5f, 1.5f,
                             i % 2 ? palette("fire") : palette("yellow"));
        }
        return;
    }
    if (s.pose == "dead" || (dying && !s.burst && ph >= 0.5f)) {
        // Neighbouring legs get opposite signs and so kick against each other. A dead beetle has a
        // kick of 0 and lies still.
        float const kick = s.pose == "dead" ? 0 : 0.08f * std::sin(ph * 20);
        p.ellipse(0, 0.25f, 0.5f, 0.25f, darker(b));
        for (int i = -2; i <= 2; ++i)
            p.seg(i * 0.14f, 0.45f, i * 0.2f + (i % 2 ? kick : -kick), 0.75f, 0.05f, darker(a));
        return;
    }
    if (dying && s.burst) {
        // The pen is this function's own copy, so changing it here does not reach the caller. At
        // phase 0.6 the body is 1.3 times its size.
        p.scale *= 1 + 0.5f * ph;
    } else if (dying) {
        // Tips over about the middle of its body.
        float const turn = ph * 2 * 75 * deg;
        p.angle = turn;
        // The pen turns about the feet, so its origin is moved back to hold the point 0.45 above
        // them still. At scale 100 and 37.5 degrees that is about 27 pixels left and 9 up.
        p.cx -= 0.45f * p.scale * std::sin(turn);
        p.base -= 0.45f * p.scale * (1 - std::cos(turn));
    }
    // The sign changes with the leg's index, so the middle leg steps against the outer two. The
    // legs come before the body, which hides their upper ends.
    float const step = s.pose == "walk" ? (ph > 0.5f ? 0.05f : -0.05f) : 0;
    for (float side : {-1.f, 1.f})
        for (int i = 0; i < 3; ++i)
            p.seg(side * 0.3f, 0.45f - i * 0.12f, side * (0.52f + step * (i % 2 ? 1 : -1)), 0.02f, 0.05f,
                  darker(b));
    p.ellipse(0, 0.55f, 0.42f, 0.45f, b, {1.4f, 0.6f});
    // A bug's shell carries a grid of five lines each way in the accent colour; a beetle has a
    // single dark seam down the middle.
    if (s.shape == "bug")
        for (int i = -2; i <= 2; ++i) {
            p.seg(i * 0.14f, 0.2f, i * 0.14f, 0.9f, 0.02f, a);
            p.seg(-0.35f, 0.55f + i * 0.14f, 0.35f, 0.55f + i * 0.14f, 0.02f, a);
        }
    else
        p.seg(0, 0.15f, 0, 0.98f, 0.03f, darker(b));
    // Glowing cracks cross the shell before a fire beetle bursts, widening from 0.02 to almost
    // 0.04 as the phase nears 0.65.
    if (dying && s.burst)
        for (int i = 0; i < 4; ++i)
            p.seg(-0.3f + i * 0.2f, 0.3f + 0.1f * (i % 2), -0.2f + i * 0.2f, 0.8f - 0.1f * (i % 2),
                  0.02f + 0.03f * ph, palette("yellow") * 1.1f);
    p.ellipse(0, 0.2f, 0.18f, 0.14f, darker(b) * 1.2f);
    // The jaws go from 0.1 to 0.2 and back within one attack, since the sine is 0 at both ends of
    // the phase. At rest they stay nearly shut.
    float const open = s.pose == "attack" ? 0.1f + 0.1f * std::sin(ph * pi) : 0.04f;
    p.seg(-0.08f, 0.12f, -0.04f - open, 0.0f, 0.04f, a);
    p.seg(0.08f, 0.12f, 0.04f + open, 0.0f, 0.04f, a);
    p.ellipse(-0.08f, 0.24f, 0.03f, 0.03f, palette("yellow"), {1, 1});
    p.ellipse(0.08f, 0.24f, 0.03f, 0.03f, palette("yellow"), {1, 1});
}

void draw_creature_shape(pen const& p, figure_style const& s) {
    // Every shape that draw_humanoid does not handle comes here. A name that no branch knows draws
    // nothing and raises no error.
    colour const b = s.body, a = s.accent;
    float const ph = s.phase;
    bool const dead = s.pose == "dead";
    if (s.shape == "blob") {
        // The factor scales the height and leaves the width alone. Dying sinks the blob from 1 to
        // 0.3, the dead one rests at 0.25, and an attack heaves it up to 1.3 halfway through.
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
        // On a body whose channels add up to less than 20, a brightened body colour would hardly
        // show, so the shine and an extra streak use the accent.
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
        // lash rises to 1 in the middle of an attack and falls back. The tip then moves from
        // (0.16, 0.98) over the back down to (0, 0.53), in front of the head, while the middle of
        // the tail drops by only 0.1.
        point const tail_mid{0.06f, 0.95f - 0.1f * lash},
            tail_tip{0.16f - 0.16f * lash, 0.98f - 0.45f * lash};
        p.seg(0, 0.7f, tail_mid.x, tail_mid.y, 0.025f, darker(b));
        p.seg(tail_mid.x, tail_mid.y, tail_tip.x, tail_tip.y, 0.02f, darker(b));
        p.poly({{tail_tip.x - 0.04f, tail_tip.y},
                {tail_tip.x + 0.04f, tail_tip.y},
                {tail_tip.x, tail_tip.y - 0.07f}},
               a);
        // The wing tips take the whole flap, the points next to them half and the middle none, so
        // the wings bend instead of tilting. The back also covers the root of the tail.
        p.poly({{0, 0.74f},
                {-0.3f, 0.62f + flap * 0.5f},
                {-0.52f, 0.56f + flap},
                {-0.3f, 0.5f},
                {0, 0.47f},
                {0.3f, 0.5f},
                {0.52f, 0.56f + flap},
                {0.3f, 0.62f + flap * 0.5f}},
               b, {1.3f, 0.6f});
        // The belly edge follows the same flap as the back; with any other value the two outlines
        // would part at the tips.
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
        // Six flat ellipses are stacked from the bottom up, fading from body to accent colour. A
        // whirl widens steadily from 0.12 to about 0.4, while a flame is widest in its middle, at
        // 0.275.
        for (int i = 0; i < 6; ++i) {
            float const y = 0.1f + i * 0.15f,
                        w = s.shape == "whirl" ? 0.12f + i * 0.055f : 0.3f - std::abs(i - 2.5f) * 0.05f;
            // Each layer is 1.7 radians ahead of the one below it, so the sideways swing runs
            // through the column as a wave when the phase advances.
            float const off = 0.04f * std::sin(i * 1.7f + ph * 6);
            p.ellipse(off, y, w, 0.09f, mix(b, a, i / 6.0f), {1.3f, 0.8f});
        }
        if (s.shape == "flame") {
            // Five tongues rise above the stack, the outer ones shorter. Their tips sway with the
            // phase and each by its own offset, while their feet stay in place.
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
        // A dying orb or puff shrinks evenly to half its radius, from 0.38 to 0.19; the rays and
        // spots below are given in terms of r and shrink with it.
        float const r = s.pose == "die" ? 0.38f * (1 - 0.5f * ph) : 0.38f;
        if (s.shape == "orb") {
            p.poly(
                [&] {
                    std::vector<point> st;
                    // The radius alternates between 1.3 r and 1.05 r over 24 points, giving twelve
                    // short rays. The body drawn next has radius r and covers all but these.
                    for (int i = 0; i < 24; ++i)
                        st.push_back({0.5f * (i % 2 ? r * 1.05f : r * 1.3f) / 0.5f * std::cos(i * pi / 12),
                                      0.5f + (i % 2 ? r * 1.05f : r * 1.3f) * std::sin(i * pi / 12)});
                    return st;
                }(),
                a, {1, 1});
            p.ellipse(0, 0.5f, r, r, b, {1.1f, 0.85f});
            p.ellipse(0, 0.5f, r * 0.55f, r * 0.55f, rgb(31, 31, 28), {1, 1});
            if (s.pose == "attack") {
                // An attacking orb shows a robed figure with raised arms in its light. It works on
                // a copy of the style, so the orb's own settings are untouched, and "hurt" is used
                // only for its arm positions.
                figure_style f = s;
                f.shape = "robed", f.head = "hood", f.gear = "none", f.pose = "hurt", f.wings = false;
                f.skin = rgb(31, 31, 26), f.body = b, f.accent = a;
                pen q = p;
                // The apparition grows from 0.4 to 0.9 of the orb's scale during the attack, with
                // its feet held 0.3 above the orb's base line.
                q.scale = p.scale * (0.4f + 0.5f * ph);
                q.base = p.base - p.scale * 0.3f;
                draw_humanoid(q, f);
            }
        } else {
            p.ellipse(0, 0.5f, r, r, b, {1.4f, 0.6f});
            // Spots sit on a ring at 0.6 of the radius. A step of 2.4 radians, about 137 degrees,
            // scatters them without two falling together.
            for (int i = 0; i < 7; ++i)
                p.ellipse(std::cos(i * 2.4f) * r * 0.6f, 0.5f + std::sin(i * 2.4f) * r * 0.6f, 0.045f, 0.045f,
                          darker(a), {1, 1});
        }
    } else if (s.shape == "hulk") {
        // Four overlapping ellipses build the body from the bottom up, the last and highest being
        // the head.
        for (auto [x, y, rx, ry] : {std::tuple{0.f, 0.3f, 0.42f, 0.3f},
                                    {-0.18f, 0.62f, 0.26f, 0.24f},
                                    {0.16f, 0.64f, 0.27f, 0.24f},
                                    {0.f, 0.82f, 0.2f, 0.16f}})
            p.ellipse(x, y, rx, ry, b, {1.3f, 0.6f});
        // Only the arm on the viewer's left strikes. At the height of the blow its end has moved
        // from (-0.46, 0.2) to (-0.66, 0.4).
        float const reach = s.pose == "attack" ? 0.2f * std::sin(ph * pi) : 0;
        p.seg(-0.35f, 0.65f, -0.46f - reach, 0.2f + reach, 0.11f, b * 0.9f);
        p.seg(0.35f, 0.65f, 0.46f, 0.2f, 0.11f, b * 0.9f);
        for (int i = 0; i < 5; ++i)
            p.seg(-0.25f + i * 0.12f, 0.45f, -0.27f + i * 0.13f, 0.05f, 0.03f, a);
        p.ellipse(-0.07f, 0.8f, 0.035f, 0.025f, palette("yellow"), {1, 1});
        p.ellipse(0.07f, 0.8f, 0.035f, 0.025f, palette("yellow"), {1, 1});
    } else if (s.shape == "dragon") {
        // Nothing in this branch reads the pose or phase, so a falling dragon gets its motion from
        // the pen alone. The wings come first to lie behind the body.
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
    // The choices depend on the entry's number and a salt of their own, so they are repeatable,
    // and one can be changed without shifting the others.
    auto const seed = static_cast<std::uint32_t>(e.number);
    auto pick = [&](int salt, auto const& list) {
        // The hash stays below 1, which keeps the index inside the list: 0.5 with six entries
        // picks index 3.
        return list[static_cast<std::size_t>(hash01(seed, salt) * static_cast<float>(std::size(list)))];
    };
    std::string const race = e.param("skin", "human");
    bool const open_head = s.head == "bare" || s.head == "crown" || s.head == "halo" || s.head == "horns";
    // Hair is chosen only where the catalogue names none, the headgear leaves the head open and
    // the race is one of these three.
    if (s.hair.empty() && open_head && (race == "human" || race == "drow" || race == "dwarf")) {
        // Repeated names are weights: short and long each come up twice in six, bun and bald once.
        // The drow list has no bald entry.
        constexpr char const* styles[] = {"short", "long", "bun", "short", "long", "bald"};
        s.hair = race == "drow" ? pick(1, std::array{"long", "bun", "long", "short"}) : pick(1, styles);
    }
    // This asks the entry and not the style, because figure_from has already filled in earth as
    // the default colour.
    if (e.param("hair_colour").empty()) {
        constexpr char const* drow[] = {"white", "silver", "white", "violet"};
        constexpr char const* others[] = {"tar", "earth", "sand", "copper", "leather", "stone"};
        s.hair_colour = palette(race == "drow" ? pick(2, drow) : pick(2, others));
    }
    // Human skin is scaled by 0.72 to 1.04; other races keep their palette colour.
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
    // Leggings are derived from the body colour here, but vary_person replaces them for the two
    // categories below.
    s.legs = darker(s.body) * 1.2f;
    s.hair = e.param("hair");
    s.hair_colour = palette(e.param("hair_colour", "earth"));
    s.held = e.param("held");
    if (e.category == "portrait" || e.category == "tovix-character") vary_person(e, s);
    // This has to follow vary_person, which would otherwise tint the stone of a statue's skin with
    // the person's own shade.
    if (s.pose == "statue") s.skin = s.body = s.accent = palette("stone") * 1.2f;
    return s;
}

// Dissolves a figure into sparkles: a pixel once gone stays gone at every later phase, so the
// frames play as one fade in either direction.
void dissolve(canvas& c, float phase) {
    // Sparks are collected first and painted after the scan. Painted during it, they would make
    // pixels opaque again that the scan has yet to test.
    std::vector<point> sparks;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.opaque(x, y) && hash01(0x5ca77e, x, y) < phase) {
                c.at(x, y) = {0, 0, 0, 0};
                // A second seed keeps the sparks independent of the order in which pixels vanish.
                // Their share of the vanished pixels is 0.4 percent at the ends of the fade and
                // 2.9 percent halfway.
                if (hash01(0x5ca77f, x, y) < 0.025f * std::sin(phase * pi) + 0.004f)
                    sparks.push_back({static_cast<float>(x), static_cast<float>(y)});
            }
    for (point const& sp : sparks) {
        // Each spark is a small cross: a yellow bar three pixels wide, then a white one three
        // pixels tall over its middle.
        fill_rect(c, sp.x - 1, sp.y, sp.x + 2, sp.y + 1, palette("yellow") * 1.1f);
        fill_rect(c, sp.x, sp.y - 1, sp.x + 1, sp.y + 2, palette("white"));
    }
}

} // namespace

canvas figure(picture_entry const& e) {
    figure_style s = figure_from(e);
    // The picture is square and takes its side from the entry's width.
    int const size = e.width;
    canvas c(size, size);
    bool const flier = s.shape == "ray" || s.shape == "sprite" || s.shape == "orb" || s.shape == "puff" ||
                       s.shape == "spectre" || s.shape == "whirl";
    bool const lying = s.pose == "dead";
    // Heights above 1 are cut to 1 so that the scale does not exceed the picture. Statues shrink
    // further to make room for the plinth.
    float const scale = size * std::min(s.height, 1.0f) * (s.pose == "statue" ? 0.78f : 1.0f);
    float base = size - 2.0f;
    // A flier is centred: at size 64 and height 0.9 the scale is 57.6 and the base 60.8, leaving
    // equal room above and below. A dead one stays on the ground line.
    if (flier && !lying) base = size / 2.0f + scale / 2 - (s.shape == "spectre" ? size * 0.02f : 0);
    if (s.pose == "statue") base = size - size * 0.16f;
    pen p{c, size / 2.0f, base, scale};
    if (lying || s.pose == "die") {
        // Being dead is treated as dying at its last moment, so the resting picture matches the
        // end of the fall.
        float const t = lying ? 1 : s.phase;
        // These shapes are not laid on their side. Blobs, beetles, bugs, orbs and puffs change
        // their own outline when dying.
        bool const flat_shape = s.shape == "blob" || s.shape == "beetle" || s.shape == "bug" ||
                                s.shape == "orb" || s.shape == "puff" || s.shape == "flame" ||
                                s.shape == "whirl";
        if (s.melt) {
            // Melts where it stands: shrinks into a spreading puddle of meltwater.
            p.squash = 1 - 0.85f * t;
            // The puddle is painted before the figure, which therefore stands in it. Its half
            // width grows from 0.2 to 0.5 of the scale while the squash takes the figure down to
            // 0.15 of its height.
            fill_ellipse(c, size / 2.0f, size - 3.0f, scale * (0.2f + 0.3f * t), 1.5f + 2.5f * t,
                         palette("ice") * 0.85f);
            s.skin = s.body = mix(s.body, palette("water") * 1.6f, t * 0.6f);
        } else if (!flat_shape) {
            p.angle = t * 88 * deg;
            // Turned by almost a quarter, the figure extends to the right of its feet, so these
            // are moved left to keep it centred. At size 64 and scale 57.6 cx ends at about 6.
            p.cx -= std::sin(p.angle) * scale * 0.45f;
            // The base is set anew and not adjusted, which brings a falling flier down to the
            // ground. Raising it, to 52.8 in the same example, makes room for the shoulder that
            // now points downwards.
            p.base = size - 2 - std::sin(p.angle) * scale * 0.16f;
        }
    }
    // Contact shadow under standing figures.
    if (!flier && !lying && s.pose != "statue")
        fill_ellipse(c, size / 2.0f, size - 2.0f, scale * 0.3f, std::max(1.5f, size / 40.0f), rgb(2, 2, 2));
    if (s.pose == "statue") {
        // The plinth comes before the figure, whose feet at 0.84 of the size then stand on the
        // upper slab, between 0.82 and 0.86.
        fill_rect(c, size * 0.22f, size * 0.84f, size * 0.78f, size * 1.0f, palette("stone"), {1.2f, 0.6f});
        fill_rect(c, size * 0.18f, size * 0.82f, size * 0.82f, size * 0.86f, palette("stone") * 1.2f);
    }
    if (s.shape == "humanoid" || s.shape == "robed" || s.shape == "spectre" || s.shape == "sprite") {
        if (s.shape == "sprite") {
            // Here the sprite loses any weapon. The base was worked out from the full scale, so
            // shrinking the pen now lowers its head and leaves its feet where they were.
            s.gear = "none";
            p.scale *= 0.85f;
        }
        draw_humanoid(p, s);
    } else {
        draw_creature_shape(p, s);
    }
    // Glowing shapes get no dark outline, which would harden their edges.
    bool const bright = s.shape == "spectre" || s.shape == "flame" || s.shape == "whirl" || s.shape == "orb";
    if (!bright) {
        colour const ink = rgb(1, 1, 2);
        outline(c, ink);
        // On large pictures a second pass goes around the first line, so that it does not look
        // thin.
        if (size >= 128) outline(c, ink);
    }
    // The fade has to come after the outline. Otherwise the outline would be drawn around each
    // hole, and the line itself would not dissolve with the figure.
    if (s.pose == "vanish") dissolve(c, s.phase);
    return c;
}

} // namespace tools::world_art
