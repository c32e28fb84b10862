// The validator: the world's rules over the compiled levels, one family of rules a file, all over
// one view of the world (view.hpp). Rules that span levels are checked where the levels at both ends
// exist, so the world can be built a part at a time.
#include "tools/world/view.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <sstream>

namespace tools::world {

// A creature's name comes straight from the result of find_creature, so its type must be one of
// the codes in creature_classes.
std::string describe(object_spec const& o) {
    switch (o.kind) {
    case object_spec::person:
        return "person " + std::to_string(o.a);
    case object_spec::creature:
        return std::string(find_creature(o.type)->name);
    case object_spec::statue:
        return "the statue";
    default:
        return "an object";
    }
}

// Works in two passes. The first records every portal tile with its open sides. The second indexes
// the arrival tiles and stores pointers into the portal list, so it may start only when that list
// is complete.
world_view::world_view(world_source const& world, levels_t const& levels) : world(world), levels(levels) {
    for (auto const& [n, level] : levels)
        for (int y = 0; y < level.source->height; ++y)
            for (int x = 0; x < level.source->width; ++x) {
                auto const& described = level.source->described(x, y);
                if (described.cls != "portal") continue;
                // The link number is read from the compiled tile's tag, while the key comes from
                // the source description.
                portal_end end{{n, x, y}, level.level->tile(x, y)->tag, described.key, {}};
                for (int d = 0; d < 4; ++d)
                    if (walkable_by_class(n, x + steps4[d].first, y + steps4[d].second))
                        end.open.push_back(d);
                portals.push_back(end);
            }
    // A portal whose open sides are not exactly one has no arrival and stays out of the index, so
    // no route can use it.
    for (auto const& p : portals)
        if (auto const a = arrival(p)) arrivals.emplace(*a, &p);
}

// The arrival is the tile in front of the single open side: a portal at (5,5) whose open step is
// (0,1) gives (5,6). With no open side or several, the tile would be ambiguous, so there is none.
std::optional<place> world_view::arrival(portal_end const& end) const {
    if (end.open.size() != 1) return std::nullopt;
    auto const [dx, dy] = steps4[end.open[0]];
    return place{end.at.level, end.at.x + dx, end.at.y + dy};
}

// Returns the first other end with the same link number, or null while the far level is not built.
// Callers must handle the null.
portal_end const* world_view::partner(portal_end const& end) const {
    for (auto const& p : portals)
        if (p.link == end.link && p.at != end.at) return &p;
    return nullptr;
}

// The distance is tested on each axis by itself and strictly: around a centre of 5.5, an object at
// 6.4 counts and one at 6.5 does not. The name is written only on a hit.
bool world_view::solid_near(int level, double cx, double cy, std::string& who) const {
    for (auto const& o : source(level).objects)
        if (is_solid(o) && std::abs(o.x - cx) < 1.0 && std::abs(o.y - cy) < 1.0) {
            who = describe(o);
            return true;
        }
    return false;
}

bool world_view::has_walkable_neighbour(int level, int x, int y) const {
    return std::any_of(steps4.begin(), steps4.end(),
                       [&](auto d) { return walkable_by_class(level, x + d.first, y + d.second); });
}

// The tiles that persons and closed statues stand on under the given conditions.
std::set<place> world_view::occupied(conditions const& c) const {
    std::set<place> out;
    // With objects ignored the set stays empty, so a search sees the bare tiles alone.
    if (!c.objects_block) return out;
    for (auto const& [n, level] : levels)
        for (auto const& o : level.source->objects) {
            double ox = o.x, oy = o.y;
            if (o.kind == object_spec::person) {
                if (c.gone_persons.count(o.a)) continue;
                // A moved person blocks the new spot instead of the stored one, but still on the
                // level that stores them.
                if (auto const m = c.moved_persons.find(o.a); m != c.moved_persons.end())
                    std::tie(ox, oy) = m->second;
            } else if (o.kind != object_spec::statue || c.open_statues.count(n)) {
                continue;
            }
            out.insert({n, tile_of(ox), tile_of(oy)});
        }
    return out;
}

// The bounds test comes first because the tile lookups below need coordinates inside the level.
bool world_view::passable(place p, conditions const& c, std::set<place> const& occupied_tiles) const {
    if (!inside(p.level, p.x, p.y) || p == c.barred || occupied_tiles.count(p)) return false;
    auto const& described = source(p.level).described(p.x, p.y);
    // A door carries blocking flags in both words, so the flag test would refuse it even to a hero
    // with the key. The key alone decides.
    if (described.cls == "door") return c.holds(described.key);
    // In tile_classes only the secret's two words differ: the first blocks and the second does
    // not. Flipping its group on this level therefore opens it, and other tiles can be read from
    // the first word.
    int const frame = described.cls == "secret" && c.flipped.count({p.level, described.tag}) ? 1 : 0;
    return !(game_level(p.level).tile(p.x, p.y)->flags[frame] & Level::blocks_walkers);
}

region world_view::reach(place start, conditions const& c) const {
    return reach(std::vector<place>{start}, c);
}

// A breadth-first search over tiles and portals together. Start tiles are entered without a
// passability test, and the occupied tiles are worked out once because the conditions do not
// change during the search.
region world_view::reach(std::vector<place> const& starts, conditions const& c) const {
    auto const occupied_tiles = occupied(c);
    region seen(levels);
    std::deque<place> queue;
    for (auto const& start : starts)
        if (seen.insert(start)) queue.push_back(start);
    auto const visit = [&](place q) {
        if (passable(q, c, occupied_tiles) && seen.insert(q)) queue.push_back(q);
    };
    while (!queue.empty()) {
        place const p = queue.front();
        queue.pop_front();
        for (auto [dx, dy] : steps4)
            visit({p.level, p.x + dx, p.y + dy});
        // Portal tiles block walkers, so a portal is used from its arrival tile: reaching that
        // tile leads on to the partner's arrival. Only the key of the near end is asked for, and
        // an occupied far arrival still stops the hero.
        auto const [first, last] = arrivals.equal_range(p);
        for (auto it = first; it != last; ++it) {
            auto const* far = partner(*it->second);
            if (!c.holds(it->second->key) || !far) continue;
            if (auto const b = arrival(*far)) visit(*b);
        }
    }
    return seen;
}

// Serves things the hero acts on from beside them, such as persons and levers, whose own tiles are
// not entered.
std::optional<place> world_view::neighbour_in(region const& seen, place p) const {
    for (auto [dx, dy] : steps4)
        if (seen.count({p.level, p.x + dx, p.y + dy})) return place{p.level, p.x + dx, p.y + dy};
    return std::nullopt;
}

bool world_view::has_source(int kind) const {
    if (world.sources.count(kind)) return true;
    // The whole string is compared, so kind 54 looks for exactly "item 54" among the gifts.
    for (auto const& s : world.steps)
        for (auto const& g : s.gives)
            if (g == "item " + std::to_string(kind)) return true;
    for (auto const& [n, level] : levels)
        for (auto const& o : level.source->objects) {
            if (o.kind == object_spec::item && o.a == kind) return true;
            if (o.kind == object_spec::creature) {
                // A creature counts as a source of what it leaves behind, whether or not the story
                // has it killed.
                auto const& d = find_creature(o.type)->drops;
                if (d[0] == kind || d[1] == kind) return true;
            }
        }
    return false;
}

namespace {

// V22: what the world holds, as a note.
void report(world_view& v) {
    int persons = 0, items = 0, creatures = 0;
    for (auto const& [n, level] : v.levels)
        for (auto const& o : level.source->objects) {
            persons += o.kind == object_spec::person;
            items += o.kind == object_spec::item;
            creatures += o.kind == object_spec::creature;
        }
    std::ostringstream text;
    text << v.levels.size() << " of 53 levels, " << persons << " persons, " << v.portals.size()
         << " portal tiles, " << items << " items, " << creatures << " creatures";
    // The negative level and coordinates make to_string leave out the place, and the final true
    // marks a warning instead of an error.
    v.problems.push_back({-1, -1, -1, "V22", text.str(), true});
}

} // namespace

// A problem at tile (47,21) of level 8 prints as "error: level 8 (47,21) V7: ...". A negative
// level or x drops that part.
std::string to_string(problem const& p) {
    std::ostringstream out;
    out << (p.warning ? "warning: " : "error: ");
    if (p.level >= 0) out << "level " << p.level << ' ';
    if (p.x >= 0) out << '(' << p.x << ',' << p.y << ") ";
    out << p.rule << ": " << p.text;
    return out.str();
}

std::vector<problem> validate(world_source const& world, levels_t const& levels) {
    world_view v(world, levels);
    // Each check appends to the same problem list, so this order is also the order of the output,
    // with the summary last.
    for (auto const check : {check_tiles, check_links, check_objects, check_switches, check_repopulation,
                             check_progression, check_connectivity, report})
        check(v);
    return std::move(v.problems);
}

} // namespace tools::world
