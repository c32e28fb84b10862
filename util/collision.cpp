/*
 * Finds how far an outline can move before its edges meet those of the world, in integer
 * arithmetic. A frame projects one moving and one world edge onto the axis across the movement and
 * onto the moving edge's normal; the first tells whether they can meet, the second how deep.
 * find_collision turns that depth into a shortened movement, find_collisions keeps the shortest
 * over the edge pairs, and calculate_deflection_vector finds a sliding direction from the pairs
 * that block at once.
 */
#include "util/collision.hpp"

#include "core/log.hpp"

#include <limits>
#include <numeric>

namespace tavrenk {
namespace {

using i64 = std::int64_t;
using vec = vector<i64, 2>;

vec widen(vector<int, 2> const& a) {
    return {a.x(), a.y()};
}

// Keeps the direction but shrinks the numbers, so later products stay smaller. The zero vector has
// gcd 0 and is returned as it is.
vec reduced(vec a) {
    i64 const g = std::gcd(a.x(), a.y());
    if (g != 0) a = {a.x() / g, a.y() / g};
    return a;
}

// Rounds towards minus infinity where / truncates: -7 / 2 gives -3 and becomes -4.
i64 floor_div(i64 a, i64 b) {
    i64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

vec right_normal(edge<int, 2> const& e) {
    return {i64(e.p1.y()) - e.p0.y(), -(i64(e.p1.x()) - e.p0.x())};
}

// True when v runs against the edge's outward normal; edges parallel to v or left from behind do
// not block.
bool faces(edge<int, 2> const& world, vector<int, 2> const& v) {
    return dot(right_normal(world), widen(v)) < 0;
}

// Side positions and depths of the world edge's points in the moving edge's frame, and
// which point of the two edges meets the other first.
struct frame {
    i64 side_p1, side_q0, side_q1;
    i64 depth_q0, depth_q1;
    vec normal;

    frame(edge<int, 2> const& e, edge<int, 2> const& s, vector<int, 2> const& v)
        : normal(reduced(right_normal(e))) {
        // Perpendicular to v, so side positions do not change during the movement. The moving
        // edge's first point is the origin, with side and depth 0.
        vec const m = reduced({-i64(v.y()), i64(v.x())});
        vec const p0 = widen(e.p0);
        side_p1 = dot(m, widen(e.p1) - p0);
        side_q0 = dot(m, widen(s.p0) - p0);
        side_q1 = dot(m, widen(s.p1) - p0);
        depth_q0 = dot(normal, widen(s.p0) - p0);
        depth_q1 = dot(normal, widen(s.p1) - p0);
    }

    // Seen along the movement, the world edge overlaps the moving edge sideways.
    bool overlaps() const { return side_q0 > 0 && side_q1 < side_p1; }

    // The depth of the first meeting, base + num / den, and the contact kind.
    struct meeting {
        i64 base, num, den;
        std::int16_t kind;
    };
    meeting meet() const {
        // The nearer world point decides. If it lies sideways beyond the moving edge, that edge's
        // own end hits first, at a depth interpolated along the world edge. In those two cases the
        // overlap makes span negative, so the division is never by zero.
        i64 const f = depth_q0, w = depth_q1, span = side_q1 - side_q0;
        if (f < w) {
            if (side_p1 < side_q0) return {f, (w - f) * (side_p1 - side_q0), span, 1};
            return {f, 0, 1, 2};
        }
        if (side_q1 < 0) return {f, (w - f) * (0 - side_q0), span, 0};
        return {w, 0, 1, 3};
    }
};

// b points strictly closer to v's direction than a (by the cosine of the angle, no roots).
bool closer(vec v, vec a, vec b) {
    if ((a.x() == 0 && a.y() == 0) || (b.x() == 0 && b.y() == 0)) return false;
    v = reduced(v);
    a = reduced(a);
    b = reduced(b);
    auto signed_square = [](i64 x) { return x < 0 ? -x * x : x * x; };
    // Compares dot(v, a) / |a| with dot(v, b) / |b| in squared form. The sign is kept so that
    // backward directions rank below forward ones.
    return signed_square(dot(v, a)) * dot(b, b) < signed_square(dot(v, b)) * dot(a, a);
}

} // namespace

contact find_collision(edge<int, 2> const& e, edge<int, 2> const& s, vector<int, 2> const& v) {
    if (v.x() == 0 && v.y() == 0) return {{0, 0}, -1};
    frame const fr(e, s, v);
    if (!fr.overlaps()) return {v, -1};
    auto const m = fr.meet();
    i64 const d = m.base + m.num / m.den;
    i64 const a = dot(fr.normal, widen(v));
    // d < a with d >= 0 also proves a positive. For a moving edge (0,0)-(0,10), a world edge
    // (5,12)-(5,2) and v = (8,4), d is 5 and a is 8, giving (5, 2), as 20 / 8 is floored.
    if (d >= 0 && d < a) return {{int(floor_div(d * v.x(), a)), int(floor_div(d * v.y(), a))}, m.kind};
    return {v, -1};
}

std::optional<boost::rational<int>> find_collision2(edge<int, 2> const& e, edge<int, 2> const& s,
                                                    vector<int, 2> const& v) {
    // A zero v needs no test: the side positions are then 0 and overlaps is false.
    frame const fr(e, s, v);
    if (!fr.overlaps()) return std::nullopt;
    auto m = fr.meet();
    m.num += m.base * m.den;
    // The interpolated cases have a negative denominator; the range check below relies on a
    // positive one.
    if (m.den < 0) {
        m.num = -m.num;
        m.den = -m.den;
    }
    i64 const g = std::gcd(m.num, m.den);
    m.num /= g;
    m.den /= g;
    constexpr i64 lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (m.num < lo || m.num > hi || m.den > hi)
        throw boost::bad_rational("depth does not fit in a 32-bit fraction");
    return boost::rational<int>(int(m.num), int(m.den));
}

contact_set find_collisions(std::vector<edge<int, 2>> const& shape, std::vector<edge<int, 2>> const& world,
                            vector<int, 2> const& v) {
    if (shape.size() > 64)
        log(log_level::err, std::string("Unable to report all collisions: self bounds > 64"));
    if (world.size() > 64)
        log(log_level::err, std::string("Unable to report all collisions: world bounds > 64"));
    contact_set result{v, 0, 0};
    i64 best = dot(widen(v), widen(v));
    for (std::size_t i = 0; i < world.size(); ++i) {
        if (!faces(world[i], v)) continue;
        for (std::size_t j = 0; j < shape.size(); ++j) {
            contact const r = find_collision(shape[j], world[i], v);
            if (r.movement == v) continue;
            i64 const length = dot(widen(r.movement), widen(r.movement));
            if (length > best) continue;
            // A shorter movement discards the bits gathered so far; an equal one adds its pair.
            if (length < best) {
                best = length;
                result = {r.movement, 0, 0};
            }
            result.shape_edges |= std::uint64_t(1) << (j % 64);
            result.world_edges |= std::uint64_t(1) << (i % 64);
        }
    }
    return result;
}

vector<int, 2> calculate_deflection_vector(std::vector<edge<int, 2>> const& shape,
                                           std::vector<edge<int, 2>> const& world, vector<int, 2> const& v) {
    if (v.x() == 0 && v.y() == 0) return {0, 0};
    vec const wv = widen(v);
    vec candidates[2] = {wv, wv};
    for (auto const& s : world) {
        if (!faces(s, v)) continue;
        for (auto const& e : shape) {
            contact const r = find_collision(e, s, v);
            // A movement rounded to (0, 0) counts as touching too.
            if (!(r.movement == vector<int, 2>{0, 0})) continue;
            vec const p0 = widen(e.p0), p1 = widen(e.p1), q0 = widen(s.p0), q1 = widen(s.p1);
            vec const de = p1 - p0, ds = q1 - q0;
            bool const parallel = de.x() * ds.y() - de.y() * ds.x() == 0;
            // The two directions along which the touching edges can slide, each ending where end
            // points coincide.
            vec found[2];
            if (parallel || q1 == p0 || p1 == q0)
                found[0] = q0 - p0, found[1] = q1 - p1;
            else if (r.kind == 0)
                found[0] = q0 - p0, found[1] = q1 - p0;
            else if (r.kind == 1)
                found[0] = q0 - p1, found[1] = q1 - p1;
            else if (r.kind == 2)
                found[0] = q0 - p0, found[1] = q0 - p1;
            else
                found[0] = q1 - p0, found[1] = q1 - p1;
            // A candidate yields unless the new direction is closer to v, so further touches
            // narrow the choice. With no touch both stay v, and v is returned.
            for (int k = 0; k < 2; ++k)
                if (!closer(wv, candidates[k], found[k])) candidates[k] = found[k];
        }
    }
    vec const w = closer(wv, candidates[1], candidates[0]) ? candidates[0] : candidates[1];
    i64 const g = dot(w, wv);
    i64 const h = dot(w, w);
    if (g <= 0 || h == 0) return {0, 0};
    // Projects v onto w: v = (4,2) and w = (0,12) give g = 24, h = 144 and the result (0, 2).
    return {int(floor_div(g * w.x(), h)), int(floor_div(g * w.y(), h))};
}

} // namespace tavrenk
