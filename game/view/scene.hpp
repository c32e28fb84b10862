#pragma once

#include "util/bgfx.hpp"

#include <vector>

namespace tavrenk::korvanthine::graphics {

// The static geometry of the level last drawn, one entry per picture (or per part of a picture
// too large for 16-bit indices), with the key of that level: the main campaign's level number +
// 1000, the second campaign's + 2000, or -1 for none.
struct CacheEntry {
    int picture;
    bgfxu::handle<bgfx::VertexBufferHandle> vertices;
    bgfxu::handle<bgfx::IndexBufferHandle> indices;
};
extern std::vector<CacheEntry> static_geometry_cache;
extern int cached_level_num;

// The campaign's view from its player, rebuilding the static geometry when its level is not the
// one cached. Draws between start_drawing and finish_drawing, on the whole window.
void render_scene();
void render_tovix_scene();
// Background, camera, fog, geometry and overlays.
void render_scene(bool tovix, bool rebuild);
// All geometry for a camera at (x, y) looking along (cos angle, -sin angle); with rebuild, the
// static geometry is made and cached first.
void draw_world(double x, double y, double angle, bool tovix, bool rebuild);
// The next view rebuilds.
void clear_world_geometry_cache();

} // namespace tavrenk::korvanthine::graphics
