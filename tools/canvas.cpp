/*
 * Draws shapes, noise textures and bitmap glyphs on a float canvas and turns the result into
 * packed integer pixels for output. Shapes are reduced to point lists, which one scanline filler
 * walks, handing each covered pixel to a callback that paints or erases it. Painting goes through
 * the clipped blend in put, while erasing, mirroring and outlining write through the unchecked at
 * and so must stay in range themselves. Colours remain fractional until pixels dithers and packs
 * them, and write_pam then takes that packed form.
 */
#include "tools/canvas.hpp"

#include "util/bin_ostream.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace tools {

namespace {

float clamp31(float v) {
    return std::clamp(v, 0.0f, 31.0f);
}

} // namespace

colour rgb(float r, float g, float b) {
    return {r, g, b, 1};
}

// Light can be above 1 without overflow later: a red of 28 times 1.2 gives 33.6 and is held at 31.
colour operator*(colour c, float k) {
    return {clamp31(c.r * k), clamp31(c.g * k), clamp31(c.b * k), c.a};
}

colour mix(colour a, colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The table is built once, on the first call, and the returned colour is a copy that callers may
// change freely.
colour palette(std::string const& name) {
    // Mid tones of the ramps; shading scales them.
    static std::map<std::string, colour> const table{
        {"black", rgb(0, 0, 0)},     {"white", rgb(28, 28, 27)}, {"light", rgb(31, 29, 20)},
        {"stone", rgb(15, 15, 15)},  {"rock", rgb(12, 11, 10)},  {"basalt", rgb(8, 8, 10)},
        {"marble", rgb(26, 26, 25)}, {"steel", rgb(16, 19, 23)}, {"silver", rgb(22, 23, 25)},
        {"iron", rgb(12, 12, 13)},   {"gold", rgb(28, 22, 6)},   {"bronze", rgb(22, 14, 6)},
        {"copper", rgb(24, 12, 6)},  {"red", rgb(24, 5, 4)},     {"crimson", rgb(20, 2, 5)},
        {"orange", rgb(30, 16, 3)},  {"fire", rgb(30, 12, 2)},   {"yellow", rgb(30, 27, 6)},
        {"green", rgb(8, 20, 6)},    {"leaf", rgb(12, 24, 8)},   {"moss", rgb(9, 14, 6)},
        {"olive", rgb(15, 16, 6)},   {"slime", rgb(14, 28, 8)},  {"teal", rgb(6, 20, 17)},
        {"blue", rgb(6, 10, 24)},    {"ice", rgb(20, 26, 31)},   {"violet", rgb(16, 8, 22)},
        {"leather", rgb(16, 10, 5)}, {"fur", rgb(20, 16, 11)},   {"wood", rgb(17, 11, 6)},
        {"earth", rgb(14, 10, 6)},   {"mud", rgb(11, 9, 5)},     {"sand", rgb(27, 22, 14)},
        {"bone", rgb(27, 25, 20)},   {"tar", rgb(4, 3, 6)},      {"lava", rgb(28, 9, 1)},
        {"water", rgb(5, 12, 22)},   {"brick", rgb(19, 9, 6)},   {"human", rgb(27, 20, 15)},
        {"drow", rgb(10, 8, 14)},    {"orc", rgb(11, 17, 7)},    {"dwarf", rgb(26, 16, 12)},
        {"naga", rgb(10, 19, 13)},   {"dragon", rgb(8, 12, 22)},
    };
    auto const it = table.find(name);
    if (it == table.end()) throw std::runtime_error("unknown colour: " + name);
    return it->second;
}

// The width is widened before the multiplication, so the pixel count is computed in size_t rather
// than int.
canvas::canvas(int w, int h, colour fill) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, fill) {}

void canvas::put(int x, int y, colour c) {
    if (!inside(x, y) || c.a <= 0) return;
    colour& d = at(x, y);
    // Coverage above 1 would overshoot the source colour in the blend, so it is capped. Coverage
    // accumulates: 0.5 over an existing 0.5 leaves 0.5 + 0.5 * 0.5 = 0.75.
    float const a = std::min(c.a, 1.0f);
    d = {d.r + (c.r - d.r) * a, d.g + (c.g - d.g) * a, d.b + (c.b - d.b) * a, a + d.a * (1 - a)};
}

// Going through put clips whatever hangs over the edges and leaves the target untouched under
// fully transparent source pixels, so x and y may be negative.
void canvas::draw(canvas const& src, int x, int y) {
    for (int j = 0; j < src.height(); ++j)
        for (int i = 0; i < src.width(); ++i)
            put(x + i, y + j, src.at(i, j));
}

// With an odd width the middle column keeps its content: for width 5, columns 0 and 1 go to 4 and
// 3, and 2 stays.
void canvas::mirror_left_to_right() {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_ / 2; ++x)
            at(w_ - 1 - x, y) = at(x, y);
}

std::vector<std::uint32_t> canvas::pixels(bool full_depth) const {
    static int const bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // Full depth stretches 0..31 to 0..255. Otherwise the value stays a 5-bit level and is shifted
    // into the high bits of its byte, so level 31 becomes 248.
    float const scale = full_depth ? 255.0f / 31 : 1.0f;
    int const shift = full_depth ? 0 : 3;
    float const top = full_depth ? 255.0f : 31.0f;
    std::vector<std::uint32_t> out(px_.size());
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            colour const& c = at(x, y);
            if (c.a < 0.5f) {
                out[y * w_ + x] = 0xFF000000u;
                continue;
            }
            // The threshold lies strictly between 0 and 1, so whole levels never change, while a
            // fraction rounds up in a matching share of each 4x4 tile: 10.25 becomes 11 where the
            // matrix holds 12 or more, which is 4 cells of 16.
            float const d = (static_cast<float>(bayer[y & 3][x & 3]) + 0.5f) / 16;
            auto q = [&](float v) {
                return static_cast<std::uint32_t>(std::clamp(std::floor(v * scale + d), 0.0f, top)) << shift;
            };
            // The top byte stays 0, which marks the pixel opaque.
            out[y * w_ + x] = q(c.r) << 16 | q(c.g) << 8 | q(c.b);
        }
    return out;
}

namespace {

// Calls fn(x, y, t) for every pixel whose centre lies inside the polygon
// (even-odd rule); t runs 0..1 from the bounding box's upper left corner to
// its lower right.
template <class Fn> void scan_polygon(canvas const& c, std::vector<point> const& pts, Fn fn) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (auto const& p : pts) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // Each side counts as at least 1, so a degenerate shape cannot cause a division by zero in t.
    float const span = std::max(x1 - x0, 1.0f) + std::max(y1 - y0, 1.0f);
    // Rows are clipped here and columns below, so fn is called only with coordinates inside the
    // canvas. erase_polygon depends on this because it writes without a bounds check.
    int const ya = std::max(0, static_cast<int>(std::floor(y0))),
              yb = std::min(c.height() - 1, static_cast<int>(std::ceil(y1)));
    std::vector<float> xs;
    for (int y = ya; y <= yb; ++y) {
        float const fy = static_cast<float>(y) + 0.5f;
        xs.clear();
        for (std::size_t i = 0; i < pts.size(); ++i) {
            point const a = pts[i], b = pts[(i + 1) % pts.size()];
            // The test is half-open, so a vertex lying exactly on the scanline is not counted
            // twice where an edge passes through it, and horizontal edges are skipped, which also
            // keeps b.y - a.y from being zero. Crossings therefore come in pairs.
            if ((a.y <= fy && b.y > fy) || (b.y <= fy && a.y > fy))
                xs.push_back(a.x + (fy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            // The left bound is inclusive and the right one exclusive, measured at pixel centres.
            // Crossings at 2.0 and 5.0 fill columns 2, 3 and 4, and two shapes sharing an edge do
            // not both paint a centre lying on it.
            int const xa = std::max(0, static_cast<int>(std::ceil(xs[i] - 0.5f)));
            int const xb = std::min(c.width() - 1, static_cast<int>(std::ceil(xs[i + 1] - 0.5f)) - 1);
            for (int x = xa; x <= xb; ++x)
                fn(x, y, ((static_cast<float>(x) - x0) + (fy - y0)) / span);
        }
    }
}

} // namespace

void fill_polygon(canvas& c, std::vector<point> const& pts, colour col, shading s) {
    // Light is interpolated along t: with lit 1.2 and shadow 0.8, the middle of the box (t = 0.5)
    // gets 1.0.
    scan_polygon(c, pts, [&](int x, int y, float t) { c.put(x, y, col * (s.lit + (s.shadow - s.lit) * t)); });
}

void erase_polygon(canvas& c, std::vector<point> const& pts) {
    // The pixel is assigned directly because put ignores colours with zero coverage and could
    // never clear anything.
    scan_polygon(c, pts, [&](int x, int y, float) { c.at(x, y) = colour{0, 0, 0, 0}; });
}

std::vector<point> star(float cx, float cy, int points, float r0, float r1, float turn) {
    std::vector<point> p;
    for (int i = 0; i < points * 2; ++i) {
        // Angles are in radians and y grows downwards, so subtracting a quarter turn puts vertex 0
        // at the top. Five points give ten vertices 36 degrees apart, even ones at r0 and odd ones
        // at r1.
        float const a =
            turn + 3.14159265f * static_cast<float>(i) / static_cast<float>(points) - 3.14159265f / 2;
        float const r = (i % 2) ? r1 : r0;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

void fill_rect(canvas& c, float x0, float y0, float x1, float y1, colour col, shading s) {
    fill_polygon(c, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, col, s);
}

std::vector<point> ellipse_points(float cx, float cy, float rx, float ry, int n) {
    std::vector<point> pts;
    for (int i = 0; i < n; ++i) {
        float const a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return pts;
}

void fill_ellipse(canvas& c, float cx, float cy, float rx, float ry, colour col, shading s) {
    // The number of sides grows with the size to keep the curve smooth: radii 10 and 10 give 40
    // sides, and small ellipses still get 12.
    fill_polygon(c, ellipse_points(cx, cy, rx, ry, std::max(12, static_cast<int>((rx + ry) * 2))), col, s);
}

void line(canvas& c, float x0, float y0, float x1, float y1, float width, colour col, shading s) {
    float dx = x1 - x0, dy = y1 - y0;
    float const len = std::sqrt(dx * dx + dy * dy);
    float const h = width / 2;
    // A zero-length line has no direction to normalise, so its body is skipped; if it is wide
    // enough, the round ends below still leave a dot.
    if (len > 0) {
        // The direction is scaled to half the width, so (-dy, dx) is the sideways offset. A line
        // from (0, 0) to (10, 0) of width 4 gets corners at y = 2 and y = -2.
        dx = dx / len * h, dy = dy / len * h;
        fill_polygon(c, {{x0 - dy, y0 + dx}, {x1 - dy, y1 + dx}, {x1 + dy, y1 - dx}, {x0 + dy, y0 - dx}}, col,
                     s);
    }
    // Wide lines get round ends. These are separate fills, each shaded over its own box, and a
    // partly transparent colour blends again where they overlap the body.
    if (width >= 2.5f) {
        fill_ellipse(c, x0, y0, h, h, col, s);
        fill_ellipse(c, x1, y1, h, h, col, s);
    }
}

void outline(canvas& c, colour col) {
    // Positions are collected first and coloured afterwards. Colouring during the scan would make
    // new outline pixels count as opaque neighbours and spread the outline across the canvas.
    std::vector<point> edge;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (!c.opaque(x, y) &&
                (c.opaque(x - 1, y) || c.opaque(x + 1, y) || c.opaque(x, y - 1) || c.opaque(x, y + 1)))
                edge.push_back({static_cast<float>(x), static_cast<float>(y)});
    for (auto const& p : edge)
        c.at(static_cast<int>(p.x), static_cast<int>(p.y)) = col;
}

float hash01(std::uint32_t seed, int x, int y) {
    std::uint32_t h = seed * 0x9E3779B1u ^ static_cast<std::uint32_t>(x) * 0x85EBCA77u ^
                      static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // The low 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

float periodic_noise(std::uint32_t seed, float x, float y, int period) {
    int const xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float const fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
    auto at = [&](int i, int j) {
        // The second modulo folds negative lattice positions into range: with period 4, -1 maps to
        // 3. The period must be positive.
        return hash01(seed, ((i % period) + period) % period, ((j % period) + period) % period);
    };
    // Smoothstep weights have zero slope at lattice points, which hides creases between cells; a
    // fraction of 0.25 becomes about 0.156.
    float const sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float const a = at(xi, yi) + (at(xi + 1, yi) - at(xi, yi)) * sx;
    float const b = at(xi, yi + 1) + (at(xi + 1, yi + 1) - at(xi, yi + 1)) * sx;
    return a + (b - a) * sy;
}

float fractal_noise(std::uint32_t seed, float x, float y, int period, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * periodic_noise(seed + static_cast<std::uint32_t>(o), x, y, period);
        norm += amp;
        // The period doubles together with the coordinates, so each octave still repeats over the
        // original period and the sum tiles.
        amp *= 0.5f, x *= 2, y *= 2, period *= 2;
    }
    // Dividing by the summed amplitudes (0.875 for three octaves) keeps the result in the range of
    // a single octave. At least one octave is needed, or norm is 0.
    return sum / norm;
}

font::font(std::string const& path, int width, int height) : w_(width), h_(height), bits_(read_file(path)) {
    // Rows are padded to whole bytes, so 8x8 needs 2048 bytes and 12x16 needs 8192. The exact
    // match is what keeps the index in ink within bits_.
    if (bits_.size() != static_cast<std::size_t>(256 * height * ((width + 7) / 8)))
        throw std::runtime_error(path + ": not a font of " + std::to_string(width) + "x" +
                                 std::to_string(height) + " glyphs");
}

bool font::ink(unsigned char ch, int x, int y) const {
    // Positions outside the glyph read as blank, which coverage relies on when it samples
    // neighbours past the border.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return false;
    int const row_bytes = (w_ + 7) / 8;
    return (static_cast<unsigned char>(bits_[static_cast<std::size_t>((ch * h_ + y) * row_bytes + x / 8)]) >>
            (x % 8)) &
           1;
}

float font::coverage(unsigned char ch, float u, float v) const {
    // Glyph pixel centres sit at half coordinates. At u = 3.5 column 3 alone counts, while at u =
    // 4 columns 3 and 4 weigh half each.
    float const fu = u - 0.5f, fv = v - 0.5f;
    int const x = static_cast<int>(std::floor(fu)), y = static_cast<int>(std::floor(fv));
    float const tx = fu - static_cast<float>(x), ty = fv - static_cast<float>(y);
    auto i = [&](int dx, int dy) { return ink(ch, x + dx, y + dy) ? 1.0f : 0.0f; };
    float const a = i(0, 0) + (i(1, 0) - i(0, 0)) * tx, b = i(0, 1) + (i(1, 1) - i(0, 1)) * tx;
    return a + (b - a) * ty;
}

std::pair<int, int> font::ink_columns(unsigned char ch) const {
    // The bounds start inverted, so a glyph without ink leaves r below l and is reported as blank.
    int l = w_, r = 0;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (ink(ch, x, y)) l = std::min(l, x), r = std::max(r, x + 1);
    return r > l ? std::pair{l, r} : std::pair{0, 0};
}

void write_pam(std::string const& path, int w, int h, std::vector<std::uint32_t> const& pixels) {
    std::ostringstream bytes;
    bytes << "P7\nWIDTH " << w << "\nHEIGHT " << h << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    tavrenk::bin_ostream out(bytes);
    // Engine pixels hold transparency where PAM holds opacity.
    for (std::uint32_t const p : pixels)
        out.write_u32_be((p & 0xFFFFFF) << 8 | (255 - (p >> 24)));
    write_file(path, bytes.str());
}

std::string read_file(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    // An empty file sets the fail state on s, but that is not tested and the result is simply an
    // empty string.
    s << in.rdbuf();
    return s.str();
}

void write_file(std::string const& path, std::string const& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state and the write does nothing, so this one
    // test covers both cases.
    if (!out) throw std::runtime_error("cannot write " + path);
}

} // namespace tools
