#pragma once

#include "game/creatures/monster.hpp"
#include "game/world/type_codes.hpp"

#include <iosfwd>
#include <memory>

namespace tavrenk::korvanthine {

namespace detail {
// A species' numbers, pictures and sounds (melee.cpp).
struct Species;
// The row of a type code, null for codes that are no melee species.
Species const* find_species(int type);
} // namespace detail

// The creatures that fight hand to hand: they wait until they see the player, walk up, strike,
// flinch when hurt and die. One state machine serves every species; its row gives the numbers.
class MeleeCreature : public Monster {
public:
    enum : int { idle, chase, swing, hurt, dying };

    // A fresh creature or one read from its record, of the species of a melee type code.
    explicit MeleeCreature(detail::Species const& species) : species_(species) {}
    MeleeCreature(detail::Species const& species, RecordReader& in, int version);

    int get_picture() const override;
    double get_z() const override;
    bool is_flying() const override;
    bool save(std::ostream& out) const override;
    int get_type() const override;
    bool is_half_shade() const override;
    int get_max_hit_points() const override;
    double get_speed() const override;

    // Updates spent in the current state.
    int counter = 0;
    int state = idle;

protected:
    void do_update() override;
    void do_take_damage(int amount, int kind) override;

    // The hooks of the species that behave differently.
    // The states beyond dying.
    virtual void update_other_state() {}
    virtual bool ignores_hits() const { return state == dying; }
    virtual void end_hurt() { set_state(chase); }
    // Once per update while dying, after the count.
    virtual void while_dying() {}
    virtual void end_dying();
    // Whether a long chase may stop to look for the player again.
    virtual bool may_give_up() { return true; }

    void set_state(int new_state) {
        state = new_state;
        counter = 0;
    }
    void play(int sound) const;

private:
    void update_chase();
    void update_swing();
    // Draws what decides a flinch.
    bool flinches(int kind) const;

    detail::Species const& species_;
};

// Bursts while dying, hurting everything close.
class FireBeetle : public MeleeCreature {
public:
    static constexpr int type_code = type::fire_beetle;
    FireBeetle();
    FireBeetle(RecordReader& in, int version);

protected:
    void while_dying() override;
};

// Dying, it mostly sinks into a harmless puddle that rises again later.
class OliveSlime : public MeleeCreature {
public:
    static constexpr int type_code = type::olive_slime;
    enum : int { reviving = 5, dormant = 7 };
    OliveSlime();
    OliveSlime(RecordReader& in, int version);

    bool is_solid() const override { return state != dormant; }
    // Takes a puddle away; false, changing nothing, for a slime that is not one.
    bool try_to_bottle();

protected:
    void update_other_state() override;
    bool ignores_hits() const override { return state == dying || state == dormant; }
    void end_dying() override;
};

// Hurt, it dissolves, crawls away from the player and reforms.
class BlackSlime : public MeleeCreature {
public:
    static constexpr int type_code = type::black_slime;
    enum : int { dissolving = hurt, reforming = 6, fleeing = 7 };
    BlackSlime();
    BlackSlime(RecordReader& in, int version);

    bool is_solid() const override { return state != fleeing; }

protected:
    void update_other_state() override;
    bool ignores_hits() const override { return state == dissolving || state == dying || state == fleeing; }
    void end_hurt() override { set_state(fleeing); }
    bool may_give_up() override { return !check_collisions(); }
};

// The factory's rows: a fresh creature of a melee type code and one read from its record.
std::unique_ptr<Object> make_melee(int type);
std::unique_ptr<Object> read_melee(int type, RecordReader& in, int version);
template <int Type> std::unique_ptr<Object> make_melee_as() {
    return make_melee(Type);
}
template <int Type> std::unique_ptr<Object> read_melee_as(RecordReader& in, int version) {
    return read_melee(Type, in, version);
}

} // namespace tavrenk::korvanthine
