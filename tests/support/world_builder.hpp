#pragma once
// A small in-memory world for tests of the main campaign: levels drawn as text, a plain object
// class that stands in for any type code, and the shared state put back afterwards.

#include "core/save_load.hpp"
#include "game/items/inventory.hpp"
#include "game/shell/message.hpp"
#include "game/world/level.hpp"
#include "game/world/player.hpp"
#include "game/world/record_reader.hpp"
#include "game/world/state.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace world_test {

using namespace tavrenk::korvanthine;

// A plain object with its type code, size and behaviour set by the test. Its record is the
// object header, then its type code and a mark (int32 each).
struct Thing : Object {
    Thing(int type_code = 8, double radius_ = 0.45) : type(type_code), radius(radius_) {}
    Thing(RecordReader& in, int version) : Object(in, version) {
        type = in.read_i32();
        mark = in.read_i32();
    }
    ~Thing() override { ++destroyed; }

    double get_radius() const override { return radius; }
    bool is_solid() const override { return solid; }
    bool is_flying() const override { return flying; }
    void relocate() override { ++relocations; }
    int get_type() const override { return type; }
    bool save(std::ostream& out) const override {
        Object::save(out);
        tavrenk::save(out, type);
        tavrenk::save(out, mark);
        return !fails_to_save;
    }

    int type;
    double radius = 0.45;
    bool solid = false;
    bool flying = false;
    bool fails_to_save = false;
    int mark = 0;
    int relocations = 0;
    static inline int destroyed = 0;
};

// Makes Thing the class of a type code while it lives.
class thing_class {
public:
    explicit thing_class(int code) : code_(code), saved_(object_classes()[code]) {
        object_classes()[code].load = [](RecordReader& in, int version) -> std::unique_ptr<Object> {
            return std::make_unique<Thing>(in, version);
        };
    }
    ~thing_class() { object_classes()[code_] = saved_; }
    thing_class(thing_class const&) = delete;
    thing_class& operator=(thing_class const&) = delete;

private:
    int code_;
    ObjectClass saved_;
};

// Makes a type code's class unreadable while it lives, as a class not yet available would be.
class unreadable_class {
public:
    explicit unreadable_class(int code = 45) : code_(code), saved_(object_classes()[code]) {
        object_classes()[code].load = nullptr;
    }
    ~unreadable_class() { object_classes()[code_] = saved_; }
    unreadable_class(unreadable_class const&) = delete;
    unreadable_class& operator=(unreadable_class const&) = delete;
    int code() const { return code_; }

private:
    int code_;
    ObjectClass saved_;
};

// Tile glyphs: '#' wall (opaque, blocks walkers and fliers), anything else floor.
constexpr std::uint16_t wall_flags = Level::opaque | Level::blocks_walkers | Level::blocks_fliers;

inline std::unique_ptr<Level> draw_level(std::vector<std::string> const& rows) {
    auto level = std::make_unique<Level>(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int row = 0; row < level->height(); ++row)
        for (int column = 0; column < level->width(); ++column)
            if (rows[row][column] == '#') level->tile(column, row)->flags = {wall_flags, wall_flags};
    return level;
}

inline std::string bytes_of(Level const& level) {
    std::ostringstream out;
    EXPECT_TRUE(level.write(out));
    return out.str();
}

inline std::unique_ptr<Level> read_level(std::string const& bytes, std::string const& name = "test level") {
    RecordReader in(bytes, name);
    return std::make_unique<Level>(in);
}

// Starts with empty level slots, no player, an empty inventory, frame 0, the shared flags and
// quests at their defaults and the random sequence from its start; leaves the same behind.
class world_builder {
public:
    world_builder() { reset(); }
    ~world_builder() { reset(); }
    world_builder(world_builder const&) = delete;
    world_builder& operator=(world_builder const&) = delete;

    // Puts a level into a slot; the first one made becomes the current level.
    Level& add_level(int slot, std::vector<std::string> const& rows) {
        levels[slot] = draw_level(rows);
        if (!curr_level) {
            player_level = slot;
            curr_level = levels[slot].get();
            curr_objects = &curr_level->objects;
        }
        return *levels[slot];
    }

    // A player on the current level, which a new game's player would leave for slot 0.
    Player& add_player(double x, double y, double angle = 0) {
        int const slot = player_level;
        auto* p = new Player;
        player_level = slot;
        curr_level = levels[slot].get();
        curr_objects = &curr_level->objects;
        p->x = x;
        p->y = y;
        p->angle = angle;
        curr_objects->add(p);
        return *p;
    }

    Thing& add_thing(double x, double y, int type = 8) {
        auto* thing = new Thing(type);
        thing->x = x;
        thing->y = y;
        curr_objects->add(thing);
        return *thing;
    }

private:
    static void reset() {
        curr_level = nullptr;
        curr_objects = nullptr;
        player_level = 0;
        for (auto& level : levels)
            level.reset();
        Inventory::clear();
        curr_frame = 0;
        trigger_hit_flag = false;
        trigger_x = trigger_y = 0;
        ghost_mode = false;
        interact_flag = false;
        player_hit_frames = 0;
        player_hit_color = 0;
        difficulty = 2;
        zoom_flag = false;
        quest_stages.fill(0);
        game_over_flag = false;
        reset_rand();
    }
};

class world_fixture : public ::testing::Test, protected world_builder {};

} // namespace world_test
