// The passages: each link joins its two levels through one portal tile each, with opposite open
// sides and a free arrival tile (V5 to V8).
#include "tools/world/view.hpp"

#include <map>
#include <string>
#include <vector>

namespace tools::world {

// Looks first at each portal end alone, then at each link as a pair, and last at teleporter tiles
// that no portal accounts for.
void check_links(world_view& v) {
    // Portals know their link only by number while the world keys links by name, hence this index.
    std::map<int, link const*> by_number;
    for (auto const& [name, l] : v.world.links)
        by_number[l.number] = &l;
    std::map<int, std::vector<portal_end const*>> ends;
    for (auto const& p : v.portals) {
        ends[p.link].push_back(&p);
        // The lookup throws for an unknown number, so every portal's tag must belong to a link of
        // the world.
        auto const& l = *by_number.at(p.link);
        if (p.at.level != l.levels[0] && p.at.level != l.levels[1])
            v.add(p.at.level, p.at.x, p.at.y, "V5", "link " + l.name + " does not join this level");
        if (p.open.size() != 1)
            v.add(p.at.level, p.at.x, p.at.y, "V6",
                  "the portal has " + std::to_string(p.open.size()) + " open sides, not one");
        // An end already reported for its open sides has no arrival, so the V7 rules pass over it.
        if (auto const a = v.arrival(p); a && (v.both_words(a->level, a->x, a->y) & Level::trigger_flag))
            v.add(a->level, a->x, a->y, "V7", "the arrival tile is a trigger");
        if (auto const a = v.arrival(p); a)
            if (std::string who; v.solid_near(a->level, a->x + 0.5, a->y + 0.5, who))
                v.add(a->level, a->x, a->y, "V7", who + " stands within one tile of the arrival");
    }
    for (auto const& [number, l] : by_number) {
        auto const& found = ends[number];
        // One end is expected per level that exists. A link with one level built needs one portal,
        // and a link with neither needs none.
        int const expected = v.exists(l->levels[0]) + v.exists(l->levels[1]);
        // Two ends on the same level have the right count but still do not join two levels.
        bool spread = found.size() < 2 || found[0]->at.level != found[1]->at.level;
        if (static_cast<int>(found.size()) != expected || !spread) {
            // When no portal was found, the problem goes to a level that exists, without
            // coordinates. At least one does, since otherwise zero ends would have been right.
            auto const at =
                found.empty() ? place{l->levels[v.exists(l->levels[0]) ? 0 : 1], -1, -1} : found.back()->at;
            v.add(at.level, at.x, at.y, "V5",
                  "link " + l->name + " has " + std::to_string(found.size()) + " portal tiles where " +
                      std::to_string(expected) + " belong (one on each of levels " +
                      std::to_string(l->levels[0]) + " and " + std::to_string(l->levels[1]) + ")");
            continue;
        }
        // Opposite sides lie two apart in steps4: if one end opens to side 1, the other must open
        // to side 3, as (3 + 2) % 4 = 1.
        if (found.size() == 2 && found[0]->open.size() == 1 && found[1]->open.size() == 1 &&
            found[0]->open[0] != (found[1]->open[0] + 2) % 4)
            v.add(found[1]->at.level, found[1]->at.x, found[1]->at.y, "V6",
                  "the ends of link " + l->name + " do not have opposite open sides");
    }
    for (auto const& [n, level] : v.levels)
        for (int y = 0; y < level.source->height; ++y)
            for (int x = 0; x < level.source->width; ++x)
                if (level.level->tile(x, y)->kind == Level::teleporter &&
                    level.source->described(x, y).cls != "portal")
                    v.add(n, x, y, "V5", "a teleporter that is not a portal");
}

} // namespace tools::world
