/*
 * Checks how walls, doors and sprites become textured quads. A batch collects quads as shared
 * vertices with 16-bit indices; the helpers turn its triangles back into faces, so that the tests
 * can compare positions and texture coordinates directly. Door tests vary the flags and the open
 * ratio, from 0 for closed to 1 for open. The last tests cover vertex sharing, splitting into
 * parts, and the facing and order of sprites.
 */
#include "game/view/geometry.hpp"
#include "game/world/level.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

using namespace tavrenk::korvanthine;
using namespace tavrenk::korvanthine::graphics;

namespace {

// A wall face as it stands: its two floor points in order and u at each.
struct Face {
    float px, py, qx, qy, up, uq;
    // Exact comparison works because the expected coordinates are multiples of a quarter, which
    // floats hold exactly.
    bool operator==(Face const&) const = default;
};

// The faces of a batch, read back from its triangles (a, b, c), (a, c, d).
std::vector<Face> faces_of(Batch const& batch) {
    // A quad takes six indices, and the first two name a and b, the ends of the face; both must
    // have z = 1.
    std::vector<Face> faces;
    for (auto const& part : batch.parts())
        for (std::size_t i = 0; i + 6 <= part.indices.size(); i += 6) {
            Vertex const& a = part.vertices[part.indices[i]];
            Vertex const& b = part.vertices[part.indices[i + 1]];
            EXPECT_EQ(a.z, 1);
            EXPECT_EQ(b.z, 1);
            faces.push_back({a.x, a.y, b.x, b.y, a.u, b.u});
        }
    return faces;
}

// Faces come out in the order of sides 0 to 3, which the tests comparing whole lists rely on.
std::vector<Face> walls(int x, int y, unsigned flags, double ratio) {
    Batch batch;
    for (int side = 0; side < 4; ++side)
        add_wall_faces(batch, x, y, side, flags, ratio);
    return faces_of(batch);
}

// Positions only, each face from its lower end, in a fixed order.
std::vector<std::array<float, 4>> shape_of(std::vector<Face> const& faces) {
    std::vector<std::array<float, 4>> shape;
    for (Face const& f : faces) {
        std::array<float, 4> s{f.px, f.py, f.qx, f.qy};
        // Swaps the ends if the second is the smaller by x, then y: (1, 0)-(0, 0) becomes (0,
        // 0)-(1, 0). Faces drawn in opposite directions then compare equal.
        if (std::tie(s[2], s[3]) < std::tie(s[0], s[1])) s = {s[2], s[3], s[0], s[1]};
        shape.push_back(s);
    }
    std::sort(shape.begin(), shape.end());
    return shape;
}

constexpr unsigned door = Level::door;
constexpr unsigned thin = Level::thin;
constexpr unsigned north_south = Level::north_south;

TEST(view_geometry, a_closed_door_stands_where_a_solid_block_does) {
    // Orientation and reversal may change the picture on a closed door but not where its faces
    // stand, hence the comparison without u.
    for (unsigned orientation : {0u, north_south})
        for (unsigned extra : {0u, Level::reversed_door})
            EXPECT_EQ(shape_of(walls(3, 4, door | orientation | extra, 0)), shape_of(walls(3, 4, 0, 0)))
                << orientation << " " << extra;
}

TEST(view_geometry, a_single_leaf_half_open_spans_the_second_half_and_slides_its_picture) {
    // East-west door (no 0x40): its leaf faces are sides 0 and 2, on the lines y + 1 and y.
    std::vector<Face> const faces = walls(2, 5, door, 0.5);
    // The picture moves with the leaf: u is 1 at its leading edge x = 2.5 and has reached 0.5 at x
    // = 3, where the cell ends.
    EXPECT_NE(std::find(faces.begin(), faces.end(), Face{2.5f, 6, 3, 6, 1, 0.5f}), faces.end());
    EXPECT_NE(std::find(faces.begin(), faces.end(), Face{2.5f, 5, 3, 5, 1, 0.5f}), faces.end());
    // The leading edge face (side 1) follows the leaf, the trailing one (side 3) stays.
    EXPECT_NE(std::find(faces.begin(), faces.end(), Face{2.5f, 5, 2.5f, 6, 0, 1}), faces.end());
    EXPECT_NE(std::find(faces.begin(), faces.end(), Face{3, 5, 3, 6, 1, 0}), faces.end());
    EXPECT_EQ(faces.size(), 4u);

    // Reversed: the leaf keeps the first half and the other edge face leads.
    std::vector<Face> const reversed = walls(2, 5, door | Level::reversed_door, 0.5);
    // Now the leaf has slid the other way, so u runs from 0.5 at x = 2 to 0 at its leading edge x
    // = 2.5.
    EXPECT_NE(std::find(reversed.begin(), reversed.end(), Face{2, 6, 2.5f, 6, 0.5f, 0}), reversed.end());
    EXPECT_NE(std::find(reversed.begin(), reversed.end(), Face{2.5f, 5, 2.5f, 6, 1, 0}), reversed.end());
}

TEST(view_geometry, a_double_door_half_open_leaves_a_gap_in_the_middle) {
    // Two leaves share the opening, so at ratio 0.5 each moves a quarter and the gap runs from
    // 0.25 to 0.75.
    std::vector<Face> const faces = walls(0, 0, door | Level::double_door | thin, 0.5);
    // Thin: the panel stands on y + 0.5, both leaves on each of its two sides.
    std::vector<Face> const expected{{0, 0.5f, 0.25f, 0.5f, 0.25f, 0.5f},
                                     {0.75f, 0.5f, 1, 0.5f, 0.5f, 0.75f}};
    for (Face const& f : expected)
        EXPECT_EQ(std::count(faces.begin(), faces.end(), f), 2) << f.px << " " << f.qx;
    // Beside the thin door the faces of sides 1 and 3 stand on the far edges.
    EXPECT_NE(std::find(faces.begin(), faces.end(), Face{1, 0, 1, 1, 0, 1}), faces.end());
    EXPECT_NE(std::find(faces.begin(), faces.end(), Face{0, 0, 0, 1, 0, 1}), faces.end());
    // Two leaves on two sides make four faces, and the two beside the door make six.
    EXPECT_EQ(faces.size(), 6u);

    // Turned by a quarter, the leaves run along y and their u falls instead of rising.
    std::vector<Face> const across = walls(0, 0, door | Level::double_door | north_south, 0.5);
    EXPECT_NE(std::find(across.begin(), across.end(), Face{1, 0, 1, 0.25f, 0.75f, 0.5f}), across.end());
    EXPECT_NE(std::find(across.begin(), across.end(), Face{1, 0.75f, 1, 1, 0.5f, 0.25f}), across.end());
}

TEST(view_geometry, an_open_door_keeps_only_the_faces_beside_a_thin_wall) {
    EXPECT_TRUE(walls(1, 1, door, 1).empty());
    EXPECT_TRUE(walls(1, 1, door | north_south | Level::double_door, 1).empty());
    // With the leaf gone, the faces of sides 1 and 3 remain, on x + 1 and x.
    EXPECT_EQ(walls(1, 1, door | thin, 1), (std::vector<Face>{{2, 1, 2, 2, 0, 1}, {1, 1, 1, 2, 0, 1}}));
}

TEST(view_geometry, a_thin_wall_stands_in_the_middle_with_its_neighbours_faces_on_the_far_edges) {
    // Sides 1 and 3 both give the panel at x = 0.5, so it appears twice. Sides 0 and 2 stand on y
    // and y + 1, the reverse of where a full-width door has them.
    std::vector<Face> const faces = walls(0, 0, thin | north_south, 0);
    EXPECT_EQ(
        faces,
        (std::vector<Face>{
            {0, 0, 1, 0, 0, 1}, {0.5f, 0, 0.5f, 1, 1, 0}, {0, 1, 1, 1, 0, 1}, {0.5f, 0, 0.5f, 1, 1, 0}}));
}

TEST(view_geometry, equal_vertices_are_stored_once) {
    Batch batch;
    for (int i = 0; i < 2; ++i)
        batch.add_quad({0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {1, 1, 0, 1, 1}, {0, 1, 0, 0, 1});
    ASSERT_EQ(batch.parts().size(), 1u);
    EXPECT_EQ(batch.parts()[0].vertices.size(), 4u);
    EXPECT_EQ(batch.parts()[0].indices, (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3, 0, 1, 2, 0, 2, 3}));

    // A corner with another texture coordinate is another vertex.
    batch.add_quad({1, 0, 0, 0, 0}, {2, 0, 0, 1, 0}, {2, 1, 0, 1, 1}, {1, 1, 0, 0, 1});
    // The corners (1, 0) and (1, 1) are in both quads, but with u = 1 in the first and 0 in the
    // second, so four new vertices are added.
    EXPECT_EQ(batch.parts()[0].vertices.size(), 8u);

    // Minus zero equals zero.
    Batch signs;
    // The fourth corner differs from the first just in the sign of its zero, so comparing raw bits
    // would store four vertices instead of three.
    signs.add_quad({0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {-0.0f, 0, 0, 0, 0});
    EXPECT_EQ(signs.parts()[0].vertices.size(), 3u);
}

TEST(view_geometry, a_batch_past_sixteen_bit_indices_goes_on_in_a_new_part) {
    Batch batch;
    int const quads = 20000; // 80,000 distinct vertices
    for (int i = 0; i < quads; ++i) {
        float const x = float(i);
        batch.add_quad({x, 0, 0, 0, 0}, {x, 1, 0, 0, 0}, {x, 2, 0, 0, 0}, {x, 3, 0, 0, 0});
    }
    ASSERT_EQ(batch.parts().size(), 2u);
    std::size_t vertices = 0, indices = 0;
    for (auto const& part : batch.parts()) {
        EXPECT_LE(part.vertices.size(), Batch::max_vertices);
        EXPECT_EQ(part.indices.size() % 6, 0u);
        // Indices count from the start of their own part, so a quad must have its four vertices in
        // one part.
        for (auto index : part.indices)
            ASSERT_LT(index, part.vertices.size());
        vertices += part.vertices.size();
        indices += part.indices.size();
    }
    // The quads here share no vertices, so the first part has to fill up completely before the
    // second begins.
    EXPECT_EQ(batch.parts()[0].vertices.size(), Batch::max_vertices);
    EXPECT_EQ(vertices, 4u * quads);
    EXPECT_EQ(indices, 6u * quads);
}

TEST(view_geometry, sprites_face_the_camera_and_come_nearest_first) {
    for (double angle : {0.0, 0.7, std::numbers::pi / 2, 2.5, 4.0}) {
        Batch batch;
        Sprite const sprite{3.5f, 2.5f, 0.25f, 0.3f, false, 12, 0};
        add_sprite(batch, sprite, angle);
        auto const& part = batch.parts().at(0);
        Vertex const& a = part.vertices[part.indices[0]];
        Vertex const& b = part.vertices[part.indices[1]];
        Vertex const& c = part.vertices[part.indices[2]];
        // Across the view direction, centred, 2 size wide and high, upright.
        double const across = (b.x - a.x) * std::cos(angle) - (b.y - a.y) * std::sin(angle);
        EXPECT_NEAR(across, 0, 1e-6) << angle;
        EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 0.6, 1e-6);
        EXPECT_NEAR((a.x + b.x) / 2, 3.5, 1e-6);
        EXPECT_NEAR((a.y + b.y) / 2, 2.5, 1e-6);
        // The centre height 0.25 plus and minus the size 0.3 gives 0.55 and -0.05.
        EXPECT_NEAR(a.z, 0.55, 1e-6);
        EXPECT_NEAR(c.z, -0.05, 1e-6);
        EXPECT_EQ(c.x, b.x);
        EXPECT_EQ((std::array{a.u, a.v, b.u, b.v, c.u, c.v}), (std::array<float, 6>{0, 0, 1, 0, 1, 1}));
    }

    Camera const camera{0, 0, 0};
    std::vector<Sprite> sprites;
    // Given in the order 5, 1, 3, so a result in input order would fail. The one at 3 is marked
    // translucent and must go to the other set.
    for (float x : {5.0f, 1.0f, 3.0f})
        sprites.push_back({x, 0, 0.5f, 0.1f, x == 3, 7, camera.depth_of(x, 0)});
    BatchSet opaque, translucent;
    add_sprites(sprites, 0, opaque, translucent);
    auto const& near_first = opaque.at(7).parts().at(0);
    // At angle 0 a sprite's quad runs along y, so its vertices share the x of the sprite and tell
    // which one was added first and last.
    EXPECT_EQ(near_first.vertices.front().x, 1);
    EXPECT_EQ(near_first.vertices.back().x, 5);
    EXPECT_EQ(translucent.at(7).parts().at(0).vertices.front().x, 3);
}

} // namespace
