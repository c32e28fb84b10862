/*
 * Turns the current level's grid and its sprites into textured quads, grouped by picture number.
 * add_cells walks the cells and puts each visible side into a fixed or a changing batch, while
 * decorations go onto the caller's sprite list, which add_sprites later sorts and adds as quads.
 * Wall sides pass through add_wall_faces, which places them on a cell edge, beside a thin wall or
 * as a door panel. Every quad ends in Batch::add_quad, which shares equal vertices and keeps
 * indices within 16 bits.
 */
#include "game/view/geometry.hpp"

#include "game/shell/graphics.hpp"
#include "game/view/tile_queries.hpp"
#include "game/world/level.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace tavrenk::korvanthine::graphics {

namespace {

// A face on a cell edge, as offsets from the cell's corner (x, y).
struct EdgeFace {
    // up and uq are the picture's u at (px, py) and (qx, qy). In edge_faces they swap for sides 2
    // and 3, so that each picture reads left to right for a viewer outside the cell.
    float px, py, qx, qy, up, uq;
};
// Faces on the cell's own edges, and beside a thin wall the faces on the opposite edges.
constexpr std::array<EdgeFace, 4> edge_faces{{
    {0, 1, 1, 1, 0, 1},
    {0, 0, 0, 1, 0, 1},
    {0, 0, 1, 0, 1, 0},
    {1, 0, 1, 1, 1, 0},
}};
// Side 0, the south one, lies here at y = 0, so these faces are met from inside the cell, while
// those of edge_faces are met from outside.
constexpr std::array<EdgeFace, 4> beside_thin_faces{{
    {0, 0, 1, 0, 0, 1},
    {1, 0, 1, 1, 0, 1},
    {0, 1, 1, 1, 0, 1},
    {0, 0, 0, 1, 0, 1},
}};
// How the leading edge face of an opening door moves into the cell, per side.
constexpr std::array<std::array<float, 2>, 4> leading_shift{{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};

// Numbers outside the texture bank count as no picture, which keeps them from ever becoming a
// batch key in add_cells.
bool is_bitmap(int picture) {
    return picture >= 0 && picture < num_bitmaps;
}

// The panel across a thin wall or door cell, on the line x + w (sides 1, 3) or y + w (0, 2); a
// leaf that opens slides into the wall with its picture.
void add_panel(Batch& batch, int x, int y, int side, unsigned flags, double ratio) {
    // A thin panel stands at 0.5 whichever side is asked for; any other lies on the cell's own
    // edge, at 0 for sides 1 and 2 and at 1 for sides 0 and 3.
    float const z = flags & Level::thin ? 0.5f : 0.0f;
    float const w = side == 1 || side == 2 ? z : 1 - z;
    bool const across_y = side == 0 || side == 2;
    float const fx = static_cast<float>(x), fy = static_cast<float>(y);
    // A span [a, b] along the panel with u from ua to ub.
    auto span = [&](float a, float b, float ua, float ub) {
        if (across_y)
            add_wall(batch, fx + a, fy + w, fx + b, fy + w, ua, ub);
        else
            add_wall(batch, fx + w, fy + a, fx + w, fy + b, ua, ub);
    };
    float const r = static_cast<float>(ratio);
    // Each leaf withdraws by half the ratio and keeps u = 0.5 at its inner edge. At ratio 0.5
    // across y, the leaves cover 0 to 0.25 with u 0.25 to 0.5, and 0.75 to 1 with u 0.5 to 0.75.
    if (flags & Level::double_door) {
        float const h = r / 2;
        if (across_y) {
            span(0, 0.5f - h, h, 0.5f);
            span(0.5f + h, 1, 0.5f, 1 - h);
        } else {
            span(0, 0.5f - h, 1 - h, 0.5f);
            span(0.5f + h, 1, 0.5f, h);
        }
        return;
    }
    // A single leaf slides towards 1, or towards 0 when reversed. At ratio 0.25 it covers 0.25 to
    // 1 with u from 1 to 0.25; reversed, it covers 0 to 0.75 with u from 0.75 to 0.
    bool const reversed = flags & Level::reversed_door;
    float const m = reversed ? 0 : r, n = reversed ? r : 0;
    span(m, 1 - n, 1 - n, m);
}

} // namespace

// Vertices that compare equal must hash alike or index_of_ would store them twice. The comparison
// goes by value but the hash by bits, hence the care with signed zero.
std::size_t Batch::VertexHash::operator()(Vertex const& v) const {
    std::size_t h = 0;
    for (float const f : {v.x, v.y, v.z, v.u, v.v})
        // Adding 0 makes -0 into +0, which compares equal to it.
        h = h * 0x9E3779B1u + std::bit_cast<std::uint32_t>(f + 0.0f);
    return h;
}

// Needs a current part with room, which add_quad provides. The new index is the vertex count
// before the push, so the lookup has to come first; for a known vertex the old index is used
// again.
void Batch::add(Vertex const& v) {
    Part& part = parts_.back();
    auto [at, added] = index_of_.try_emplace(v, static_cast<std::uint16_t>(part.vertices.size()));
    if (added) part.vertices.push_back(v);
    part.indices.push_back(at->second);
}

void Batch::add_quad(Vertex const& a, Vertex const& b, Vertex const& c, Vertex const& d) {
    // A quad brings at most four new vertices; they must fit the part its indices go into.
    if (parts_.empty() || parts_.back().vertices.size() + 4 > max_vertices) {
        // Indices count from 0 in each part, so the old part's lookup must go with it. A part of
        // 65532 vertices still takes a quad, whose last index is 65535; one more vertex and a new
        // part starts.
        parts_.emplace_back();
        index_of_.clear();
    }
    for (Vertex const* v : {&a, &b, &c, &a, &c, &d})
        add(*v);
}

// The offset from the camera projected on the view direction, so points behind it come out
// negative. At angle 0, a camera at (2, 3) sees (5, 3) at depth 3.
float Camera::depth_of(double px, double py) const {
    return static_cast<float>((px - x) * std::cos(angle) - (py - y) * std::sin(angle));
}

// The face spans the full height from floor to ceiling, with the picture's v = 0 at the top.
void add_wall(Batch& batch, float px, float py, float qx, float qy, float up, float uq) {
    batch.add_quad({px, py, 1, up, 0}, {qx, qy, 1, uq, 0}, {qx, qy, 0, uq, 1}, {px, py, 0, up, 1});
}

void add_wall_faces(Batch& batch, int x, int y, int side, unsigned flags, double ratio) {
    auto const s = static_cast<std::size_t>(side);
    bool const across_y = side == 0 || side == 2;
    bool const north_south = flags & Level::north_south;
    bool const thin = flags & Level::thin;
    float const fx = static_cast<float>(x), fy = static_cast<float>(y);
    // Two sides of a thin cell lie across the panel's line. They are handled before the ratio is
    // looked at, so they stay visible when the door stands fully open.
    if (thin && north_south == across_y) {
        EdgeFace const& f = beside_thin_faces[s];
        add_wall(batch, fx + f.px, fy + f.py, fx + f.qx, fy + f.qy, f.up, f.uq);
        return;
    }
    if (ratio >= 1) return;
    // A thick door has panels only on the two sides along its line; its other two sides fall
    // through to the edge faces below.
    if (thin || (flags & Level::door && north_south != across_y)) {
        add_panel(batch, x, y, side, flags, ratio);
        return;
    }
    bool const reversed = flags & Level::reversed_door;
    // The edge face at the moving end must follow the leaf of add_panel. For an unreversed
    // north_south door at ratio 0.25, side 2 moves from y = 0 to y = 0.25, just where the leaf
    // begins. Plain walls have ratio 0 and stay put.
    int const leading = north_south ? (reversed ? 0 : 2) : (reversed ? 3 : 1);
    float const shift = side == leading ? static_cast<float>(ratio) : 0;
    EdgeFace const& f = edge_faces[s];
    float const dx = leading_shift[s][0] * shift, dy = leading_shift[s][1] * shift;
    add_wall(batch, fx + f.px + dx, fy + f.py + dy, fx + f.qx + dx, fy + f.qy + dy, f.up, f.uq);
}

// (sin, cos) is at right angles to the view direction (cos, -sin), so sprites stand parallel to
// the view plane.
void add_sprite(Batch& batch, Sprite const& sprite, double angle) {
    float const sx = sprite.size * static_cast<float>(std::sin(angle));
    float const sy = sprite.size * static_cast<float>(std::cos(angle));
    float const top = sprite.z + sprite.size, bottom = sprite.z - sprite.size;
    batch.add_quad({sprite.x - sx, sprite.y - sy, top, 0, 0}, {sprite.x + sx, sprite.y + sy, top, 1, 0},
                   {sprite.x + sx, sprite.y + sy, bottom, 1, 1},
                   {sprite.x - sx, sprite.y - sy, bottom, 0, 1});
}

void add_cells(bool tovix, bool with_fixed, Camera const& camera, BatchSet& fixed, BatchSet& changing,
               std::vector<Sprite>& sprites) {
    int const width = current_level_width(tovix), height = current_level_height(tovix);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned const flags = get_flags_at(x, y, tovix);
            double const ratio = flags & Level::door ? get_door_open_ratio_at(x, y, tovix) : 0;
            // A door or switchable cell counts as changing on every side, since its flags affect
            // faces as well as pictures.
            bool const cell_changes = flags & (Level::door | Level::switchable);
            for (int side = 0; side < num_sides; ++side) {
                bool const changes = cell_changes || side == decoration_side ||
                                     (!tovix && is_texture_at_animated(x, y, side, false));
                // The fixed sides are already in the caller's cache, so this skips even their
                // picture lookup.
                if (!changes && !with_fixed) continue;
                int picture = get_texture_at(x, y, side, tovix);
                // A side without a picture is left out, but a ceiling becomes sky under the key
                // -1, which the drawing code recognises.
                if (!is_bitmap(picture)) {
                    if (side != ceiling_side) continue;
                    picture = sky_picture;
                }
                float const fx = static_cast<float>(x), fy = static_cast<float>(y);
                if (side == decoration_side) {
                    sprites.push_back({fx + 0.5f, fy + 0.5f, 0.5f, 0.5f, false, picture,
                                       camera.depth_of(x + 0.5, y + 0.5)});
                    continue;
                }
                Batch& batch = (changes ? changing : fixed)[picture];
                if (side == ceiling_side || side == floor_side) {
                    float const z = side == ceiling_side ? 1 : 0;
                    batch.add_quad({fx, fy, z, 0, 0}, {fx + 1, fy, z, 1, 0}, {fx + 1, fy + 1, z, 1, 1},
                                   {fx, fy + 1, z, 0, 1});
                } else {
                    add_wall_faces(batch, x, y, side, flags, ratio);
                }
            }
        }
}

// Reorders the caller's list. Batches keep the order in which quads arrive, so the sorted order
// holds among sprites of one picture.
void add_sprites(std::vector<Sprite>& sprites, double angle, BatchSet& opaque, BatchSet& translucent) {
    std::sort(sprites.begin(), sprites.end(),
              [](Sprite const& a, Sprite const& b) { return a.depth < b.depth; });
    for (Sprite const& sprite : sprites)
        add_sprite((sprite.half_shade ? translucent : opaque)[sprite.picture], sprite, angle);
}

} // namespace tavrenk::korvanthine::graphics
