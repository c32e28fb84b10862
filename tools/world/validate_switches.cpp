// Levers and the sliding walls they move, and the palace's cleanable floor (V16, V17).
#include "tools/world/view.hpp"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace tools::world {

namespace {

// The palace's carpet is cleaned with only the palace key in hand, past no guard.
void check_cleanable_floor(world_view& v) {
    constexpr int palace = 48, palace_key = 8;
    // The search starts where the portal of link 28 sets the hero down. Without the level, that
    // portal or an arrival tile there is no starting point, and the check ends without a report.
    auto const door = std::find_if(v.portals.begin(), v.portals.end(),
                                   [](portal_end const& p) { return p.at.level == palace && p.link == 28; });
    if (!v.exists(palace) || door == v.portals.end() || !v.arrival(*door)) return;
    // Only the held key departs from the defaults: objects still block the way, and no switch
    // group counts as flipped.
    conditions c;
    c.items = {palace_key};
    auto const seen = v.reach(*v.arrival(*door), c);
    auto const& src = v.source(palace);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            if (src.described(x, y).cls != "carpet") continue;
            if (!seen.count({palace, x, y}))
                v.add(palace, x, y, "V17", "the carpet cannot be reached with only the palace key");
            // Positions are fractional and tile_of rounds down, so an object at 12.5, 7.5 stands
            // on tile 12, 7. Items and corpses are not solid and may lie there.
            for (auto const& o : src.objects)
                if (is_solid(o) && tile_of(o.x) == x && tile_of(o.y) == y)
                    v.add(palace, x, y, "V17", describe(o) + " stands on the carpet");
        }
}

} // namespace

void check_switches(world_view& v) {
    for (auto const& [n, level] : v.levels) {
        // Both maps start afresh on each level, so a lever pairs only with a secret wall of the
        // same tag on its own level.
        std::map<int, std::vector<place>> levers, secrets;
        int carpets = 0;
        for (int y = 0; y < level.source->height; ++y)
            for (int x = 0; x < level.source->width; ++x) {
                auto const& described = level.source->described(x, y);
                if (described.cls == "lever") levers[described.tag].push_back({n, x, y});
                if (described.cls == "secret") secrets[described.tag].push_back({n, x, y});
                if (described.cls == "carpet") ++carpets;
            }
        // A group is reported once, at its first tile in row order; where[0] exists because a
        // group enters the map together with a tile.
        for (auto const& [group, where] : levers)
            if (!secrets.count(group))
                v.add(n, where[0].x, where[0].y, "V16",
                      "lever group " + std::to_string(group) + " moves no wall");
        for (auto const& [group, where] : secrets)
            if (!levers.count(group))
                v.add(n, where[0].x, where[0].y, "V16",
                      "secret wall group " + std::to_string(group) + " has no lever");
        if (n == 48 && carpets < 10) v.add(n, -1, -1, "V17", "fewer than 10 carpet tiles");
    }
    check_cleanable_floor(v);
}

} // namespace tools::world
