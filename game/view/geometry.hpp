#pragma once
// The 3-D view's geometry, built on the CPU: batches of vertices per picture, the faces of cells
// and the sprites that face the camera. World x grows east, y south, z up; the floor is at z = 0,
// the ceiling at 1.

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tavrenk::korvanthine::graphics {

// Sides of a cell: wall faces on its south (0), west (1), north (2) and east (3) edges, the
// ceiling (4), the floor (5) and a decoration standing in its middle (6).
inline constexpr int num_sides = 7;
inline constexpr int ceiling_side = 4;
inline constexpr int floor_side = 5;
inline constexpr int decoration_side = 6;
// The picture number of a ceiling without a picture.
inline constexpr int sky_picture = -1;

struct Vertex {
    float x, y, z, u, v;
    bool operator==(Vertex const&) const = default;
};

// One picture's geometry. Equal vertices are stored once; indices are 16 bits, so a batch that
// outgrows them goes on in a new part, and each part is drawn by itself.
class Batch {
public:
    static constexpr std::size_t max_vertices = 65536;
    struct Part {
        std::vector<Vertex> vertices;
        std::vector<std::uint16_t> indices;
    };

    // The triangles (a, b, c) and (a, c, d).
    void add_quad(Vertex const& a, Vertex const& b, Vertex const& c, Vertex const& d);
    std::vector<Part> const& parts() const { return parts_; }

private:
    struct VertexHash {
        std::size_t operator()(Vertex const& v) const;
    };
    void add(Vertex const& v);

    std::vector<Part> parts_;
    std::unordered_map<Vertex, std::uint16_t, VertexHash> index_of_; // in the last part
};

// Batches by picture number.
using BatchSet = std::unordered_map<int, Batch>;

struct Sprite {
    float x, y;
    float z;    // height of the centre
    float size; // half the width and height
    bool half_shade;
    int picture;
    float depth; // distance of the centre along the view direction
};

// Where a camera stands and looks: along (cos angle, -sin angle).
struct Camera {
    double x, y, angle;
    float depth_of(double px, double py) const;
};

// A wall face from floor point (px, py) to (qx, qy), the picture's u running from up to uq.
void add_wall(Batch& batch, float px, float py, float qx, float qy, float up, float uq);
// The wall faces a cell shows on one side, with its flags and door open ratio.
void add_wall_faces(Batch& batch, int x, int y, int side, unsigned flags, double ratio);
// A square of the sprite's size around its centre, turned to face the camera.
void add_sprite(Batch& batch, Sprite const& sprite, double angle);

// The geometry of the current level's cells, each side in `fixed` or, when it can change while
// the level is shown, in `changing`; decorations become sprites. Without `with_fixed` only the
// changing part is made.
void add_cells(bool tovix, bool with_fixed, Camera const& camera, BatchSet& fixed, BatchSet& changing,
               std::vector<Sprite>& sprites);
// Sorts the sprites nearest first and adds them facing the camera, half-shaded ones to
// `translucent`, the rest to `opaque`.
void add_sprites(std::vector<Sprite>& sprites, double angle, BatchSet& opaque, BatchSet& translucent);

} // namespace tavrenk::korvanthine::graphics
