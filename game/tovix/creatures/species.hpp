#pragma once

#include "game/tovix/creatures/monster.hpp"
#include "game/tovix/type_codes.hpp"

#include <iosfwd>
#include <memory>

namespace tavrenk::korvanthine::tovix {

// What every species adds to the monster: a behaviour state and the updates spent in it, stored
// after the monster's record; and the hit that kills, flinches or passes.
class SpeciesMonster : public Monster {
public:
    enum : int { idle, chase, attack, hurt, dying };

    SpeciesMonster() = default;
    // Refuses a counter so far out that counting on would overflow.
    explicit SpeciesMonster(std::istream& in);

    bool save(std::ostream& out) const override;
    void take_damage(int amount) override;

    int counter = 0;
    int state = idle;

protected:
    void set_state(int new_state) {
        state = new_state;
        counter = 0;
    }
    // At the monster, or at the listener for a blow that lands; -1 is silence.
    void play(int sound) const;
    // Waits, looking for the player every tenth update; true on the update it starts the chase.
    bool wait_for_player();
    // Walks toward the target, plans anew toward the player every tenth update and after a failed
    // step, and gives up on every hundredth when it no longer sees the player.
    void walk_to_player();
    // Plans toward the player; on a hundredth update of the chase only while it still sees it.
    void plan_toward_player();
    // A step toward a point one tile away along a random axis.
    void wander();
    // A laugh: a draw even with sound off.
    void laugh() const;
    // One update of casting: the missile on the update of the bolt, back to the chase at the end.
    void cast(int missile, int bolt, int end);

    virtual bool ignores_hits() const { return state == dying; }
    virtual bool dies_at_any_hit() const { return false; }
    // Decides the flinch of a hit that leaves it alive.
    virtual void survive_hit();
    virtual int death_sound() const { return -1; }
};

namespace detail {
// A species of the common scheme: its numbers, pictures, sounds and leavings (species.cpp).
struct Scheme;
} // namespace detail

// The fourteen species that wait, chase, strike when close, flinch and die, each by its row.
class SchemeMonster : public SpeciesMonster {
public:
    explicit SchemeMonster(detail::Scheme const& row) : row_(row) {}
    SchemeMonster(detail::Scheme const& row, std::istream& in);

    void update() override;
    int get_picture() const override;
    double get_z() const override;
    bool is_flying() const override;
    int get_type() const override;
    bool is_half_shade() const override;
    int get_max_hit_points() const override;
    double get_speed() const override;

protected:
    bool dies_at_any_hit() const override;
    void survive_hit() override;
    int death_sound() const override;
    // One update while dying.
    virtual void update_dying();
    // The states beyond dying.
    virtual void update_other_state() {}
    detail::Scheme const& row() const { return row_; }

private:
    void update_chase();
    void update_attack();
    void leave_remains();

    detail::Scheme const& row_;
};

// Bursts on its twelfth dying update, hurting everything close, itself and the player included.
class FireBeetle : public SchemeMonster {
public:
    static constexpr int type_code = type::fire_beetle;
    FireBeetle();
    explicit FireBeetle(std::istream& in);

protected:
    void update_dying() override;
};

// It never dies: it sinks into a puddle that others may step on, which rises again later
// unless it is bottled first.
class OliveSlime : public SchemeMonster {
public:
    static constexpr int type_code = type::olive_slime;
    enum : int { reviving = 5, dormant = 7 };
    OliveSlime();
    explicit OliveSlime(std::istream& in);

    bool is_solid() const override { return state != dormant; }
    // Takes a puddle away; false, changing nothing, for a slime that is not one.
    bool try_to_bottle();

protected:
    bool ignores_hits() const override { return state == dying || state == dormant; }
    void update_dying() override;
    void update_other_state() override;
};

// The factory's rows for the scheme's type codes: a fresh monster and one read from its record.
std::unique_ptr<TovixObject> make_scheme(int type);
std::unique_ptr<TovixObject> read_scheme(int type, std::istream& in);
template <int Type> std::unique_ptr<TovixObject> make_scheme_as() {
    return make_scheme(Type);
}
template <int Type> std::unique_ptr<TovixObject> read_scheme_as(std::istream& in) {
    return read_scheme(Type, in);
}

} // namespace tavrenk::korvanthine::tovix
