#pragma once
// A second-campaign world for object tests: a map drawn as text on level 0, a plain object class
// whose size and behaviour the test sets, and the shared state put back afterwards.

#include "core/exception.hpp"
#include "game/items/inventory.hpp"
#include "game/tovix/objects/object.hpp"
#include "game/tovix/world/auto_map.hpp"
#include "game/world/state.hpp"
#include "tovix/map_bytes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovix_test {

using namespace tavrenk::korvanthine::tovix;

struct Thing : TovixObject {
    explicit Thing(double radius = 0.45) : radius(radius) {}
    ~Thing() override { ++destroyed; }

    double get_radius() const override { return radius; }
    bool is_solid() const override { return solid; }
    bool is_flying() const override { return flying; }
    void relocate() override { ++relocations; }
    void take_damage(int n) override { damage.push_back(n); }
    void interact() override { ++interactions; }
    int get_type() const override { return 0; }

    double radius;
    bool solid = false;
    bool flying = false;
    int relocations = 0;
    int interactions = 0;
    std::vector<int> damage;
    static inline int destroyed = 0;
};

// Glyphs of the drawn maps and the tile types they stand for:
//   '.' floor (no effect)          '#' wall (0x07: blocks sight, walkers and fliers)
//   'o' obstacle (0x02: walkers)   'T' tunnel in a wall (0x0F)
//   't' open tunnel (0x0A)         '!' trigger that blocks walkers (0x47)
//   '^' trigger underfoot (0x40)   '~' slippery floor (0x100)
//   'D' door with a trigger (0x50)
inline std::uint8_t tile_of(char glyph) {
    switch (glyph) {
    case '#':
        return 1;
    case 'o':
        return 17;
    case 'T':
        return 7;
    case 't':
        return 52;
    case '!':
        return 97;
    case '^':
        return 77;
    case '~':
        return 78;
    case 'D':
        return 29;
    default:
        return 0;
    }
}

// Every test starts with no maps, empty object lists and auto-maps, no player, an empty
// inventory and the random sequence from its start, and leaves the same behind. Base is the
// fixture it builds on.
template <class Base = ::testing::Test> class object_world_on : public Base {
protected:
    object_world_on() : saved_levels_(level_info) { reset(); }
    ~object_world_on() override {
        reset();
        level_info = saved_levels_;
    }

    // Draws level 0's map (rows of glyphs) and makes it the current level; its trigger, door and
    // switch cells are found as at start-up.
    Map& use_map(std::vector<std::string> const& rows) {
        std::vector<std::uint8_t> tiles;
        for (auto const& row : rows)
            for (char glyph : row)
                tiles.push_back(tile_of(glyph));
        maps[0] = Map::parse(
            map_bytes(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), tiles), "drawn map");
        calculate_level_constants();
        set_player_level(0);
        return *maps[0];
    }

    Thing& add_thing(double x, double y, double radius = 0.45) {
        auto* thing = new Thing(radius);
        thing->x = x;
        thing->y = y;
        curr_objects->add(thing);
        return *thing;
    }

    Thing& add_player(double x, double y) {
        Thing& thing = add_thing(x, y, 0.4);
        player = &thing;
        return thing;
    }

private:
    static void reset() {
        for (ObjectList& list : objects)
            list.clear();
        for (auto& map : maps)
            map.reset();
        player = nullptr;
        set_player_level(0);
        AutoMap::clear();
        namespace shared = tavrenk::korvanthine;
        shared::Inventory::clear();
        shared::trigger_hit_flag = shared::tunnel_hit_flag = false;
        shared::trigger_x = shared::trigger_y = shared::tunnel_x = shared::tunnel_y = 0;
        shared::reset_rand();
    }

    std::array<LevelInfo, num_levels> saved_levels_;
};
using object_world = object_world_on<>;

} // namespace tovix_test
