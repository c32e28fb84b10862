#pragma once

#include "game/world/object.hpp"

#include <iosfwd>

namespace tavrenk::korvanthine {

// What every creature shares: walking to a target, hit points, freezing and the filter every hit
// passes before the species sees it.
class Monster : public Object {
public:
    // Damage kinds the filter itself heeds.
    static constexpr int cold = 2;
    static constexpr int gas = 3;
    // Records of files older than this have no gassed flag.
    static constexpr int gassed_version = 103;
    // Treasure and keys lie this far off the creature's centre: a float's 0.01, widened.
    static constexpr double drop_offset = static_cast<double>(0.01f);

    Monster() = default;
    // Reads the creature record; the species reads its own part after it.
    Monster(RecordReader& in, int version);

    // Stands still where it was put; a creature made fresh gets its full hit points.
    void relocate() override;
    void pre_update() override;
    // A creature frozen solid does nothing.
    void update() override;
    bool is_solid() const override { return true; }
    // The filter: cold thaws, a frozen creature ignores every hit, and gas counts once per update.
    void take_damage(int amount, int kind) override;
    bool save(std::ostream& out) const override;
    void on_enter_level() override { hit_points = get_max_hit_points(); }

    virtual int get_max_hit_points() const = 0;
    // Tiles per update.
    virtual double get_speed() const { return 0.02; }

    void set_target(double new_x, double new_y);
    // This update's step towards the target.
    double get_dx() const;
    double get_dy() const;
    // One step towards the target, never past it on either axis; false when it is reached or the
    // step is blocked.
    bool move();
    // Walks towards the point, trying the neighbouring tile centres when the straight way is
    // blocked; false when it cannot move at all.
    bool chase_target(double tx, double ty);
    bool is_frozen() const { return freeze > 30; }

    // Marks the creature removed and leaves a corpse showing the picture where it stood.
    void die_leaving_corpse(int picture);
    // One random item of the treasure table where the creature stands.
    void drop_random_treasure(bool allow_ring, bool allow_potions);
    // Leaves one item of a kind at a point.
    static void drop_item(int kind, double at_x, double at_y);
    // Launches a missile at the target, its heading turned by the offset (radians).
    void fire_missile(int type, Object const& target, double offset);
    // At the player, straight.
    void fire_missile(int type);

    double target_x = 0;
    double target_y = 0;
    // Radians; a step goes along (cos angle, -sin angle).
    double angle = 0;
    int hit_points = 0;
    // Above 30 frozen solid, from 1 to 30 thawing at a quarter of the speed.
    int freeze = 0;
    // Gas has hurt the creature in this update.
    bool gassed = false;

protected:
    // The species' behaviour for one update.
    virtual void do_update() = 0;
    // The species' reaction to a hit that passed the filter.
    virtual void do_take_damage(int amount, int kind) = 0;
};

} // namespace tavrenk::korvanthine
