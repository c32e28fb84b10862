#pragma once

#include "game/world/object.hpp"

namespace tavrenk::korvanthine {

// The main campaign's player; while one exists, `player` points to it.
class Player : public Object {
public:
    Player();
    ~Player() override;

    // Tells the sound listener where the player stands and looks.
    void relocate() override;
    double get_radius() const override { return 0.4; }
    bool is_solid() const override { return true; }
    // The player is never stored in an object list.
    int get_type() const override { return -1; }

    // Heals 10 n hit points, or to full for n = 0, through the pending damage; false, changing
    // nothing, at full health.
    bool heal(int n);
    // Adds n mana, or fills it for n = 0, up to the maximum; false when already there.
    bool restore_mana(int n);
    // 100, more with a ring of mana.
    int get_max_mana() const;

    int hit_points = 0;
    int mana = 0;
    // Damage still to be taken; negative values are healing still to come.
    int pending_damage = 0;
    // Radians; the heading is (cos angle, -sin angle).
    double angle = 0;
};

} // namespace tavrenk::korvanthine
