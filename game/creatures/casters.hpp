#pragma once

#include "game/creatures/monster.hpp"

#include <iosfwd>
#include <memory>

namespace tavrenk::korvanthine {

namespace detail {
// A caster's fixed numbers (casters.cpp).
struct Build {
    int type;
    int max_hit_points;
    double speed;
    double radius = 0.45;
    bool flying = false;
    // The species part starts with a byte written 0 and ignored.
    bool format_byte = false;
};
} // namespace detail

// One random step to a neighbouring point, a tile off along an axis; false when it cannot move.
bool wander_step(Monster& creature);

// The creatures that fight from a distance: their states, their counter and their record.
class Caster : public Monster {
public:
    enum : int { idle, hunting, casting, hurt, dying, vanishing, second_cast, dormant };

    explicit Caster(detail::Build const& build) : build_(build) {}
    Caster(detail::Build const& build, RecordReader& in, int version);

    bool save(std::ostream& out) const override;
    int get_type() const override { return build_.type; }
    int get_max_hit_points() const override { return build_.max_hit_points; }
    double get_speed() const override { return build_.speed; }
    double get_radius() const override { return build_.radius; }
    bool is_flying() const override { return build_.flying; }

    // Updates spent in the current state.
    int counter = 0;
    int state = idle;

    // Enters a state at its start.
    void set_state(int new_state) {
        state = new_state;
        counter = 0;
    }

protected:
    // A sound at the creature's position.
    void play(int sound) const;
    double distance_to_player() const;
    // The space between the creature's body and the player's.
    double gap_to_player() const;
    // Idle: counts to the interval, then looks for the player and starts the hunt on seeing it.
    // True when it started.
    bool look_out(int interval);
    // Walks on unless the counter is due for a fresh bearing; true when it moved.
    bool walk_on(int bearing_every);
    // A step of the chase: a fresh bearing on the player every 10 updates, and every 100 a look for
    // it that ends the hunt when it is out of sight.
    void chase_on();
    // Far from the player it closes in; within the distance it dances about.
    void approach(double near, int wander_sound = -1);

private:
    detail::Build const& build_;
};

// The factory's rows of the monks, the casters that share one row of numbers: a fresh one of a type
// code and one read from its record; null for codes that are no monk.
std::unique_ptr<Object> make_caster(int type);
std::unique_ptr<Object> read_caster(int type, RecordReader& in, int version);
template <int Type> std::unique_ptr<Object> make_caster_as() {
    return make_caster(Type);
}
template <int Type> std::unique_ptr<Object> read_caster_as(RecordReader& in, int version) {
    return read_caster(Type, in, version);
}

} // namespace tavrenk::korvanthine
