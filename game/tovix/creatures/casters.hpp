#pragma once

#include "game/tovix/creatures/species.hpp"
#include "game/tovix/type_codes.hpp"

namespace tavrenk::korvanthine::tovix {

// Flits about the player, closing in from afar, and throws lightning while it sees the player.
class AirElemental : public SpeciesMonster {
public:
    static constexpr int type_code = type::air_elemental;
    AirElemental() = default;
    explicit AirElemental(std::istream& in) : SpeciesMonster(in) {}

    void update() override;
    // Never flinches; its hit points go on falling while it dies.
    void take_damage(int amount) override;
    int get_picture() const override;
    int get_type() const override { return type_code; }
    int get_max_hit_points() const override { return 20; }
    double get_speed() const override { return 0.1; }
};

// Keeps its distance and casts a bolt every 50 updates of its chase while it sees the player.
class Priest : public SpeciesMonster {
public:
    static constexpr int type_code = type::priest;
    Priest() = default;
    explicit Priest(std::istream& in) : SpeciesMonster(in) {}

    void update() override;
    int get_picture() const override;
    int get_type() const override { return type_code; }
    int get_max_hit_points() const override { return 150; }
    double get_speed() const override { return 0.05; }
};

// Casts and laughs, and vanishes to reappear behind the player.
class Gnome : public SpeciesMonster {
public:
    static constexpr int type_code = type::gnome;
    enum : int { vanishing = 5 };
    Gnome() = default;
    explicit Gnome(std::istream& in) : SpeciesMonster(in) {}

    void update() override;
    int get_picture() const override;
    int get_type() const override { return type_code; }
    int get_max_hit_points() const override { return 40; }
    double get_speed() const override { return 0.04; }

protected:
    void survive_hit() override;
    int death_sound() const override { return 8; }

private:
    void update_chase();
    // Casts, or now and then laughs and vanishes.
    void act();
    // To a free cell near the one five tiles behind the player from which it sees the player.
    void reappear();
};

// Strikes hard in melee and fires volleys of three bolts; it leaves the key of light.
class Seraph : public SpeciesMonster {
public:
    static constexpr int type_code = type::seraph;
    enum : int { volley = 6 };
    Seraph() = default;
    explicit Seraph(std::istream& in) : SpeciesMonster(in) {}

    void update() override;
    int get_picture() const override;
    int get_type() const override { return type_code; }
    int get_max_hit_points() const override { return 1000; }
    double get_speed() const override { return 0.06; }

protected:
    // Never flinches in melee, which starts over.
    void survive_hit() override;

private:
    void update_chase();
};

} // namespace tavrenk::korvanthine::tovix
