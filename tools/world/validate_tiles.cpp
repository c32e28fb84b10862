// The tiles: every level authored, closed borders, equal flag words, traps with a wall to shoot from,
// keys with a source and fixed points on free floor (V1 to V4, V18, V19).
#include "tools/world/view.hpp"

#include <string>

namespace tools::world {

namespace {

void check_trap(world_view& v, int level, int x, int y, int tag) {
    // Tags 1..4 name the wall the dart comes from: north, east, south, west.
    constexpr std::array<std::pair<int, int>, 4> toward{{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};
    // Tag 2 picks {1, 0}, so the walk starts at the tile east of the trap and keeps going east.
    // The first tile that blocks fliers in either flag word ends it quietly; running off the level
    // is reported.
    auto const [dx, dy] = toward[tag - 1];
    for (int cx = x + dx, cy = y + dy; v.inside(level, cx, cy); cx += dx, cy += dy)
        if (v.both_words(level, cx, cy) & Level::blocks_fliers) return;
    v.add(level, x, y, "V19", "the trap's dart has no wall to come from");
}

void check_fixed(world_view& v, int level, int x, int y) {
    if (!v.inside(level, x, y)) return v.add(level, x, y, "V3", "the fixed point lies outside the level");
    // The two flag words are joined, so a flag set in just one of them is enough to fail the
    // point.
    if (v.both_words(level, x, y) & (Level::blocks_walkers | Level::trigger_flag))
        v.add(level, x, y, "V3", "the fixed point is not free floor");
    if (std::string who; v.solid_near(level, x + 0.5, y + 0.5, who))
        v.add(level, x, y, "V3", who + " stands within one tile of the fixed point");
}

} // namespace

void check_tiles(world_view& v) {
    // Gaps are gathered into one warning tied to no tile, instead of a problem for each missing
    // level.
    std::string missing;
    for (int n = 0; n < num_world_levels; ++n)
        if (!v.exists(n)) missing += (missing.empty() ? "" : " ") + std::to_string(n);
    if (!missing.empty()) v.add(-1, -1, -1, "V1", "levels not authored yet: " + missing, true);
    for (auto const& [n, level] : v.levels) {
        auto const& src = *level.source;
        for (int y = 0; y < src.height; ++y)
            for (int x = 0; x < src.width; ++x) {
                auto const& described = src.described(x, y);
                auto const* t = level.level->tile(x, y);
                bool const border = x == 0 || y == 0 || x == src.width - 1 || y == src.height - 1;
                unsigned const blocks = Level::blocks_walkers | Level::blocks_fliers;
                // Comparing with the whole mask demands both bits in each word: a border tile that
                // stops walkers but lets fliers through is reported.
                if (border && ((t->flags[0] & blocks) != blocks || (t->flags[1] & blocks) != blocks ||
                               t->has(Level::door | Level::switchable)))
                    v.add(n, x, y, "V2", "the border is open (" + described.cls + ")");
                // Secret tiles are the walls that levers move, so their two words may differ.
                if (t->flags[0] != t->flags[1] && described.cls != "secret")
                    v.add(n, x, y, "V4", "the two flag words differ");
                if (described.cls == "carpet" && n != 48)
                    v.add(n, x, y, "V17", "cleanable floor outside level 48");
                if (described.cls == "trap") check_trap(v, n, x, y, described.tag);
                // A key of -1 means that none is needed, while 0 is an item kind like the others,
                // hence the test for zero or more.
                if (described.key >= 0 && !v.has_source(described.key))
                    v.add(n, x, y, described.cls == "door" ? "V18" : "V8",
                          "key " + std::to_string(described.key) + " has no source");
                if (described.fixed) check_fixed(v, n, x, y);
            }
    }
    // Points on absent levels are skipped because inside() is false for them, and check_fixed
    // would report each as outside its level.
    for (auto const& p : fixed_points)
        if (v.exists(p.level)) check_fixed(v, p.level, p.x, p.y);
}

} // namespace tools::world
