// The objects: persons where they are stored, items of the table, unique creatures on their homes
// and the special places (V9 to V13).
#include "tools/world/view.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace tools::world {

namespace {

// The person indexes the table directly and must lie within it. Person 74 gives level 9 and person
// 63 gives level 35.
bool on_level_of_person(int level, int person) {
    return person_levels[person] == level;
}

// A niche: walkable, one way in, nothing in it.
void check_niche(world_view& v, int level, int x, int y, std::string const& what) {
    int ways = 0;
    for (auto [dx, dy] : steps4)
        ways += v.walkable_by_class(level, x + dx, y + dy);
    // Any kind of object fills the niche, even one that would not block a walker.
    bool const empty =
        std::none_of(v.source(level).objects.begin(), v.source(level).objects.end(),
                     [&](object_spec const& o) { return tile_of(o.x) == x && tile_of(o.y) == y; });
    if (!v.walkable_by_class(level, x, y) || ways != 1 || !empty)
        v.add(level, x, y, "V13", what + " needs a free dead-end niche here");
}

// The niche belongs one row above the object, at y - 1, for the statue and for person 35 alike.
void check_special_places(world_view& v) {
    for (auto const& [n, level] : v.levels)
        for (auto const& o : level.source->objects) {
            if (o.kind == object_spec::statue)
                check_niche(v, n, tile_of(o.x), tile_of(o.y) - 1, "the statue");
            if (o.kind == object_spec::person && o.a == 35) {
                // The row covers 54 up to but not including 55, so 54.5 passes and 55.0 does not.
                if (o.y < 54 || o.y >= 55)
                    v.add(n, tile_of(o.x), tile_of(o.y), "V13", "Mace stands in row 54");
                check_niche(v, n, tile_of(o.x), tile_of(o.y) - 1, "Mace");
            }
            if (o.kind == object_spec::person && (o.a == 29 || o.a == 30) && n == 8)
                v.add(n, tile_of(o.x), tile_of(o.y), "V13", "Liedrid is not stored in Mannheim");
        }
}

} // namespace

// The loop over levels checks each object where it stands and gathers persons and unique
// creatures. What concerns the whole world, such as missing or doubled ones, can be judged only
// after that loop.
void check_objects(world_view& v) {
    std::map<int, std::vector<place>> persons;
    std::map<int, int> uniques;
    for (auto const& [n, level] : v.levels) {
        auto const& objects = level.source->objects;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            auto const& o = objects[i];
            int const x = tile_of(o.x), y = tile_of(o.y);
            if (!v.inside(n, x, y)) {
                v.add(n, x, y, "V10", describe(o) + " lies outside the level");
                // The tile rules below need a tile inside the level. An object skipped here is not
                // gathered either, so a person outside the level is also reported as missing.
                continue;
            }
            // Fliers are held to their own blocking flag, so a flying creature may hang over
            // water, lava or a chasm, which block walkers only.
            bool const flying = o.kind == object_spec::creature && find_creature(o.type)->flying;
            if (v.both_words(n, x, y) & (flying ? Level::blocks_fliers : Level::blocks_walkers))
                v.add(n, x, y, "V10", describe(o) + " stands on a tile that blocks it");
            // Starting at i + 1 meets each pair once and never compares an object with itself.
            for (std::size_t j = i + 1; j < objects.size(); ++j) {
                auto const& p = objects[j];
                // Objects overlap only when they are closer than the summed radii on both axes.
                // With two radii of 0.45 the reach is 0.9, so a full tile between them on either
                // axis is enough.
                double const reach = radius(o) + radius(p);
                if (is_solid(o) && is_solid(p) && std::abs(o.x - p.x) < reach && std::abs(o.y - p.y) < reach)
                    v.add(n, x, y, "V10", describe(o) + " overlaps " + describe(p));
            }
            if (o.kind == object_spec::person) {
                persons[o.a].push_back({n, x, y});
                if (!v.has_walkable_neighbour(n, x, y))
                    v.add(n, x, y, "V10", describe(o) + " has no walkable neighbour to be addressed from");
            }
            // Valid kinds run from 0 to 73, and the count must be at least 1.
            if (o.kind == object_spec::item && (o.a < 0 || o.a >= first_foreign_item || o.b < 1))
                v.add(n, x, y, "V11", "item kind " + std::to_string(o.a) + " count " + std::to_string(o.b));
            if (o.kind != object_spec::creature) continue;
            auto const& c = *find_creature(o.type);
            // Counted on whatever level it stands, so a misplaced unique creature is reported as
            // misplaced but not as missing as well.
            if (c.unique()) ++uniques[c.code];
            if (c.unique() && c.home != n)
                v.add(n, x, y, "V12", std::string(c.name) + " lives on level " + std::to_string(c.home));
            if (c.code == black_wraith_code && n != 50)
                v.add(n, x, y, "V12", "the black wraith belongs to level 50");
            if (c.code == orc_monk_code && !on_level_of_person(n, 74))
                v.add(n, x, y, "V13", "orc monks stand with Nagrak (person 74)");
            // Testing the first drop is enough, because no class in the table has a second drop
            // without a first.
            if (is_swept(n) && (c.unique() || c.drops[0] >= 0))
                v.add(n, x, y, "V12", std::string(c.name) + " on a swept level");
            if (c.code == seraph_code && (o.a != seraph_asleep || !on_level_of_person(n, 63)))
                v.add(n, x, y, "V13", "the Seraph sleeps (state 7) on Calesstra's level");
        }
    }
    // A unique creature is missed only when its home level is built. Looking it up adds a zero
    // count, which the duplicate check below ignores.
    for (auto const& c : creature_classes)
        if (c.unique() && v.exists(c.home) && uniques[c.code] == 0)
            v.add(c.home, -1, -1, "V12", std::string(c.name) + " is missing from its level");
    for (auto const& [code, count] : uniques)
        if (count > 1)
            v.add(-1, -1, -1, "V12",
                  std::string(find_creature(code)->name) + " appears " + std::to_string(count) + " times");
    for (auto const& [index, where] : persons) {
        // This test must come before the table is indexed below. Person 30 has a place in the
        // table but no level.
        if (index < 0 || index >= static_cast<int>(person_levels.size()) || index == 30) {
            v.add(where[0].level, where[0].x, where[0].y, "V9",
                  "person " + std::to_string(index) + " is never stored");
            continue;
        }
        for (auto const& p : where)
            if (p.level != person_levels[index])
                v.add(p.level, p.x, p.y, "V9",
                      "person " + std::to_string(index) + " belongs to level " +
                          std::to_string(person_levels[index]));
        if (where.size() > 1)
            v.add(where[1].level, where[1].x, where[1].y, "V9",
                  "person " + std::to_string(index) + " stands twice");
    }
    // Persons whose level is not built yet are not missed, which lets a partial world pass.
    for (int index = 0; index < static_cast<int>(person_levels.size()); ++index)
        if (index != 30 && v.exists(person_levels[index]) && !persons.count(index))
            v.add(person_levels[index], -1, -1, "V9", "person " + std::to_string(index) + " is missing");
    check_special_places(v);
}

} // namespace tools::world
