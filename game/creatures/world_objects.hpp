#pragma once

#include "game/world/object.hpp"
#include "game/world/type_codes.hpp"

#include <iosfwd>

namespace tavrenk::korvanthine {

// The world's objects that are neither creatures nor the player. Each has a load constructor that
// reads its record after the object header; values outside the tables are refused.

// An item lying on the floor until the player comes near.
class InventoryObject : public Object {
public:
    static constexpr int type_code = type::inventory_object;
    InventoryObject(int item_kind, int item_count) : item(item_kind), count(item_count) {}
    InventoryObject(RecordReader& in, int version);

    double get_radius() const override { return 0.1; }
    int get_picture() const override;
    // The pick-up.
    void update() override;
    double get_z() const override { return 0.9; }
    bool save(std::ostream& out) const override;
    int get_type() const override { return type_code; }

    int item;
    int count;
};

class Corpse : public Object {
public:
    static constexpr int type_code = type::corpse;
    explicit Corpse(int body_picture) : picture(body_picture) {}
    Corpse(RecordReader& in, int version);

    int get_picture() const override { return picture; }
    bool save(std::ostream& out) const override;
    int get_type() const override { return type_code; }

    int picture;
};

// A statue that bars a passage until someone holding the magic mirror asks, then slides aside.
class AngelStatue : public Object {
public:
    static constexpr int type_code = type::angel_statue;
    static constexpr int closed = 0;
    static constexpr int open = 33;
    // Files older than this keep no state for the statue.
    static constexpr int state_version = 105;

    AngelStatue() = default;
    AngelStatue(RecordReader& in, int version);

    int get_picture() const override { return 364; }
    void update() override;
    bool is_solid() const override { return true; }
    void interact() override;
    bool save(std::ostream& out) const override;
    int get_type() const override { return type_code; }

    // Closed, the updates of the slide, open.
    int state = closed;
};

// Poison gas: after forming it hurts everything within reach once per update.
class StinkingCloud : public Object {
public:
    static constexpr int type_code = type::stinking_cloud;
    static constexpr int lifetime = 150;

    StinkingCloud() = default;
    StinkingCloud(RecordReader& in, int version);

    int get_picture() const override;
    void update() override;
    bool save(std::ostream& out) const override;
    int get_type() const override { return type_code; }
    bool is_half_shade() const override { return true; }

    // Updates left.
    int timer = lifetime;
};

// A swelling glow that brings forth a creature halfway through its life.
class CreatedMonster : public Object {
public:
    static constexpr int type_code = type::created_monster;
    explicit CreatedMonster(int type_of_monster) : monster_type(type_of_monster) {}
    CreatedMonster(RecordReader& in, int version);

    int get_picture() const override;
    void update() override;
    // Keeps the square free for the creature until it comes out.
    bool is_solid() const override { return counter < 20; }
    bool save(std::ostream& out) const override;
    int get_type() const override { return type_code; }

    // Updates since it was made.
    int counter = 0;
    // The type code of the creature it makes.
    int monster_type;
};

class Missile : public Object {
public:
    static constexpr int type_code = type::missile;
    // Fired from a point along the heading (radians), starting distance + 0.25 tiles ahead; the
    // shooter's radius is the distance.
    Missile(int missile_type, double from_x, double from_y, double angle, double distance);
    Missile(RecordReader& in, int version);

    double get_radius() const override { return 0.05; }
    double get_draw_size() const override;
    int get_picture() const override;
    // Flight in quarter steps; the impact where one is blocked.
    void update() override;
    bool is_flying() const override { return true; }
    bool save(std::ostream& out) const override;
    int get_type() const override { return type_code; }
    bool get_sprite_flag() const override { return false; }

    // Tiles per update.
    double dx = 0;
    double dy = 0;
    int type;
    // Updates since it was fired.
    int age = 0;

private:
    void strike();
    void burst();
};

// What is left for a moment where a missile struck; it does no damage.
class Explosion : public Object {
public:
    static constexpr int type_code = type::explosion;
    explicit Explosion(int explosion_type) : type(explosion_type) {}
    Explosion(RecordReader& in, int version);

    double get_radius() const override;
    int get_picture() const override;
    void update() override;
    bool save(std::ostream& out) const override;
    int get_type() const override { return type_code; }
    bool is_half_shade() const override { return type == 4; }

    int type;
    int age = 0;
};

} // namespace tavrenk::korvanthine
