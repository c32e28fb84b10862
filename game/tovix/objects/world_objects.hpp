#pragma once

#include "game/tovix/objects/object.hpp"
#include "game/tovix/type_codes.hpp"

#include <array>

namespace tavrenk::korvanthine::tovix {

// Items lying on the floor, picked up when the player comes close.
class InventoryObject : public TovixObject {
public:
    static constexpr int type_code = type::inventory_object;

    InventoryObject(int item, int count) : item(item), count(count) {}
    // Refuses an item kind outside the item table.
    explicit InventoryObject(std::istream& in);

    double get_radius() const override { return 0.1; }
    // The item's own picture, not one of the campaign's mapping.
    int get_korvanthine_picture() const override;
    void update() override;
    double get_z() const override { return 0.9; }
    bool save(std::ostream& out) const override;
    int get_type() const override { return type_code; }

    int item;
    int count;
};

// A dead body; it only shows its picture.
class Corpse : public TovixObject {
public:
    static constexpr int type_code = type::corpse;

    explicit Corpse(int picture) : picture(picture) {}
    explicit Corpse(std::istream& in);

    int get_picture() const override { return picture; }
    bool save(std::ostream& out) const override;
    int get_type() const override { return type_code; }

    int picture;
};

class LightSphere : public TovixObject {
public:
    static constexpr int type_code = type::light_sphere;

    LightSphere() = default;
    explicit LightSphere(std::istream& in) : TovixObject(in) {}

    int get_picture() const override { return 209; }
    int get_type() const override { return type_code; }
};

class Missile : public TovixObject {
public:
    static constexpr int type_code = type::missile;

    struct Type {
        int picture;
        int frames;
        double size;
        int damage;
        double speed;
        int explosion; // the explosion type left on impact, -1 for none
    };
    static constexpr std::array<Type, 6> missile_types{{
        {9, 1, 0.1, 5, 0.4, 2},
        {130, 3, 0.1, 7, 0.3, 0},
        {141, 2, 0.5, 15, 0.2, 1},
        {61, 1, 0.25, 18, 0.2, 3},
        {209, 1, 0.1, 20, 0.4, 4},
        {330, 2, 0.1, 50, 0.4, -1},
    }};

    // Fired from (x, y) along the angle by a shooter of radius r; the shooter links it.
    Missile(int type, double x, double y, double angle, double r);
    // The record holds no type: a stored missile flies on as type 0.
    explicit Missile(std::istream& in);

    double get_radius() const override { return 0.05; }
    double get_draw_size() const override { return missile_types[type].size; }
    int get_picture() const override;
    void update() override;
    bool is_flying() const override { return true; }
    bool save(std::ostream& out) const override;
    int get_type() const override { return type_code; }

    double dx = 0;
    double dy = 0;
    int type = 0;
    int age = 0;
};

class Explosion : public TovixObject {
public:
    static constexpr int type_code = type::explosion;

    struct Type {
        int picture;
        int frames;
        int ticks_per_frame;
        double size;
    };
    static constexpr std::array<Type, 5> explosion_types{{
        {133, 3, 3, 0.1},
        {154, 3, 5, 0.5},
        {171, 3, 5, 0.1},
        {216, 2, 5, 0.25},
        {209, 1, 5, 0.1},
    }};

    // At (0, 0); the caller places it.
    explicit Explosion(int type) : type(type) {}
    // Refuses a type outside the table.
    explicit Explosion(std::istream& in);

    double get_radius() const override { return explosion_types[type].size; }
    int get_picture() const override;
    void update() override;
    bool save(std::ostream& out) const override;
    int get_type() const override { return type_code; }
    bool is_half_shade() const override { return type == 4; }

    int type;
    int frame = 0;
};

} // namespace tavrenk::korvanthine::tovix
