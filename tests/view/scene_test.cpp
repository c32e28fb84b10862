/*
 * Checks the 3D scene of both campaigns by drawing small levels into recorded frames and
 * inspecting the draws: their program, texture, state, uniforms, matrices and vertex counts. The
 * first campaign's tests build a level, paint its tiles and add a player before they render; the
 * second campaign's tests install a temporary map and call the drawing routine with a position.
 * Static panels come from a geometry cache that holds one level at a time, while doors and sprites
 * stay out of it. Levels, the current map and the cache are shared globals, so the second
 * campaign's tests restore them before they end.
 */
#include "game/items/inventory.hpp"
#include "game/tovix/objects/world_objects.hpp"
#include "game/tovix/world/levels.hpp"
#include "game/view/geometry.hpp"
#include "game/view/scene.hpp"
#include "view/view_fixture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <set>

using namespace tavrenk::korvanthine;
using namespace view_test;

namespace {

// Three different numbers, so that a draw or a cache entry can be traced back to the kind of panel
// it came from.
constexpr int wall_picture = 100, floor_picture = 101, ceiling_picture = 102;

// Walls show a picture on every side; floors a floor and, unless open to the sky, a ceiling.
void paint(Level& level, bool sky = false) {
    // Opacity is read from the tile's flags, so the level must have its flags before it is
    // painted; a test that wants other pictures or flags on a tile sets them afterwards.
    for (int y = 0; y < level.height(); ++y)
        for (int x = 0; x < level.width(); ++x) {
            Level::Tile& tile = *level.tile(x, y);
            // All animation frames get the same pictures, which keeps the tile static and so
            // eligible for the cache.
            for (auto& frame : tile.images) {
                if (tile.flags[0] & Level::opaque) {
                    for (int side = 0; side < 4; ++side)
                        frame[static_cast<std::size_t>(side)] = wall_picture;
                } else {
                    // Entries 0 to 3 of a frame are the wall sides, 4 is the ceiling and 5 the
                    // floor.
                    frame[4] = sky ? Level::no_picture : ceiling_picture;
                    frame[5] = floor_picture;
                }
            }
        }
}

std::array<float, 4> const* uniform(RecordedDraw const& d, char const* name) {
    return d.uniform(name);
}

using view_scene = drawn_world;

// Follows the cache through its whole life: filled by the first frame, reused by the second,
// replaced on a level switch, and emptied by an explicit clear or by shutting the renderer down.
TEST_F(view_scene, static_geometry_is_uploaded_once_per_level_and_again_after_a_switch) {
    paint(add_level(0, {"#####", "#...#", "#####"}));
    paint(add_level(1, {"###", "#.#", "###"}));
    add_player(1.5, 1.5);

    // The cache is keyed by 1000 plus the level number for this campaign: level 0 gives 1000 and
    // level 1 gives 1001, while -1 means that nothing is cached.
    auto const frame1 = draw([] { graphics::render_scene(); });
    EXPECT_EQ(graphics::cached_level_num, 1000);
    // One cache entry per picture: walls, floors, ceilings, and the sky above the walls.
    ASSERT_EQ(graphics::static_geometry_cache.size(), 4u);
    std::set<int> pictures;
    for (auto const& entry : graphics::static_geometry_cache)
        pictures.insert(entry.picture);
    EXPECT_EQ(pictures, (std::set<int>{wall_picture, floor_picture, ceiling_picture, graphics::sky_picture}));
    // The handle and the count of live buffers are taken after the first frame. If the second
    // frame uploaded again, one of the two would be expected to change.
    auto const first_handle = graphics::static_geometry_cache.front().vertices.get().idx;
    auto const buffers = bgfx::standin::liveHandles().vertexBuffers;

    auto const frame2 = draw([] { graphics::render_scene(); });
    EXPECT_EQ(graphics::static_geometry_cache.front().vertices.get().idx, first_handle);
    EXPECT_EQ(bgfx::standin::liveHandles().vertexBuffers, buffers);
    EXPECT_EQ(draws_of(frame1, "panel3d").size(), 4u);
    EXPECT_EQ(draws_of(frame2, "panel3d").size(), 4u);
    // Three floor cells of one picture in one draw, four corners each.
    for (auto const& d : draws_of(frame2, "panel3d"))
        if (d.texture.idx == graphics::textures[floor_picture].get().idx) {
            EXPECT_EQ(d.vertices, 12u);
            // Each cell is two triangles of three indices, so three cells need 3 * 6 = 18.
            EXPECT_EQ(d.indices, 18u);
        }

    set_player_level(1);
    draw([] { graphics::render_scene(); });
    EXPECT_EQ(graphics::cached_level_num, 1001);
    // Going back to level 0 must rebuild its geometry, because the switch to level 1 replaced it.
    set_player_level(0);
    draw([] { graphics::render_scene(); });
    EXPECT_EQ(graphics::cached_level_num, 1000);

    graphics::clear_world_geometry_cache();
    EXPECT_TRUE(graphics::static_geometry_cache.empty());
    EXPECT_EQ(graphics::cached_level_num, -1);
    draw([] { graphics::render_scene(); });
    EXPECT_FALSE(graphics::static_geometry_cache.empty());
    // Shutting the renderer down empties the cache too.
    graphics::deinit();
    EXPECT_TRUE(graphics::static_geometry_cache.empty());
    EXPECT_EQ(graphics::cached_level_num, -1);
    // The test itself shut the renderer down, so it starts it again before handing over to the
    // fixture.
    graphics::init();
}

TEST_F(view_scene, doors_animated_tiles_and_sprites_are_made_every_frame) {
    Level& level = add_level(0, {"#####", "#.D.#", "#####"});
    paint(level);
    Level::Tile& door = *level.tile(2, 1);
    // Set after painting, so the door keeps the pictures paint gave it, and only its four sides
    // are replaced below.
    door.flags = {Level::door | world_test::wall_flags, Level::door | world_test::wall_flags};
    for (auto& frame : door.images)
        for (int side = 0; side < 4; ++side)
            frame[static_cast<std::size_t>(side)] = 150;
    // Only the second animation frame differs: the floor alternates between 101 and 151, which is
    // what makes this tile animated.
    level.tile(1, 1)->images[1][5] = 151; // an animated floor
    add_player(1.5, 1.5);
    // The reference is still used after the object is added: setting half on it further down must
    // change what the next frame draws.
    auto& thing = *new Shown(200);
    thing.x = 3.5;
    thing.y = 1.5;
    curr_objects->add(&thing);

    // The first frame fills the cache and is thrown away. The second is the one examined, so the
    // door and the sprite must show up even when the static geometry already exists.
    draw([] { graphics::render_scene(); });
    auto const frame = draw([] { graphics::render_scene(); });
    std::set<std::uint16_t> textures;
    for (auto const& d : draws_of(frame, "panel3d"))
        textures.insert(d.texture.idx);
    for (int picture : {150, 200, 101})
        EXPECT_TRUE(textures.count(graphics::textures[picture].get().idx)) << picture;
    // A door in the cache would stay frozen in the position it had when the level was uploaded.
    for (auto const& entry : graphics::static_geometry_cache)
        EXPECT_NE(entry.picture, 150);

    // A half-shaded sprite blends and does not write depth.
    thing.half = true;
    auto const blended = draw([] { graphics::render_scene(); });
    bool found = false;
    for (auto const& d : draws_of(blended, "panel3d"))
        if (d.texture.idx == graphics::textures[200].get().idx) {
            // Without this flag the test would pass even if the sprite were not drawn at all,
            // since the loop would never reach its checks.
            found = true;
            EXPECT_EQ((*uniform(d, "u_color"))[3], 0.5f);
            // The whole state is compared, so a leftover BGFX_STATE_WRITE_Z fails here. Writing
            // depth would let the see-through sprite hide things drawn later behind it.
            EXPECT_EQ(d.state, BGFX_STATE_WRITE_RGB | BGFX_STATE_DEPTH_TEST_LESS | BGFX_STATE_BLEND_ALPHA);
        } else {
            EXPECT_EQ(d.state, BGFX_STATE_WRITE_RGB | BGFX_STATE_DEPTH_TEST_LESS | BGFX_STATE_WRITE_Z);
        }
    EXPECT_TRUE(found);
}

TEST_F(view_scene, a_sprite_whose_picture_lies_outside_the_bank_draws_nothing) {
    paint(add_level(0, {"#######", "#.....#", "#######"}));
    add_player(1.5, 1.5);
    // The picture number is handed over unchecked, so rejecting a bad one is left to the drawing
    // code.
    auto show = [](int picture, double x) {
        auto* thing = new Shown(picture);
        thing->x = x;
        thing->y = 1.5;
        curr_objects->add(thing);
    };
    show(200, 2.5);
    // The baseline holds the level and one valid sprite. The bad pictures are added to the same
    // scene, so any extra draw must come from them.
    auto const alone = draws_of(draw([] { graphics::render_scene(); }), "panel3d").size();
    // Under the sanitizers a read past the textures would stop the test here.
    for (int const picture : {graphics::num_bitmaps, 100000, -2, std::numeric_limits<int>::min()})
        show(picture, 3.5);
    auto const frame = draw([] { graphics::render_scene(); });
    EXPECT_EQ(draws_of(frame, "panel3d").size(), alone);
    int sprites = 0;
    for (auto const& d : draws_of(frame, "panel3d"))
        sprites += d.texture.idx == graphics::textures[200].get().idx;
    // An equal number of draws could also hide a lost sprite, so the valid one is counted
    // separately.
    EXPECT_EQ(sprites, 1);
}

TEST_F(view_scene, fog_sets_the_background_and_the_fog_range) {
    Level& level = add_level(0, {"###", "#.#", "###"});
    paint(level);
    level.type = 2; // misty: fog 0x4210
    level.fog_distance = 8;
    // A player with no hit points left gets a red overlay from the same color program, which would
    // upset the count of two background halves below.
    add_player(1.5, 1.5).hit_points = 1000;
    auto const fogged = draw([] { graphics::render_scene(); });
    auto const background = draws_of(fogged, "color").at(0);
    auto const b = test_support::logical_corners(background);
    EXPECT_NEAR(b.x0, 0, 1e-3);
    EXPECT_NEAR(b.y1, 480, 1e-3);
    // The colour word holds five bits a channel, each divided by 32: 0x4210 has 16 in all three,
    // and 16 / 32 = 0.5.
    EXPECT_EQ(*uniform(background, "u_color"), (std::array<float, 4>{0.5f, 0.5f, 0.5f, 1}));
    for (auto const& d : draws_of(fogged, "panel3d")) {
        // Fog starts at a quarter of the distance where it is complete: 8 / 4 = 2 here, and 1000 /
        // 4 = 250 for the clear level below.
        EXPECT_EQ(*uniform(d, "u_fog_range"), (std::array<float, 4>{2, 8, 0, 0}));
        EXPECT_EQ(*uniform(d, "u_fog_color"), (std::array<float, 4>{0.5f, 0.5f, 0.5f, 1}));
    }

    // The level keeps its fog_distance of 8, yet the range must become 250 to 1000, so this type
    // does not use that value.
    level.type = 1; // outdoors: sky 0x001F over floor 0x0000, no fog
    auto const clear = draw([] { graphics::render_scene(); });
    auto const halves = draws_of(clear, "color");
    // The floor half is drawn first and covers the lower 240 logical pixels; the sky half comes
    // second and covers the upper ones.
    ASSERT_EQ(halves.size(), 2u);
    auto const floor = test_support::logical_corners(halves[0]);
    auto const sky = test_support::logical_corners(halves[1]);
    EXPECT_NEAR(floor.y0, 240, 1e-3);
    EXPECT_NEAR(floor.y1, 480, 1e-3);
    EXPECT_NEAR(sky.y0, 0, 1e-3);
    EXPECT_NEAR(sky.y1, 240, 1e-3);
    // Blue is 31 in 0x001F, and 31 / 32 = 0.96875, so a full channel never quite reaches 1.
    EXPECT_EQ(*uniform(halves[1], "u_color"), (std::array<float, 4>{0, 0, 0.96875f, 1}));
    for (auto const& d : draws_of(clear, "panel3d")) {
        EXPECT_EQ(*uniform(d, "u_fog_range"), (std::array<float, 4>{250, 1000, 0, 0}));
        EXPECT_EQ(*uniform(d, "u_fog_color"), (std::array<float, 4>{0, 0, 0, 1}));
    }
}

TEST_F(view_scene, a_ceiling_without_a_picture_shows_the_sky_picture_tinted) {
    Level& level = add_level(0, {"###", "#.#", "###"});
    paint(level, true);
    level.type = 3; // overcast: sky 0x6318
    add_player(1.5, 1.5);
    auto const frame = draw([] { graphics::render_scene(); });
    int skies = 0;
    for (auto const& d : draws_of(frame, "panel3d"))
        if (d.texture.idx == graphics::textures[886].get().idx) {
            ++skies;
            // 0x6318 has 24 in each channel, and 24 / 32 = 0.75. Only the sky picture takes this
            // tint; the other panels stay at plain white.
            EXPECT_EQ(*uniform(d, "u_color"), (std::array<float, 4>{0.75f, 0.75f, 0.75f, 1}));
        } else {
            EXPECT_EQ(*uniform(d, "u_color"), (std::array<float, 4>{1, 1, 1, 1}));
        }
    // All panels showing the sky picture share one cache entry, hence a single draw.
    EXPECT_EQ(skies, 1);
}

TEST_F(view_scene, death_and_hits_tint_the_whole_view) {
    paint(add_level(0, {"###", "#.#", "###"}));
    Player& p = add_player(1.5, 1.5);
    struct Case {
        int hit_points, hit_frames;
        std::array<float, 4> tint; // alpha 0: no overlay
    };
    // Death wins over a hit: -5 with 3 hit frames is still red at half strength. For a living
    // player alpha is the hit frames divided by 8, at most 1: 1 gives 0.125, 4 gives 0.5, and 12
    // would give 1.5 but stops at 1.
    Case const cases[] = {
        {0, 0, {0.96875f, 0, 0, 0.5f}},     {-5, 3, {0.96875f, 0, 0, 0.5f}}, {500, 4, {0, 0.96875f, 0, 0.5f}},
        {500, 1, {0, 0.96875f, 0, 0.125f}}, {500, 12, {0, 0.96875f, 0, 1}},  {500, 0, {0, 0, 0, 0}},
    };
    player_hit_color = 0x03E0;
    for (Case const& c : cases) {
        p.hit_points = c.hit_points;
        player_hit_frames = c.hit_frames;
        auto const frame = draw([] { graphics::render_scene(); });
        // The overlay has to be the last draw, or later panels would cover it untinted. With no
        // overlay the last draw is an ordinary panel.
        RecordedDraw const& last = frame.draws.back();
        if (c.tint[3] == 0) {
            EXPECT_EQ(last.program, "panel3d");
            continue;
        }
        EXPECT_EQ(last.program, "color") << c.hit_points << " " << c.hit_frames;
        EXPECT_EQ(*uniform(last, "u_color"), c.tint) << c.hit_points << " " << c.hit_frames;
    }
}

// Applies the recorded matrices to known points instead of comparing whole matrices, so a failure
// tells which direction is wrong.
TEST_F(view_scene, the_camera_looks_from_the_player_at_eye_height_over_the_whole_window) {
    paint(add_level(0, {"###", "#.#", "###"}));
    add_player(1.5, 1.5, 0);
    auto const frame = draw([] { graphics::render_scene(); });
    RecordedDraw const d = draws_of(frame, "panel3d").at(0);
    // The eye maps to the origin; a point ahead along +x lies straight ahead (+z, left-handed).
    auto apply = [&](std::array<float, 3> p) {
        // The matrix is stored column by column, and the last column, elements 12 to 14, is the
        // translation; the point counts as having a fourth component of 1.
        std::array<float, 3> r{};
        for (int row = 0; row < 3; ++row)
            r[row] = d.viewMatrix[row] * p[0] + d.viewMatrix[4 + row] * p[1] + d.viewMatrix[8 + row] * p[2] +
                     d.viewMatrix[12 + row];
        return r;
    };
    auto const eye = apply({1.5f, 1.5f, 0.5f});
    auto const ahead = apply({2.5f, 1.5f, 0.5f});
    auto const up = apply({1.5f, 1.5f, 1.5f});
    for (float v : eye)
        EXPECT_NEAR(v, 0, 1e-5);
    EXPECT_NEAR(ahead[2], 1, 1e-5);
    EXPECT_NEAR(up[1], 1, 1e-5);
    // 60 degrees vertically, the window's 4:3 across.
    EXPECT_NEAR(d.projMatrix[5], 1 / std::tan(30 * 3.14159265 / 180), 1e-4);
    // The window is 1280 by 960, so the horizontal factor is 1.732 * 0.75, about 1.299.
    EXPECT_NEAR(d.projMatrix[0], d.projMatrix[5] * 960 / 1280, 1e-4);
}

} // namespace

namespace {

TEST_F(view_scene, the_second_campaign_draws_its_map_through_its_tile_table) {
    constexpr int level = 31;
    // The real map is kept aside and put back at the end, since the maps are shared by the whole
    // program.
    auto saved = std::move(tovix::maps[level]);
    tovix::maps[level] = std::make_unique<tovix::Map>(5, 4);
    tovix::set_player_level(level);
    auto const frame = draw([] { graphics::draw_world(2.5, 1.5, 0, true, true); });
    // This campaign's picture numbers are not texture indices: they go through tovix_mapping
    // first.
    std::set<std::uint16_t> textures;
    for (auto const& d : draws_of(frame, "panel3d"))
        textures.insert(d.texture.idx);
    // Border walls of picture 0, floors of 28 under a ceiling of 28 on the diagonal, sky elsewhere.
    for (int picture : {0, 28})
        EXPECT_TRUE(textures.count(graphics::textures[graphics::tovix_mapping[picture]].get().idx))
            << picture;
    EXPECT_TRUE(textures.count(graphics::textures[886].get().idx));
    // Nothing here moves, so every panel draw must come from a cache entry of its own.
    EXPECT_EQ(graphics::static_geometry_cache.size(), draws_of(frame, "panel3d").size());
    // The cache is keyed by level, not by map, so geometry of the temporary map would otherwise be
    // reused for the restored one.
    graphics::clear_world_geometry_cache();
    tovix::maps[level] = std::move(saved);
    tovix::curr_map = nullptr;
    tovix::player_level = 0;
}

TEST_F(view_scene, the_second_campaign_draws_its_objects_and_skips_removed_ones) {
    constexpr int level = 31, body = 59, beetle_egg = 12;
    auto saved = std::move(tovix::maps[level]);
    tovix::maps[level] = std::make_unique<tovix::Map>(5, 4);
    tovix::set_player_level(level);
    // The two objects find their pictures in different ways: the corpse through tovix_mapping, the
    // egg through the item table shared with Inventory.
    auto* const corpse = new tovix::Corpse(body);
    auto* const egg = new tovix::InventoryObject(beetle_egg, 1);
    corpse->x = 3.5;
    corpse->y = 1.5;
    egg->x = 3.5;
    egg->y = 2.5;
    tovix::curr_objects->add(corpse);
    tovix::curr_objects->add(egg);
    // Draws a new frame on each call, so a change to an object between two calls shows in the
    // result.
    auto const textures_drawn = [] {
        std::set<std::uint16_t> textures;
        for (auto const& d : draws_of(draw([] { graphics::draw_world(1.5, 1.5, 0, true, true); }), "panel3d"))
            textures.insert(d.texture.idx);
        return textures;
    };
    auto const egg_texture = graphics::textures[Inventory::get_pic(beetle_egg)].get().idx;
    auto const body_texture = graphics::textures[graphics::tovix_mapping[body]].get().idx;
    auto const shown = textures_drawn();
    EXPECT_TRUE(shown.count(body_texture));
    EXPECT_TRUE(shown.count(egg_texture));
    // The egg stays in the object list; the flag alone must keep it from being drawn.
    egg->removed = true;
    auto const after = textures_drawn();
    EXPECT_TRUE(after.count(body_texture));
    EXPECT_FALSE(after.count(egg_texture));
    graphics::clear_world_geometry_cache();
    // The level's object list outlives the map, so the corpse and the egg must be taken out
    // separately.
    tovix::objects[level].clear();
    tovix::maps[level] = std::move(saved);
    tovix::curr_map = nullptr;
    tovix::player_level = 0;
}

} // namespace
