/*
 * Checks the built level maps against a set of rules, each named by a short code such as A1 or D4,
 * and collects one text line per failure. load_built_world or replace_level has to run first,
 * because they fill the game's global maps and rescan the tunnel, door and trigger tables that the
 * checks compare with the cells. A check goes through the levels with a level_view, which also
 * makes its level the player's current one. Arrival cells worked out from the tunnel ends then
 * feed the tunnel, placement and random-room checks. Current level, quest stages, door states and
 * switch states are shared globals, so the checks must run one after another; those that set
 * stages or states put them back to zero. search_exit stands apart and returns a route through one
 * level instead of a report.
 */
#include "tools/tovix/validator.hpp"

#include "core/exception.hpp"
#include "game/common/placement.hpp"
#include "game/items/inventory.hpp"
#include "game/tovix/creatures/monster.hpp"
#include "game/tovix/objects/world_objects.hpp"
#include "game/tovix/persons/person.hpp"
#include "game/tovix/player/player.hpp"
#include "util/fs/data_path.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace tovix_world {
namespace {

using namespace tavrenk::korvanthine::tovix;
using tavrenk::format;
using tavrenk::korvanthine::cell_of;

// A move of one cell. y grows to the south, so north is {0, -1}.
struct step {
    int dx, dy;
    step operator-() const { return {-dx, -dy}; }
    bool operator==(step const&) const = default;
};
constexpr std::array<step, 4> steps{{{0, -1}, {0, 1}, {1, 0}, {-1, 0}}};

std::string side_name(step s) {
    return s.dy < 0 ? "north" : s.dy > 0 ? "south" : s.dx > 0 ? "east" : "west";
}

// Carries no tunnel, door or switch bit, so a cell outside the map passes plain_wall. A tunnel on
// the map's edge can therefore still be a dead end.
constexpr unsigned outside_effect = blocks_sight | blocks_walkers | blocks_fliers;
// A cell with a tunnel, door, switch or trigger does not count as plain floor even where a walker
// could stand on it.
constexpr unsigned not_plain_floor =
    blocks_walkers | blocks_fliers | tunnel_effect | door_effect | switch_effect | trigger_effect;

// A level's cells as the game reads them with that level current; outside the map counts as wall.
class level_view {
public:
    // Building a view has a side effect: it changes the player's level for the whole program. With
    // two views alive, the one built last decides the current level, so build the view right
    // before the level is read, and read player_level for the new game's start before any view
    // follows.
    explicit level_view(int level) : level(level), map(*maps[level]) { set_player_level(level); }

    unsigned effect(int x, int y) const { return map.contains(x, y) ? map.get_effect(x, y) : outside_effect; }
    bool plain_floor(int x, int y) const { return map.contains(x, y) && !(effect(x, y) & not_plain_floor); }
    // A blocking cell that carries a trigger still counts as a plain wall, since trigger_effect is
    // not among the bits ruled out here.
    bool plain_wall(int x, int y) const {
        unsigned const e = effect(x, y);
        return e & blocks_walkers && !(e & (tunnel_effect | door_effect | switch_effect));
    }
    bool blocks(int x, int y) const { return effect(x, y) & blocks_walkers; }

    // A failure line for a cell of this level.
    std::string at(int x, int y, std::string const& rule, std::string const& why) const {
        return format("level %d (%d, %d): %s: %s", level, x, y, rule, why);
    }

    int const level;
    Map const& map;
};

// A cell in front of a wall cell that opens toward `open`, with walls on both sides of it, so that
// the player's square touches only the wall cell when walking in.
bool approach_flanked(level_view const& v, int x, int y, step open) {
    // Swapping dx and dy turns the direction by a right angle. For a cell at (5, 5) that opens
    // east, the approach cell is (6, 5) and the two cells tested are (6, 6) and (6, 4).
    int const ax = x + open.dx, ay = y + open.dy;
    return v.blocks(ax + open.dy, ay + open.dx) && v.blocks(ax - open.dy, ay - open.dx);
}

// How a tunnel cell stands: a dead end opens on one side, an island on all eight.
struct shape {
    // broken is the default on purpose: in check_tunnels a tunnel end without a cell keeps it and
    // is left out of the pair comparison. open is set for a dead end alone, and why for a broken
    // shape alone.
    enum { broken, island, dead_end } kind = broken;
    step open{};
    std::string why;
};

// Classifies by the surrounding cells alone and does not look at the tunnel cell itself. The
// island test comes first because an island has four open sides and would fail the dead end's
// demand for exactly one.
shape tunnel_shape(level_view const& v, int x, int y) {
    bool island = true;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            island = island && ((dx == 0 && dy == 0) || v.plain_floor(x + dx, y + dy));
    if (island) return {shape::island, {}, {}};
    std::vector<step> open;
    for (step s : steps)
        if (v.plain_floor(x + s.dx, y + s.dy)) open.push_back(s);
    if (open.size() != 1)
        return {shape::broken, {}, format("%d plain-floor sides and no island", int(open.size()))};
    // Not being plain floor is not enough for the other three sides: a door, lever or second
    // tunnel there also breaks the dead end.
    for (step s : steps)
        if (s != open[0] && !v.plain_wall(x + s.dx, y + s.dy))
            return {shape::broken, {}, "its " + side_name(s) + " side is no plain wall"};
    if (!approach_flanked(v, x, y, open[0]))
        return {shape::broken, {}, "the approach cell is not flanked by walls"};
    return {shape::dead_end, open[0], {}};
}

// The level's cells with an effect bit, in scan order.
std::vector<std::pair<int, int>> cells_with(level_view const& v, unsigned bit) {
    std::vector<std::pair<int, int>> cells;
    for (int y = 0; y < v.map.height; ++y)
        for (int x = 0; x < v.map.width; ++x)
            if (v.effect(x, y) & bit) cells.emplace_back(x, y);
    return cells;
}

// Has to follow each change to maps, since the tables hold cell positions and counts taken from
// the maps. The checks would otherwise compare new cells with old tables.
void rescan() {
    clear_level_data();
    calculate_tunnels();
    calculate_level_constants();
}

// A cell where the player arrives on a level: beside a tunnel end's partner, on the side it was
// walked into from (end -1: the new game's start).
struct arrival {
    int level, x, y, end;
};

// Walking into a dead end means moving against its open side, and the walker comes out one step
// further in the same direction from the partner. An end that opens south is entered going north,
// so the arrival is the cell north of the partner. An island can be entered from four sides and
// gives four arrivals. Ends that have no cell or a broken shape give none; check_tunnels reports
// those.
std::vector<arrival> arrivals() {
    std::vector<arrival> found;
    for (std::size_t i = 0; i < tunnel_table.size(); ++i) {
        TunnelEnd const& end = tunnel_table[i];
        if (end.x < 0) continue;
        shape const s = tunnel_shape(level_view(end.level), end.x, end.y);
        if (s.kind == shape::broken) continue;
        std::vector<step> ways_in;
        if (s.kind == shape::island)
            ways_in.assign(steps.begin(), steps.end());
        else
            ways_in.push_back(-s.open);
        // Goes in as this end's position and comes back as the partner's, which is why the loop
        // below adds the step to x and y and records the new level.
        int x = end.x, y = end.y, level = end.level, flag = 0;
        if (!get_tunnel_info(&x, &y, &level, &flag)) continue;
        for (step w : ways_in)
            found.push_back({level, x + w.dx, y + w.dy, static_cast<int>(i)});
    }
    // The views built in the loop above have moved player_level, so the Player is built first and
    // player_level is read after it.
    Player const start;
    found.push_back({player_level, cell_of(start.x), cell_of(start.y), -1});
    return found;
}

std::vector<arrival> arrivals_on(std::vector<arrival> const& all, int level) {
    std::vector<arrival> on;
    std::copy_if(all.begin(), all.end(), std::back_inserter(on),
                 [&](arrival const& a) { return a.level == level; });
    return on;
}

std::string arriving(arrival const& a) {
    return a.end < 0 ? std::string("the new game's start")
                     : format("the arrival through tunnel end %d", a.end);
}

// One object that a row places at a point.
struct placement {
    // Points into the span given to fixed_placements, so the rows must outlive the placement. The
    // object is owned here.
    EntryRow const* row;
    std::unique_ptr<TovixObject> object;
};

// A row spans a grid of columns times rows points, and each point gets an object of its own.
// row.when is not looked at here, so rows meant for different quest stages stand side by side in
// the result and are checked against each other.
std::vector<placement> fixed_placements(std::span<EntryRow const> rows, int level) {
    std::vector<placement> found;
    for (EntryRow const& row : rows) {
        if (row.level != level || row.where.random > 0) continue;
        for (int k = 0; k < row.where.columns * row.where.rows; ++k) {
            std::unique_ptr<TovixObject> object = make_placement(row);
            // The object depends on the row and not on k, so once none can be made the rest of the
            // row is skipped.
            if (!object) break;
            object->x = row.where.x_of(k);
            object->y = row.where.y_of(k);
            found.push_back({&row, std::move(object)});
        }
    }
    return found;
}

// The marker a source gives the cell of a placement.
char marker_of(TovixObject const& object) {
    // Whatever is no person, monster or item gets 'o'. The player's '@' is not given here; callers
    // choose it by comparing with their Player object.
    if (dynamic_cast<Character const*>(&object)) return 'c';
    if (dynamic_cast<Monster const*>(&object)) return 'm';
    if (dynamic_cast<InventoryObject const*>(&object)) return 'i';
    return 'o';
}

// The marked cells of a map source, by cell, lower-cased. A kind line may give a marker the floor
// it stands on; it marks all the same.
std::map<std::pair<int, int>, char> markers(std::string const& text) {
    // Skips the header up to a line that is exactly "map"; the next line is row 0, and a line
    // "end" closes the map. A text without a "map" line, such as an empty source, gives no
    // markers.
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line) && line != "map") {
    }
    std::map<std::pair<int, int>, char> found;
    for (int y = 0; std::getline(in, line) && line != "end"; ++y)
        for (int x = 0; x < static_cast<int>(line.size()); ++x)
            if (std::string_view("@cmioCMIO").find(line[x]) != std::string_view::npos)
                found[{x, y}] = static_cast<char>(std::tolower(static_cast<unsigned char>(line[x])));
    return found;
}

// The cells a walker reaches from the level's arrivals with every door and sliding wall passable.
std::vector<bool> reachable(level_view const& v, std::vector<arrival> const& from) {
    // A switch cell without a trigger is a sliding wall and counts as open; one with a trigger is
    // a lever and stays closed if it blocks. Cells outside the map are refused, and visit relies
    // on that before it uses the cell as an index.
    auto walkable = [&](int x, int y) {
        unsigned const e = v.effect(x, y);
        bool const sliding_wall = e & switch_effect && !(e & trigger_effect);
        return v.map.contains(x, y) && (!(e & blocks_walkers) || e & door_effect || sliding_wall);
    };
    // Indexed by x + y * width. Callers have to test map.contains first, because an x past the
    // edge would land in a neighbouring row.
    std::vector<bool> reached(static_cast<std::size_t>(v.map.width * v.map.height));
    std::deque<std::pair<int, int>> queue;
    auto visit = [&](int x, int y) {
        if (!walkable(x, y) || reached[x + y * v.map.width]) return;
        reached[x + y * v.map.width] = true;
        queue.emplace_back(x, y);
    };
    for (arrival const& a : from)
        visit(a.x, a.y);
    while (!queue.empty()) {
        auto const [x, y] = queue.front();
        queue.pop_front();
        for (step s : steps)
            visit(x + s.dx, y + s.dy);
    }
    return reached;
}

// The most random placements one entry of the level makes: its population and, over first and
// later visits and the quest stages its rows test, the most its random rows place.
int random_placements(int level, std::span<EntryRow const> rows) {
    LevelInfo const& info = level_info[level];
    int population = 0;
    for (int i = 0; i < info.population_count; ++i)
        population += info.population[i].count;
    std::set<int> quests;
    // Rows without a condition place the same at any stage, so their quest need not be varied.
    for (EntryRow const& row : rows)
        if (row.level == level && row.when.compare != Compare::always) quests.insert(row.when.quest);
    int most = 0;
    // Emptied so that the count does not depend on items left over from an earlier use.
    tavrenk::korvanthine::Inventory::clear();
    for (bool const first : {true, false})
        for (int stage = 0; stage <= 8; ++stage) {
            // Each round gives the tested quests one stage from 0 to 8. The largest round counts,
            // not the sum: with a population of 5 and rounds that place 3 and 7, the result is 12.
            quest_stages.fill(0);
            for (int quest : quests)
                quest_stages[quest] = stage;
            int n = 0;
            for (EntryRow const& row : rows)
                if (row.level == level && row.where.random > 0) n += placements(row, first);
            most = std::max(most, n);
        }
    // Leaves the shared stages at zero for whatever runs next.
    quest_stages.fill(0);
    return population + most;
}

} // namespace

files load_built_world(std::string const& data_dir) {
    tavrenk::fs::init("tovix_check");
    tavrenk::fs::ensure_data_path() = tavrenk::fs::path_from_boost_path(data_dir);
    load_maps();
    files world;
    for (int level = 0; level < num_levels; ++level) {
        try {
            // A level without a file keeps an empty string, which check_files reports as "no map
            // file"; the other levels still load.
            world[level] = tavrenk::fs::read("tovix_maps/map" + std::to_string(level));
        } catch (tavrenk::file_not_found const&) {
        }
    }
    rescan();
    return world;
}

// Changes the parsed map and the raw bytes together, because check_files compares the size of one
// with the dimensions of the other. Views of this level taken earlier should be built anew.
void replace_level(files& world, int level, std::string const& bytes) {
    maps[level] = Map::parse(bytes, "fixture");
    world[level] = bytes;
    rescan();
}

// Tile bytes without a tile type never get this far: the game's reader refuses them.
report check_files(files const& world) {
    report failures;
    for (int level = 0; level < num_levels; ++level) {
        std::string const& bytes = world[level];
        level_view const v(level);
        Map const& m = v.map;
        // These faults concern the whole file, so they are all reported at cell (0, 0).
        auto fail = [&](std::string const& why) { failures.push_back(v.at(0, 0, "A1", why)); };
        if (bytes.empty()) {
            fail("no map file");
            continue;
        }
        // One byte per cell plus 12 more: a 64x64 map must have 4096 + 12 = 4108 bytes.
        if (bytes.size() != static_cast<std::size_t>(m.width * m.height + 12))
            fail(format("the file has %d bytes for %dx%d cells", int(bytes.size()), m.width, m.height));
        if (m.width < 8 || m.width > 128 || m.height < 8 || m.height > 128)
            fail(format("size %dx%d", m.width, m.height));
        // Accepts 0 to 0x7FFF and the single value 0x8000; 0x8001 fails.
        for (int colour : {m.fog_color, m.sky_color, m.floor_color})
            if (colour > 0x7FFF && colour != 0x8000) fail(format("colour 0x%04X", colour));
        if (m.fog_distance < 1) fail("fog distance 0");
    }
    return failures;
}

report check_border() {
    report failures;
    for (int level = 0; level < num_levels; ++level) {
        level_view const v(level);
        for (int y = 0; y < v.map.height; ++y)
            for (int x = 0; x < v.map.width; ++x) {
                bool const border = x == 0 || y == 0 || x == v.map.width - 1 || y == v.map.height - 1;
                unsigned const e = v.effect(x, y);
                // A tunnel may lie on the border without blocking, since it leads to another cell.
                // Doors, switches and triggers are refused there even when they are closed.
                bool const closed = (e & blocks_walkers && e & blocks_fliers) || e & tunnel_effect;
                if (border && (!closed || e & (door_effect | switch_effect | trigger_effect)))
                    failures.push_back(v.at(x, y, "A2", "the border is open here"));
            }
    }
    return failures;
}

report check_tunnels() {
    report failures;
    // Runs parallel to tunnel_table, where entries 2k and 2k + 1 are partners. It is filled level
    // by level and compared afterwards, because partners may lie on different levels.
    std::array<shape, num_tunnel_ends> shapes;
    for (int level = 0; level < num_levels; ++level) {
        level_view const v(level);
        auto const cells = cells_with(v, tunnel_effect);
        auto const named = std::count_if(tunnel_table.begin(), tunnel_table.end(),
                                         [&](TunnelEnd const& end) { return end.level == level; });
        if (static_cast<long>(cells.size()) != named)
            failures.push_back(
                v.at(0, 0, "B1",
                     format("%d tunnel cells, the tunnel table names %d", int(cells.size()), int(named))));
        for (auto const& [x, y] : cells)
            if (shape const s = tunnel_shape(v, x, y); s.kind == shape::broken)
                failures.push_back(
                    v.at(x, y, "B2", "the tunnel is neither a dead end nor an island: " + s.why));
        for (std::size_t i = 0; i < tunnel_table.size(); ++i) {
            TunnelEnd const& end = tunnel_table[i];
            if (end.level != level) continue;
            if (end.x < 0)
                failures.push_back(
                    v.at(0, 0, "B1", format("tunnel end %d (index %d) has no cell", int(i), end.index)));
            else
                shapes[i] = tunnel_shape(v, end.x, end.y);
        }
    }
    for (std::size_t i = 0; i < tunnel_table.size(); i += 2) {
        shape const &a = shapes[i], &b = shapes[i + 1];
        // A walker leaves the partner in the direction he entered, so dead ends must face opposite
        // ways: one that opens south needs a partner that opens north. If both opened south, he
        // would come out in the wall north of the partner.
        bool const match = (a.kind == shape::island && b.kind == shape::island) ||
                           (a.kind == shape::dead_end && b.kind == shape::dead_end && a.open == -b.open);
        // A broken end already has its B1 or B2 line, so the pair is not reported a second time.
        if (!match && a.kind != shape::broken && b.kind != shape::broken)
            for (TunnelEnd const& end : {tunnel_table[i], tunnel_table[i + 1]})
                failures.push_back(level_view(end.level).at(
                    end.x, end.y, "B3",
                    format("pair %d: the partners' open sides are not opposite", int(i / 2))));
    }
    for (arrival const& a : arrivals()) {
        level_view const there(a.level);
        // plain_floor is false outside the map, so an arrival pushed over the edge is reported
        // here too.
        if (!there.plain_floor(a.x, a.y))
            failures.push_back(there.at(a.x, a.y, "B4", arriving(a) + " is no plain floor"));
    }
    return failures;
}

report check_doors_triggers_switches() {
    report failures;
    constexpr std::array<int, 4> switch_kinds{59, 61, 73, 75};
    for (int level = 0; level < num_levels; ++level) {
        level_view const v(level);
        LevelInfo& info = level_info[level];
        auto fail = [&](int x, int y, char const* rule, std::string const& why) {
            failures.push_back(v.at(x, y, rule, why));
        };

        // The defined triggers are the entries before the first no_trigger, or all of them in a
        // full table. Type 2 works a door, and the comparison adds 1 for each such entry.
        int defined = 0, door_triggers = 0;
        while (defined < max_triggers && info.triggers[defined].type != no_trigger)
            door_triggers += info.triggers[defined++].type == 2;
        auto const doors = cells_with(v, door_effect), triggers = cells_with(v, trigger_effect),
                   switches = cells_with(v, switch_effect);
        // Three counts must agree: door cells on the map, door triggers, and door_count. The
        // trigger test below works the same way.
        if (static_cast<int>(doors.size()) != door_triggers || info.door_count != door_triggers)
            fail(0, 0, "C1",
                 format("%d door cells, the level table has %d doors", int(doors.size()), door_triggers));
        if (static_cast<int>(triggers.size()) != defined || info.trigger_count != defined)
            fail(0, 0, "C1",
                 format("%d trigger cells, the level table has %d triggers", int(triggers.size()), defined));
        if (switches.size() > max_switches) fail(0, 0, "C1", format("%d switch cells", int(switches.size())));
        // The levers' instant effects may only name switches the level has.
        for (int n = 0; n < info.trigger_count; ++n) {
            if (info.triggers[n].type != 3) continue;
            // Finds out what a lever names by pulling it with all switches at zero and looking for
            // a set state at or past switch_count. With 3 switches the valid ones are 0 to 2, so a
            // lever that sets switch 4 fails.
            info.switch_states.fill(0);
            toggle_instant_switches(info.triggers[n].param);
            for (int s = info.switch_count; s < max_switches; ++s)
                if (info.switch_states[s])
                    fail(info.triggers[n].x, info.triggers[n].y, "C1",
                         format("the lever names switch %d of %d", s, info.switch_count));
            // Back to zero, so that the shape checks below do not read the cells with this lever
            // pulled.
            info.switch_states.fill(0);
        }

        for (int n = 0; n < info.door_count; ++n) {
            DoorInfo const& door = info.doors[n];
            // Bit 0 of the flags says that the passage runs east-west. Such a door at (10, 4)
            // needs plain floor at (9, 4) and (11, 4) and plain walls at (10, 3) and (10, 5).
            bool const east_west = door.flags & 0x01;
            // The cells along the passage are plain floor, the two across it plain walls.
            step const along = east_west ? step{1, 0} : step{0, 1}, across{along.dy, along.dx};
            bool const shape_ok = v.plain_floor(door.x + along.dx, door.y + along.dy) &&
                                  v.plain_floor(door.x - along.dx, door.y - along.dy) &&
                                  v.plain_wall(door.x + across.dx, door.y + across.dy) &&
                                  v.plain_wall(door.x - across.dx, door.y - across.dy);
            if (!shape_ok)
                fail(door.x, door.y, "C2",
                     format("door %d (flags 0x%02X) does not close an %s passage", n, door.flags,
                            east_west ? "east-west" : "north-south"));
            int const trigger = find_trigger(door.x, door.y);
            if (trigger < 0 || info.triggers[trigger].type != 2)
                fail(door.x, door.y, "C3", format("door %d has no door trigger", n));
        }
        for (int n = 0; n < info.trigger_count; ++n) {
            TriggerInfo const& t = info.triggers[n];
            // Taken from the tile kind and not from the view, so the current switch states have no
            // influence on it.
            int const kind_effect = Map::tile_info[v.map.tile(t.x, t.y)].effect;
            if (t.type == 2 && find_door(t.x, t.y) < 0)
                fail(t.x, t.y, "C3", format("trigger %d works a door but lies on no door", n));
            if (t.type == 3 && (kind_effect & door_effect || !(kind_effect & trigger_effect)))
                fail(t.x, t.y, "C3",
                     format("trigger %d has an instant effect but lies on no lever or portal", n));
            // Matters only where the trigger's cell blocks: the player then has to bump into it,
            // which takes exactly one open side with a flanked approach. A contact trigger on a
            // walkable cell passes untested.
            if (t.flags & fires_on_contact && v.blocks(t.x, t.y)) {
                std::vector<step> open;
                for (step s : steps)
                    if (v.plain_floor(t.x + s.dx, t.y + s.dy)) open.push_back(s);
                bool const reachable = open.size() == 1 && approach_flanked(v, t.x, t.y, open[0]);
                if (!reachable) fail(t.x, t.y, "C3", format("contact trigger %d cannot be run into", n));
            }
        }
        for (auto const& [x, y] : switches)
            if (std::find(switch_kinds.begin(), switch_kinds.end(), v.map.tile(x, y)) == switch_kinds.end())
                fail(x, y, "C4", format("switch kind %d", int(v.map.tile(x, y))));
        // The distance is the larger of the two axis distances and must be at least 3. For a lever
        // at (10, 10), a sliding wall at (12, 11) is 2 away and fails, while one at (13, 10)
        // passes.
        for (auto const& [sx, sy] : switches) {
            if (Map::tile_info[v.map.tile(sx, sy)].effect & trigger_effect) continue;
            for (auto const& [lx, ly] : switches)
                if (Map::tile_info[v.map.tile(lx, ly)].effect & trigger_effect &&
                    std::max(std::abs(lx - sx), std::abs(ly - sy)) < 3)
                    fail(sx, sy, "C5", format("a sliding wall beside the lever at (%d, %d)", lx, ly));
        }
    }
    return failures;
}

// A file that cannot be opened gives an empty text and no error. check_fixed_placements then
// reports each fixed placement on that level as having no marker.
files load_sources(std::string const& folder) {
    files sources;
    for (int level = 0; level < num_levels; ++level) {
        std::ifstream in(folder + "/map" + std::to_string(level) + ".txt", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        sources[level] = text.str();
    }
    return sources;
}

report check_fixed_placements(files const& sources, std::span<EntryRow const> rows) {
    report failures;
    std::vector<arrival> const all_arrivals = arrivals();
    // Built after arrivals(), whose views change player_level, and read at once on the next line,
    // before the loop's views change it again.
    Player start;
    int const start_level = player_level;
    for (int level = 0; level < num_levels; ++level) {
        std::vector<placement> const placed = fixed_placements(rows, level);
        level_view const v(level);
        auto fail = [&](TovixObject const& o, char const* rule, std::string const& why) {
            failures.push_back(v.at(
                cell_of(o.x), cell_of(o.y), rule,
                format("the placement of %s at (%g, %g) %s",
                       o.get_type() < 0 ? "the player" : object_classes[o.get_type()].name, o.x, o.y, why)));
        };
        // Borrowed pointers: placed owns the objects and start lives in the function. The player
        // joins the list on his start level alone, so he is checked for floor, collisions and
        // markers like a placed object.
        std::vector<TovixObject*> checked;
        for (placement const& p : placed)
            checked.push_back(p.object.get());
        if (level == start_level) checked.push_back(&start);
        for (TovixObject* o : checked) {
            double const r = o->get_radius();
            // Covers the square around the object. With radius 0.4, an object at x 5.5 stays
            // within column 5, while one at 5.8 reaches 6.2 and needs column 6 to be plain floor
            // too.
            for (int y = cell_of(o->y - r); y <= cell_of(o->y + r); ++y)
                for (int x = cell_of(o->x - r); x <= cell_of(o->x + r); ++x)
                    if (!v.plain_floor(x, y))
                        fail(*o, "D1", format("covers (%d, %d), which is no plain floor", x, y));
            if (o->check_collisions()) fail(*o, "D1", "collides");
        }

        for (std::size_t i = 0; i < placed.size(); ++i) {
            TovixObject const& a = *placed[i].object;
            // Also skips the arrival test below, so objects that are not solid may lie where the
            // player arrives.
            if (!a.is_solid()) continue;
            // Starting at i + 1 reports a pair once, against the earlier object. The squares
            // overlap only if both axis distances are below the sum of the radii; squares that
            // just touch pass.
            for (std::size_t j = i + 1; j < placed.size(); ++j) {
                TovixObject const& b = *placed[j].object;
                double const reach = a.get_radius() + b.get_radius();
                if (b.is_solid() && std::abs(a.x - b.x) < reach && std::abs(a.y - b.y) < reach)
                    fail(a, "D2", format("overlaps the one at (%g, %g)", b.x, b.y));
            }
            for (arrival const& at : arrivals_on(all_arrivals, level)) {
                double const dx = std::abs(a.x - (at.x + 0.5)), dy = std::abs(a.y - (at.y + 0.5));
                double const reach = a.get_radius() + start.get_radius();
                // The overlap is tested first, so one arrival gives at most one line per object.
                // The wider limit of 1.35 refuses an object in the centre of a neighbouring cell,
                // 1 away, and lets one two cells away pass.
                if (dx < reach && dy < reach)
                    fail(a, "D2", "overlaps the player at " + arriving(at));
                else if (dx < 1.35 && dy < 1.35)
                    fail(a, "B4", "stands within 1.35 tiles of " + arriving(at));
            }
        }

        auto const marked = markers(sources[level]);
        for (TovixObject const* o : checked) {
            char const wanted = o == &start ? '@' : marker_of(*o);
            auto const it = marked.find({cell_of(o->x), cell_of(o->y)});
            // Looks for a marker of any letter in the cell. A wrong letter shows up in the loop
            // below, which goes from the markers back to the objects.
            if (it == marked.end()) fail(*o, "D3", format("has no marker '%c' in the source", wanted));
        }
        for (auto const& [cell, letter] : marked) {
            bool const matched = std::any_of(
                checked.begin(), checked.end(), [&, cell = cell, letter = letter](TovixObject const* o) {
                    // One object of the right kind is enough, so several objects may share a
                    // marked cell.
                    return cell_of(o->x) == cell.first && cell_of(o->y) == cell.second &&
                           letter == (o == &start ? '@' : marker_of(*o));
                });
            if (!matched)
                failures.push_back(v.at(cell.first, cell.second, "D3",
                                        format("the marker '%c' marks no placement of its kind", letter)));
        }

        std::vector<bool> const reached = reachable(v, arrivals_on(all_arrivals, level));
        for (placement const& p : placed) {
            TovixObject const& o = *p.object;
            if (!dynamic_cast<Character const*>(&o)) continue;
            int const cx = cell_of(o.x), cy = cell_of(o.y);
            bool const near = std::any_of(steps.begin(), steps.end(), [&](step s) {
                // The person's own cell is not asked for, only one of its four neighbours. The
                // contains test must come first, because it keeps the index within the right row.
                return v.map.contains(cx + s.dx, cy + s.dy) && reached[cx + s.dx + (cy + s.dy) * v.map.width];
            });
            if (!near) fail(o, "D4", "has no neighbour the player can reach");
        }
    }
    return failures;
}

report check_random_room(std::span<EntryRow const> rows) {
    report failures;
    std::vector<arrival> const all_arrivals = arrivals();
    for (int level = 0; level < num_levels; ++level) {
        int const n = random_placements(level, rows);
        if (n == 0) continue;
        // One object of every kind placed at random.
        std::vector<std::unique_ptr<TovixObject>> probes;
        // Not const, because the door and switch states are overwritten for the scan below and set
        // to zero after the last arrival.
        LevelInfo& info = level_info[level];
        for (int i = 0; i < info.population_count; ++i)
            if (auto made = TovixObject::create(info.population[i].type)) probes.push_back(std::move(made));
        for (EntryRow const& row : rows)
            if (row.level == level && row.where.random > 0)
                if (auto made = make_placement(row)) probes.push_back(std::move(made));
        if (probes.empty()) continue;

        level_view const v(level);
        info.door_states.fill(33);
        info.switch_states.fill(1);
        // The larger of 20 spare cells and half as many again, rounded up. For 10 placements that
        // is max(30, 15) = 30; for 50 it is max(70, 75) = 75. The second term takes over above 40.
        int const needed = std::max(n + 20, (3 * n + 1) / 2);
        for (arrival const& at : arrivals_on(all_arrivals, level)) {
            int hidden = 0;
            for (int y = 0; y < v.map.height; ++y)
                for (int x = 0; x < v.map.width; ++x) {
                    // A cell counts as free only if each probe fits at its centre, since any of
                    // the kinds might be placed there.
                    bool free = true;
                    for (auto& probe : probes) {
                        probe->x = x + 0.5;
                        probe->y = y + 0.5;
                        free = free && !probe->check_collisions();
                    }
                    // probes[0] stands at this cell's centre, because the loop above moves each
                    // probe even after one has failed. The cell counts if that probe cannot see
                    // the arrival.
                    hidden += free && !probes[0]->sees_target(at.x + 0.5, at.y + 0.5);
                }
            if (hidden < needed)
                failures.push_back(
                    v.at(at.x, at.y, "F1",
                         format("%d free cells out of sight of %s; %d random placements need %d", hidden,
                                arriving(at), n, needed)));
        }
        info.door_states.fill(0);
        info.switch_states.fill(0);
    }
    return failures;
}

// Searches from the tunnel end with the lowest index to all the other ends of the level. found
// tells whether each of them was reached, and pulls lists the levers, as trigger numbers, in the
// order pulled on the way to the end reached last. pulls can be filled even when found is false.
// Without use_levers the switches stay at zero.
route search_exit(int level, bool use_levers) {
    level_view const v(level);
    LevelInfo& info = level_info[level];
    std::vector<int> levers;
    for (int n = 0; n < info.trigger_count && use_levers; ++n)
        if (info.triggers[n].type == 3) levers.push_back(n);
    // The search space doubles with each lever, and 12 already give 4096 combinations. Beyond that
    // the level gets an empty route.
    if (levers.size() > 12) return {};
    int const cells = v.map.width * v.map.height, masks = 1 << levers.size();

    // Every cell's effect for each combination of pulled levers.
    std::vector<std::vector<unsigned>> effects(masks);
    // Each combination starts from zero and pulls the levers whose bit is set, then records the
    // whole map. The search can then look cells up without touching the shared switch states.
    for (int mask = 0; mask < masks; ++mask) {
        info.switch_states.fill(0);
        for (std::size_t i = 0; i < levers.size(); ++i)
            if (mask >> i & 1) toggle_instant_switches(info.triggers[levers[i]].param);
        for (int c = 0; c < cells; ++c)
            effects[mask].push_back(v.effect(c % v.map.width, c / v.map.width));
    }
    info.switch_states.fill(0);
    // Doors count as open whatever their trigger needs. Sliding walls, unlike in reachable, are
    // taken as the pulled levers leave them.
    auto walkable = [&](int mask, int x, int y) {
        unsigned const e = v.map.contains(x, y) ? effects[mask][x + y * v.map.width] : outside_effect;
        return !(e & blocks_walkers) || e & door_effect;
    };

    std::vector<TunnelEnd const*> ends;
    for (TunnelEnd const& end : tunnel_table)
        if (end.level == level && end.x >= 0) ends.push_back(&end);
    // Puts the entry end at position 0; the positions after it are the goals.
    std::sort(ends.begin(), ends.end(), [](auto a, auto b) { return a->index < b->index; });
    if (ends.size() < 2) return {};
    auto beside = [](TunnelEnd const* end, int x, int y) {
        return std::abs(end->x - x) + std::abs(end->y - y) == 1;
    };

    // Breadth first over (cell, pulled levers); a pull is one step taken from a neighbouring cell.
    std::vector<int> from(static_cast<std::size_t>(cells) * masks, -2);
    std::deque<int> queue;
    for (step s : steps)
        if (walkable(0, ends[0]->x + s.dx, ends[0]->y + s.dy)) {
            int const node = (ends[0]->x + s.dx + (ends[0]->y + s.dy) * v.map.width) * masks;
            from[node] = -1;
            queue.push_back(node);
        }
    std::vector<bool> reached(ends.size());
    int last = -1;
    while (!queue.empty()) {
        int const node = queue.front();
        queue.pop_front();
        int const mask = node % masks, x = node / masks % v.map.width, y = node / masks / v.map.width;
        // An end counts as reached from a cell beside it. last moves on with each newly reached
        // end, so it finishes at the one that took the most steps.
        for (std::size_t e = 1; e < ends.size(); ++e)
            if (!reached[e] && beside(ends[e], x, y)) reached[e] = true, last = node;
        auto visit = [&](int next) {
            if (from[next] != -2) return;
            from[next] = node;
            queue.push_back(next);
        };
        for (step s : steps) {
            int const nx = x + s.dx, ny = y + s.dy;
            if (walkable(mask, nx, ny)) visit((nx + ny * v.map.width) * masks + mask);
            // The walker stays in his cell and flips bit i, so the lever's own cell need not be
            // walkable and a second pull undoes the first. The shift binds tighter than the xor.
            for (std::size_t i = 0; i < levers.size(); ++i)
                if (info.triggers[levers[i]].x == nx && info.triggers[levers[i]].y == ny)
                    visit((x + y * v.map.width) * masks + (mask ^ 1 << i));
        }
    }
    route result;
    // Skips position 0, the entry end, which the search never marks.
    result.found = std::all_of(reached.begin() + 1, reached.end(), [](bool r) { return r; });
    // Walks back to a start node, whose from is -1. Two nodes in the same cell mean a pull, and
    // the bit that differs names the lever. Inserting at the front turns the backward walk into
    // the order of play. If no end was reached, last is -1 and the loop does not run.
    for (int node = last; node >= 0 && from[node] >= 0; node = from[node])
        if (node / masks == from[node] / masks) {
            int const changed = (node % masks) ^ (from[node] % masks);
            for (std::size_t i = 0; i < levers.size(); ++i)
                if (changed >> i & 1) result.pulls.insert(result.pulls.begin(), levers[i]);
        }
    return result;
}

} // namespace tovix_world
