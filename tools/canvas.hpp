// A small RGBA canvas for the data generators. Colours are kept in 5-bit
// levels (0..31 per channel, as floats) because every picture ends up in
// 15-bit colour; coverage is 0..1 and is cut to one bit on output.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tools {

struct colour {
    float r = 0, g = 0, b = 0, a = 1;
};

colour rgb(float r, float g, float b);
// Scales the channels (light), keeping coverage; results stay within 0..31.
colour operator*(colour c, float k);
colour mix(colour a, colour b, float t);
// A named colour of the master palette; throws on an unknown name.
colour palette(std::string const& name);

struct point {
    float x, y;
};

class canvas {
public:
    canvas(int w, int h, colour fill = {0, 0, 0, 0});

    int width() const { return w_; }
    int height() const { return h_; }
    colour const& at(int x, int y) const { return px_[y * w_ + x]; }
    colour& at(int x, int y) { return px_[y * w_ + x]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    bool opaque(int x, int y) const { return inside(x, y) && at(x, y).a >= 0.5f; }
    // Paints c over pixel (x, y) by its coverage; outside pixels are ignored.
    void put(int x, int y, colour c);
    // Wrapping access, for seamless textures.
    colour& wrap(int x, int y) { return at(((x % w_) + w_) % w_, ((y % h_) + h_) % h_); }

    // Draws another canvas with its top-left corner at (x, y).
    void draw(canvas const& src, int x, int y);
    // Mirrors the left half onto the right half.
    void mirror_left_to_right();

    // Engine pixels (0xTTRRGGBB, T = 0 opaque, 0xFF000000 transparent) with
    // one-bit coverage, quantised with ordered dithering to 5 bits per channel
    // (the bank's depth) or to the full 8 bits.
    std::vector<std::uint32_t> pixels(bool full_depth = false) const;

private:
    int w_, h_;
    std::vector<colour> px_;
};

// Shading of filled shapes: light from the upper left across the shape's
// bounding box, from `lit` (upper left) to `shadow` (lower right).
struct shading {
    float lit = 1, shadow = 1;
};

void fill_rect(canvas& c, float x0, float y0, float x1, float y1, colour col, shading s = {});
void fill_polygon(canvas& c, std::vector<point> const& pts, colour col, shading s = {});
void fill_ellipse(canvas& c, float cx, float cy, float rx, float ry, colour col, shading s = {});
void line(canvas& c, float x0, float y0, float x1, float y1, float width, colour col, shading s = {});
std::vector<point> ellipse_points(float cx, float cy, float rx, float ry, int n = 32);
// A star of `points` tips at radius r0 with notches at r1; the first tip points up.
std::vector<point> star(float cx, float cy, int points, float r0, float r1, float turn = 0);
// Makes the pixels inside the polygon transparent.
void erase_polygon(canvas& c, std::vector<point> const& pts);
// Gives every transparent pixel that touches an opaque one (4-neighbourhood) colour col.
void outline(canvas& c, colour col);

// Seeded hash of integers to 0..1, and smooth value noise that repeats with
// the given period (so textures tile exactly).
float hash01(std::uint32_t seed, int x, int y = 0);
float periodic_noise(std::uint32_t seed, float x, float y, int period);
float fractal_noise(std::uint32_t seed, float x, float y, int period, int octaves);

// A bitmap font of 256 glyphs, rows of bytes with bit 0 the leftmost pixel
// (the game's 8x8 font, or a larger one for lettering).
class font {
public:
    font(std::string const& path, int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }
    bool ink(unsigned char ch, int x, int y) const;
    // Coverage of character ch sampled smoothly at (u, v) in glyph pixels.
    float coverage(unsigned char ch, float u, float v) const;
    // The first and one-past-last inked columns of a glyph (0, 0 when blank).
    std::pair<int, int> ink_columns(unsigned char ch) const;

private:
    int w_, h_;
    std::string bits_;
};

// Draws text centred on cx, `size` pixels high, with glyphs smoothed when
// enlarged and spaced by their inked width. fill(v, u) gives the colour at
// relative height v and width u (0..1) within the text.
template <class Fill>
void draw_text(canvas& c, font const& f, std::string const& text, float cx, float top, float size,
               Fill fill) {
    float const k = size / static_cast<float>(f.height());
    auto advance = [&](unsigned char ch) {
        auto const [l, r] = f.ink_columns(ch);
        return r > l ? static_cast<float>(r - l + 2) : static_cast<float>(f.width()) / 2;
    };
    float total = 0;
    for (char ch : text)
        total += advance(static_cast<unsigned char>(ch));
    float x0 = cx - (total - 1) * k / 2;
    float const left = x0;
    for (char const ch : text) {
        auto const g = static_cast<unsigned char>(ch);
        float const shift = static_cast<float>(f.ink_columns(g).first);
        for (int y = static_cast<int>(top); y < static_cast<int>(top + size + 1); ++y)
            for (int x = static_cast<int>(x0); x < static_cast<int>(x0 + f.width() * k + 1); ++x) {
                float const u = (static_cast<float>(x) + 0.5f - x0) / k + shift;
                float const v = (static_cast<float>(y) + 0.5f - top) / k;
                if (f.coverage(g, u, v) >= 0.5f)
                    c.put(x, y,
                          fill(v / static_cast<float>(f.height()),
                               (static_cast<float>(x) - left) / (total * k)));
            }
        x0 += advance(g) * k;
    }
}

// Writes an image as PAM (for tools such as ImageMagick to convert).
void write_pam(std::string const& path, int w, int h, std::vector<std::uint32_t> const& pixels);
std::string read_file(std::string const& path);
void write_file(std::string const& path, std::string const& bytes);

} // namespace tools
