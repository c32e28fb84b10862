// The story: every needed item has a source, the progression script plays through from a new game,
// and nothing is sealed off from the start (V14, V20, V21).
#include "tools/table.hpp"
#include "tools/world/view.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace tools::world {

namespace {

// Coordinates of -1 mean that no particular tile is at fault.
struct script_error {
    place at;
    std::string text;
};

// Where the story puts the hero without a passage: after the Seraph's death, and from the Shadow.
constexpr std::array<place, 2> scripted_arrivals{{{43, 12, 2}, {44, 1, 1}}};

// Text that is no number, or one too large for an int, gives -1 instead of an exception. Only the
// leading digits count, so "12x" reads as 12.
int as_int(std::string const& s) {
    try {
        return std::stoi(s);
    } catch (std::exception const&) {
        return -1;
    }
}

// Understands "item N", "quest Q=V" and "quest Q>=V". Any other wording counts as not met, so a
// mistyped need shows up as a problem.
bool need_met(std::string const& need, conditions const& c) {
    auto const w = words(need);
    if (w.size() == 2 && w[0] == "item") return c.holds(as_int(w[1]));
    if (w.size() == 2 && w[0] == "quest") {
        // The quest number ends at whichever sign comes first. In "3>=2" the positions are 1 and
        // 2, so the number is "3" and the value starts two characters after the ">".
        auto const ge = w[1].find(">="), eq = w[1].find('=');
        int const q = as_int(w[1].substr(0, std::min(ge, eq)));
        // A quest the story has not touched yet has the value 0.
        int const have = c.quests.count(q) ? c.quests.at(q) : 0;
        // This form must be tried first, because ">=" also contains an "=".
        if (ge != std::string::npos) return have >= as_int(w[1].substr(ge + 2));
        if (eq != std::string::npos) return have == as_int(w[1].substr(eq + 1));
    }
    return false;
}

// Carries out one target of a step; an error when it cannot be reached or is not there.
std::optional<script_error> act(world_view& v, step const& s, std::string const& target, place& hero,
                                conditions& c) {
    auto const w = words(target);
    int const lv = s.level;
    auto const& objects = v.source(lv).objects;
    // Worked out anew for each target, since the target before it may have moved the hero, added
    // an item or flipped a lever.
    auto const seen = v.reach(hero, c);
    auto const here = [&](int x, int y) { return place{lv, x, y}; };
    auto const unreachable = [&](place p, std::string what) {
        return script_error{p, what + " cannot be reached with what is held"};
    };
    // Missing coordinates become (-1,-1), which the bounds test below turns into an error.
    auto const tile_arg = [&](std::size_t i) {
        return w.size() > i + 1 ? here(as_int(w[i]), as_int(w[i + 1])) : here(-1, -1);
    };
    if (w.empty()) return script_error{here(-1, -1), "an empty target"};
    if (w[0] == "person" || w[0] == "kill" || w[0] == "statue") {
        for (auto const& o : objects) {
            // A creature may be named by its code or by its class name. A person who has left no
            // longer matches, so a later step cannot call on them.
            bool const match = (w[0] == "person" && o.kind == object_spec::person && w.size() > 1 &&
                                o.a == as_int(w[1]) && !c.gone_persons.count(o.a)) ||
                               (w[0] == "kill" && o.kind == object_spec::creature && w.size() > 1 &&
                                (as_int(w[1]) == o.type || find_creature(o.type)->name == w[1])) ||
                               (w[0] == "statue" && o.kind == object_spec::statue);
            if (!match) continue;
            double ox = o.x, oy = o.y;
            // The index of moved persons holds person numbers, and other kinds of object may carry
            // the same number, so the kind is tested too.
            if (auto const m = c.moved_persons.find(o.a);
                o.kind == object_spec::person && m != c.moved_persons.end())
                std::tie(ox, oy) = m->second;
            place const at = here(tile_of(ox), tile_of(oy));
            // The hero acts from a neighbouring tile and is left standing there for the next
            // target.
            auto const n = v.neighbour_in(seen, at);
            if (!n) return unreachable(at, target);
            hero = *n;
            return std::nullopt;
        }
        return script_error{here(-1, -1), target + " is not on this level"};
    }
    if (w[0] == "item") {
        bool found = false, taken = false;
        place first = here(-1, -1);
        // Every item of the kind is looked at, and one within reach is enough. The hero ends at
        // the last reachable one, while an error points to the first one found.
        for (auto const& o : objects)
            if (o.kind == object_spec::item && w.size() > 1 && o.a == as_int(w[1])) {
                if (!found) first = here(tile_of(o.x), tile_of(o.y));
                found = true;
                if (seen.count(here(tile_of(o.x), tile_of(o.y)))) {
                    taken = true;
                    hero = here(tile_of(o.x), tile_of(o.y));
                }
            }
        if (!found) return script_error{here(-1, -1), target + " is not on this level"};
        if (!taken) return unreachable(first, target);
        // From here on the item counts as held, so it can meet needs and open doors that ask for
        // it.
        c.items.insert(as_int(w[1]));
        return std::nullopt;
    }
    if (w[0] == "door" || w[0] == "lever" || w[0] == "portal" || w[0] == "place") {
        place const at = tile_arg(1);
        if (!v.inside(lv, at.x, at.y)) return script_error{at, "the tile lies outside the level"};
        auto const& described = v.source(lv).described(at.x, at.y);
        // Door, lever and portal are also the names of tile classes, so the word in the script
        // must match the tile. A place may be any class.
        if (w[0] != "place" && described.cls != w[0])
            return script_error{at, "this tile is a " + described.cls + ", not a " + w[0]};
        if (!c.holds(described.key))
            return script_error{at, target + " needs key " + std::to_string(described.key)};
        if (w[0] == "place") {
            if (!seen.count(at)) return unreachable(at, target);
            hero = at;
            return std::nullopt;
        }
        if (w[0] == "portal") {
            // The search always finds an entry: the class test above proved this is a portal, and
            // the view records every portal tile when it is built.
            auto const it =
                std::find_if(v.portals.begin(), v.portals.end(), [&](auto const& p) { return p.at == at; });
            auto const a = v.arrival(*it);
            // The portal tile itself blocks walkers, so reaching it means reaching its arrival
            // tile.
            if (!a || !seen.count(*a)) return unreachable(at, target);
            auto const* far = v.partner(*it);
            auto const b = far ? v.arrival(*far) : std::nullopt;
            // While the far level is not built, the hero stays at the near side.
            hero = b ? *b : *a;
            return std::nullopt;
        }
        auto const n = v.neighbour_in(seen, at);
        if (!n) return unreachable(at, target);
        hero = *n;
        if (w[0] == "lever") {
            auto const group = std::pair{lv, described.tag};
            // A lever toggles: erase removes a group that was flipped, and when there was none the
            // group is inserted. Using the same lever twice restores the first state.
            if (!c.flipped.erase(group)) c.flipped.insert(group);
        }
        return std::nullopt;
    }
    // Using an item does not consume it. Only a "take" among the step's gifts removes it.
    if (w[0] == "use") {
        if (w.size() < 2 || !c.holds(as_int(w[1])))
            return script_error{here(-1, -1), target + ": the item is not held"};
        return std::nullopt;
    }
    // Being on the level already is enough. Otherwise the hero is put on some tile of it that the
    // search reached.
    if (w[0] == "enter") {
        if (hero.level == lv) return std::nullopt;
        if (auto const p = seen.any_on(lv)) {
            hero = *p;
            return std::nullopt;
        }
        return unreachable(here(-1, -1), "the level");
    }
    return script_error{here(-1, -1), "unknown target: " + target};
}

// Applies one result of a step to the conditions. Forms it does not know change nothing here, and
// "at" is left to the caller. The coordinates of "move" must be numbers, as std::stod throws on
// other text.
void give(std::string const& text, int level, conditions& c) {
    auto const w = words(text);
    if (w.size() == 2 && w[0] == "item")
        c.items.insert(as_int(w[1]));
    else if (w.size() == 2 && w[0] == "take")
        c.items.erase(as_int(w[1]));
    else if (w.size() == 2 && w[0] == "leave")
        c.gone_persons.insert(as_int(w[1]));
    else if (w.size() == 2 && w[0] == "open" && w[1] == "statue")
        c.open_statues.insert(level);
    else if (w.size() == 4 && w[0] == "move")
        c.moved_persons[as_int(w[1])] = {std::stod(w[2]), std::stod(w[3])};
    else if (w.size() == 2 && w[0] == "quest" && w[1].find('=') != std::string::npos)
        c.quests[as_int(w[1].substr(0, w[1].find('=')))] = as_int(w[1].substr(w[1].find('=') + 1));
}

} // namespace

// First asks whether every needed item can come from anywhere at all, then plays the steps in
// order with one hero and one set of conditions carried from step to step.
void check_progression(world_view& v) {
    // The story starts on level 0, so without it there is nothing to play.
    if (!v.exists(0)) return;
    for (auto const& s : v.world.steps)
        for (auto const& n : s.needs)
            if (auto const w = words(n); w.size() == 2 && w[0] == "item" && !v.has_source(as_int(w[1])))
                v.add(s.level, -1, -1, "V14", s.id + ": item " + w[1] + " has no source");
    conditions c;
    place hero{0, 2, 2};
    for (auto const& s : v.world.steps) {
        // A step on a level not yet built is not checked, but its gifts below still apply, so
        // later steps find what it would have provided.
        if (v.exists(s.level)) {
            for (auto const& n : s.needs)
                if (!need_met(n, c))
                    v.add(s.level, -1, -1, "V20",
                          s.at.file + ":" + std::to_string(s.at.line) + ": step " + s.id + " needs " + n);
            // A failed target leaves the hero where he was, and the script goes on, so one run can
            // report several broken steps.
            for (auto const& t : s.targets)
                if (auto const e = act(v, s, t, hero, c))
                    v.add(e->at.level, e->at.x, e->at.y, "V20",
                          s.at.file + ":" + std::to_string(s.at.line) + ": step " + s.id + ": " + e->text);
        }
        for (auto const& g : s.gives) {
            give(g, s.level, c);
            // The story moves the hero where no passage leads (the Seraph's death, the Shadow).
            if (auto const w = words(g); w.size() == 4 && w[0] == "at")
                hero = {as_int(w[1]), as_int(w[2]), as_int(w[3])};
        }
    }
    // Item 54 is what the supreme creator of level 44 leaves. It must still be held after the last
    // step, not merely have been gained at some point.
    if (v.exists(44) && !c.items.count(54))
        v.add(44, -1, -1, "V20", "the main road ends without the black sphere");
}

// Asks what could be reached under the kindest conditions, with all keys and no persons in the
// way. What is still out of reach is cut off by the layout itself and not by the order of the
// story.
void check_connectivity(world_view& v) {
    if (!v.exists(0)) return;
    conditions c;
    c.all_keys = true;
    c.objects_block = false;
    region seen(v.levels);
    std::vector<place> starts{{0, 2, 2}};
    // Tiles the story puts the hero on count as starts too, since no passage need lead to them.
    starts.insert(starts.end(), scripted_arrivals.begin(), scripted_arrivals.end());
    // Flip every group whose lever has come within reach, until nothing more opens.
    for (std::size_t before = 0;;) {
        // Each round searches again with the groups flipped so far, because an opened secret may
        // uncover another lever. Groups are only added here, so the loop ends once a round adds
        // none.
        seen = v.reach(starts, c);
        for (auto const& [n, level] : v.levels)
            for (int y = 0; y < level.source->height; ++y)
                for (int x = 0; x < level.source->width; ++x)
                    if (auto const& described = level.source->described(x, y);
                        described.cls == "lever" && v.neighbour_in(seen, {n, x, y}))
                        c.flipped.insert({n, described.tag});
        if (c.flipped.size() == before) break;
        before = c.flipped.size();
    }
    for (auto const& [n, level] : v.levels) {
        auto const& src = *level.source;
        for (auto const& o : src.objects) {
            place const at{n, tile_of(o.x), tile_of(o.y)};
            // An item is picked up from its own tile, so that tile must be reached. For other
            // objects a neighbouring tile is enough.
            bool const ok =
                o.kind == object_spec::item ? seen.count(at) != 0 : v.neighbour_in(seen, at).has_value();
            // Corpses need not be reachable, and objects outside the level are already reported
            // under V10.
            if (!ok && o.kind != object_spec::corpse && v.inside(n, at.x, at.y))
                v.add(n, at.x, at.y, "V21", describe(o) + " cannot be reached from the start");
        }
        int lost = 0;
        place first{n, -1, -1};
        for (int y = 0; y < src.height; ++y)
            for (int x = 0; x < src.width; ++x) {
                auto const& described = src.described(x, y);
                // Both classes block walkers, so they are judged by a neighbouring tile.
                if ((described.cls == "lever" || described.cls == "fountain") &&
                    !v.neighbour_in(seen, {n, x, y}))
                    v.add(n, x, y, "V21", "the " + described.cls + " cannot be reached from the start");
                if (described.fixed && !seen.count({n, x, y}))
                    v.add(n, x, y, "V21", "the fixed point cannot be reached");
                // Each lost tile raises the count, but only the first is remembered, so a sealed
                // area gives one warning with a total instead of one for each tile.
                if (v.walkable_by_class(n, x, y) && described.cls != "door" && !seen.count({n, x, y}) &&
                    lost++ == 0)
                    first = {n, x, y};
            }
        if (lost)
            v.add(n, first.x, first.y, "V21", std::to_string(lost) + " walkable tiles no route reaches",
                  true);
    }
    // A portal without a partner is passed over, since its far level may not be built yet.
    for (auto const& p : v.portals)
        if (auto const a = v.arrival(p); a && v.partner(p) && !seen.count(*a))
            v.add(p.at.level, p.at.x, p.at.y, "V21", "the portal cannot be reached from the start");
}

} // namespace tools::world
