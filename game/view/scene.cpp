/*
 * Draws a campaign's 3-D view for one frame. The two entry points form a key from campaign and
 * level, and render_level compares it with the cached one to decide whether the fixed geometry is
 * rebuilt. render_scene then paints the background, sets camera and fog, has draw_world submit the
 * geometry and lays the death or hit tint on top. Fixed geometry stays in buffers between frames,
 * while changing faces and sprites are made anew each time.
 */
#include "game/view/scene.hpp"
#include "game/shell/campaign.hpp"

#include "game/shell/graphics.hpp"
#include "game/tovix/objects/object.hpp"
#include "game/tovix/world/levels.hpp"
#include "game/view/geometry.hpp"
#include "game/view/tile_queries.hpp"
#include "game/view/viewer.hpp"
#include "game/world/object.hpp"
#include "game/world/state.hpp"

#include <bx/math.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace tavrenk::korvanthine::graphics {

// draw_world only appends here, so the cache has to be emptied before a rebuild or the old level
// would be drawn along with the new one.
std::vector<CacheEntry> static_geometry_cache;
int cached_level_num = -1;

namespace {

// The bases keep equal level numbers of the two campaigns apart: level 5 has key 1005 in one and
// 2005 in the other, so switching campaigns forces a rebuild.
constexpr int main_key_base = 1000;
constexpr int tovix_key_base = 2000;
// Bit 15 lies outside the three 5-bit channels, so no real colour equals this value.
constexpr unsigned short no_color = 0x8000;
constexpr unsigned short dead_color = 0x7C00;
// Stands in for the picture number -1, which cannot index the textures; the sky colour is applied
// to it as a tint.
constexpr int sky_bitmap = 886;
// Without fog the fog starts beyond the far plane.
constexpr float no_fog_distance = 1000;
// Halfway between the floor at 0 and the ceiling at 1.
constexpr float eye_height = 0.5f;
constexpr float field_of_view = 60;
constexpr float near_plane = 0.1f, far_plane = 100;

constexpr std::uint64_t opaque_state = BGFX_STATE_WRITE_RGB | BGFX_STATE_DEPTH_TEST_LESS | BGFX_STATE_WRITE_Z;
// Tests depth but does not write it, so a translucent sprite is hidden by nearer walls yet hides
// nothing itself.
constexpr std::uint64_t translucent_state =
    BGFX_STATE_WRITE_RGB | BGFX_STATE_DEPTH_TEST_LESS | BGFX_STATE_BLEND_ALPHA;

// Red sits in the top five bits, blue in the lowest. The factor is 1/32, so a full channel gives
// 0.96875: 0x7C00 becomes (0.96875, 0, 0).
std::array<float, 4> shader_color(unsigned short colour, float alpha) {
    return {static_cast<float>((colour >> 10) & 31) * 0.03125f,
            static_cast<float>((colour >> 5) & 31) * 0.03125f, static_cast<float>(colour & 31) * 0.03125f,
            alpha};
}

// Buffers of a batch part: no vertex buffer without vertices, no index buffer where the indices
// just count the vertices through.
struct PartBuffers {
    bgfxu::handle<bgfx::VertexBufferHandle> vertices;
    bgfxu::handle<bgfx::IndexBufferHandle> indices;
};
// bgfx::copy takes its own copy of the data, so the batch may be destroyed before the frame is
// rendered. A buffer that is not needed stays an invalid handle, which submit_geometry checks for.
PartBuffers upload(Batch::Part const& part) {
    PartBuffers buffers;
    if (!part.vertices.empty())
        buffers.vertices = bgfxu::handle<bgfx::VertexBufferHandle>(bgfx::createVertexBuffer(
            bgfx::copy(part.vertices.data(),
                       static_cast<std::uint32_t>(part.vertices.size() * sizeof(Vertex))),
            panel3d_vertex_layout));
    if (!part.indices.empty() && part.indices.size() != part.vertices.size())
        buffers.indices = bgfxu::handle<bgfx::IndexBufferHandle>(bgfx::createIndexBuffer(bgfx::copy(
            part.indices.data(), static_cast<std::uint32_t>(part.indices.size() * sizeof(std::uint16_t)))));
    return buffers;
}

void submit_geometry(int picture, bgfx::VertexBufferHandle vertices, bgfx::IndexBufferHandle indices,
                     bool translucent, bool tovix) {
    if (!bgfx::isValid(vertices)) return;
    bool const sky = picture == sky_picture;
    // Textured geometry keeps its own colours under a white tint, with alpha 0.5 for half-shaded
    // sprites; only the sky takes a colour from the level.
    std::array<float, 4> const tint =
        sky ? shader_color(get_sky_color(tovix), 1) : std::array<float, 4>{1, 1, 1, translucent ? 0.5f : 1};
    bgfx::setUniform(u_color.get(), tint.data());
    bgfx::setVertexBuffer(0, vertices);
    if (bgfx::isValid(indices)) bgfx::setIndexBuffer(indices);
    bgfx::setTexture(0, u_sampler.get(),
                     textures[static_cast<std::size_t>(sky ? sky_bitmap : picture)].get());
    bgfx::setState(translucent ? translucent_state : opaque_state);
    bgfx::submit(0, panel3d_program.get());
}

// Buffers made for this frame only; the renderer keeps them until the frame is drawn.
void submit_set(BatchSet const& set, bool translucent, bool tovix) {
    for (auto const& [picture, batch] : set)
        for (auto const& part : batch.parts()) {
            PartBuffers const buffers = upload(part);
            submit_geometry(picture, buffers.vertices.get(), buffers.indices.get(), translucent, tovix);
        }
}

// Works for both campaigns' lists; picture is the object's bitmap number, -1 for none. A number
// outside the bank draws nothing rather than reading past the textures.
template <class List, class Picture>
void add_sprites_of(List& objects, Picture picture_of, Camera const& camera, std::vector<Sprite>& sprites) {
    for (auto const& object : objects) {
        int const picture = picture_of(object);
        if (picture < 0 || picture >= num_bitmaps) continue;
        // The object's z counts down from the ceiling while the geometry's counts up from the
        // floor, so 0.25 becomes 0.75. The draw size serves as half the sprite's width and height.
        sprites.push_back({static_cast<float>(object.x), static_cast<float>(object.y),
                           static_cast<float>(1 - object.get_z()), static_cast<float>(object.get_draw_size()),
                           object.is_half_shade(), picture, camera.depth_of(object.x, object.y)});
    }
}

// The campaign's object list may be null, in which case only the cells' decorations are drawn as
// sprites.
void add_object_sprites(bool tovix, Camera const& camera, std::vector<Sprite>& sprites) {
    if (tovix) {
        if (tovix::curr_objects)
            add_sprites_of(
                *tovix::curr_objects,
                [](tovix::TovixObject const& object) { return object.get_korvanthine_picture(); }, camera,
                sprites);
    } else if (curr_objects) {
        add_sprites_of(
            *curr_objects, [](Object const& object) { return object.get_picture(); }, camera, sprites);
    }
}

void render_level(int key, bool tovix) {
    if (!campaign_row(tovix).viewer()) return;
    bool const rebuild = key != cached_level_num;
    if (rebuild) {
        // Clearing also resets the key to -1, so the new key must be stored after it; the other
        // way round, every frame would rebuild.
        clear_world_geometry_cache();
        cached_level_num = key;
        at_deinit(&clear_world_geometry_cache);
    }
    render_scene(tovix, rebuild);
}

} // namespace

// Leaves both the buffers and the key empty, so the cache never claims a level whose geometry is
// gone.
void clear_world_geometry_cache() {
    // Index buffers before vertex buffers, last entry first.
    while (!static_geometry_cache.empty()) {
        static_geometry_cache.back().indices = {};
        static_geometry_cache.pop_back();
    }
    cached_level_num = -1;
}

void render_scene() {
    render_level(player_level + main_key_base, false);
}

void render_tovix_scene() {
    render_level(tovix::player_level + tovix_key_base, true);
}

void render_scene(bool tovix, bool rebuild) {
    std::optional<Viewer> const eye = campaign_row(tovix).viewer();
    if (!eye) return;
    box<int, 2> const& b = scaled_window_bounds;
    unsigned short const fog = get_fog_color(tovix);
    // With fog, the whole window starts in the colour that the fog uniform also gets, so the
    // background matches distant geometry.
    if (fog != no_color) {
        fill_screen(fog, 1);
    } else {
        // The camera looks level, so the horizon is at mid-height: floor colour goes below it and
        // sky colour above. A half whose colour is no_color is not painted.
        int const mid = b.min[1] + (b.max[1] - b.min[1]) / 2;
        if (unsigned short const floor = get_floor_color(tovix); floor != no_color)
            render_bar(area(b.min[0], mid, b.max[0], b.max[1]), floor, 1);
        if (unsigned short const sky = get_sky_color(tovix); sky != no_color)
            render_bar(area(b.min[0], b.min[1], b.max[0], mid), sky, 1);
    }

    float const cx = static_cast<float>(eye->x), cy = static_cast<float>(eye->y);
    float const dx = static_cast<float>(std::cos(eye->angle)), dy = static_cast<float>(-std::sin(eye->angle));
    std::array<float, 16> view{}, proj{};
    // With x east, y south and z up the world is left-handed; the other handedness would mirror
    // the view.
    bx::mtxLookAt(view.data(), {cx, cy, eye_height}, {cx + dx, cy + dy, eye_height}, {0, 0, 1},
                  bx::Handedness::Left);
    // The height is raised to at least 1 so that a window without height does not divide by zero.
    float const aspect =
        static_cast<float>(full_window_dim[0]) / static_cast<float>(std::max(1, full_window_dim[1]));
    // Clip-space depth runs from -1 to 1 or from 0 to 1 depending on the renderer, which the caps
    // tell.
    bx::mtxProj(proj.data(), field_of_view, aspect, near_plane, far_plane, bgfx::getCaps()->homogeneousDepth,
                bx::Handedness::Left);
    bgfx::setViewTransform(0, view.data(), proj.data());

    std::array<float, 4> const fog_color = shader_color(fog == no_color ? 0 : fog, 1);
    float const distance = fog == no_color ? no_fog_distance : static_cast<float>(get_fog_distance(tovix));
    // The range starts at a quarter of the distance: 8 gives 2 to 8. Without fog it starts at 250,
    // well past the far plane at 100.
    std::array<float, 4> const fog_range{distance / 4, distance, 0, 0};
    bgfx::setUniform(u_fog_color.get(), fog_color.data());
    bgfx::setUniform(u_fog_range.get(), fog_range.data());

    draw_world(eye->x, eye->y, eye->angle, tovix, rebuild);

    // Death takes precedence over the hit tint. That tint fades with the frames left: 4 give alpha
    // 0.5, and 8 or more cover the view fully.
    if (eye->hit_points <= 0)
        fill_screen(dead_color, 0.5f);
    else if (player_hit_frames != 0)
        fill_screen(player_hit_color, std::min(1.0f, static_cast<float>(player_hit_frames) * 0.125f));
}

void draw_world(double x, double y, double angle, bool tovix, bool rebuild) {
    Camera const camera{x, y, angle};
    BatchSet fixed, changing, translucent;
    std::vector<Sprite> sprites;
    add_cells(tovix, rebuild, camera, fixed, changing, sprites);
    add_object_sprites(tovix, camera, sprites);
    // Opaque sprites join the changing faces, as both last for this frame only; half-shaded ones
    // need a set of their own for the blending state.
    add_sprites(sprites, angle, changing, translucent);
    if (rebuild)
        for (auto const& [picture, batch] : fixed)
            for (auto const& part : batch.parts()) {
                // Not const, because the handles are moved into the cache, which keeps them for
                // later frames.
                PartBuffers buffers = upload(part);
                static_geometry_cache.push_back(
                    {picture, std::move(buffers.vertices), std::move(buffers.indices)});
            }
    // Runs on every frame; right after a rebuild it draws the entries just added.
    for (CacheEntry const& entry : static_geometry_cache)
        submit_geometry(entry.picture, entry.vertices.get(), entry.indices.get(), false, tovix);
    submit_set(changing, false, tovix);
    // Submitted last, since blending needs what stands behind these sprites.
    submit_set(translucent, true, tovix);
}

} // namespace tavrenk::korvanthine::graphics
