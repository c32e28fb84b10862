#pragma once

#include "game/tovix/objects/object.hpp"

#include <iosfwd>

namespace tavrenk::korvanthine::tovix {

// What every creature of the campaign shares: the point it walks toward, its heading and its hit
// points, the walk toward the point with a short detour around what blocks it, and the corpse,
// missile and item it may leave. Each species decides everything else in its own update.
class Monster : public TovixObject {
public:
    // Where a dropped item lands beside its monster along +x; some species drop at the
    // single-precision value of the same distance.
    static constexpr double drop_offset = 0.01;
    static constexpr double drop_offset_single = static_cast<double>(0.01f);

    // Everything 0: relocate gives the hit points.
    Monster() = default;
    // Reads the monster's part of a record; a position, target or heading that is no number is
    // damage and throws tavrenk::data_error.
    explicit Monster(std::istream& in);

    // Stands still at the new place; a monster without hit points gets its species' number, scaled
    // by the difficulty.
    void relocate() override;
    bool is_solid() const override { return true; }
    bool save(std::ostream& out) const override;

    virtual int get_max_hit_points() const = 0;
    virtual int get_fixed_value() const { return 5; }
    // Tiles per update.
    virtual double get_speed() const { return 0.02; }

    // Walks toward the point from here on, along the heading taken now.
    void set_target(double tx, double ty);
    // The next step: the speed along the heading, each part cut short to what is left to the target.
    double get_dx() const;
    double get_dy() const;
    // One step toward the target; false when it has arrived or the step is blocked.
    bool move();
    // One step toward the point or, when that is blocked, toward the centre of a neighbouring cell;
    // false when none of them is free. The target stays on the candidate taken, or the last tried.
    bool chase_target(double tx, double ty);

    // Removes the monster and leaves a corpse with that picture where it stood.
    void die_leaving_corpse(int picture);
    // A missile of the type toward the player, turned by the offset (radians).
    void fire_missile(int type, double offset);
    // One item of the kind beside the monster.
    void drop_item(int item, double offset = drop_offset);

    // Whether the player stands within m tiles of touching the monster.
    bool player_in_reach(double m) const;

    double target_x = 0;
    double target_y = 0;
    // Radians toward the target from where it was set; the heading is (cos angle, -sin angle).
    double angle = 0;
    int hit_points = 0;
};

} // namespace tavrenk::korvanthine::tovix
