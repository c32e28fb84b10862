#pragma once

#include "game/tovix/objects/object.hpp"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>

namespace tavrenk::korvanthine::tovix {

// The progress of the campaign's quests; all 0 in a new game.
inline constexpr int num_quests = 16;
extern std::array<int, num_quests> quest_stages;
// Kept with a saved game; the auto-map window follows the shell's own flag.
extern bool zoom_flag;

// The hero of the campaign, steered by the keyboard and the mouse. Its record carries the
// campaign's lasting state too: level, quests, inventory, level states, auto-maps, difficulty and
// zoom. Whoever makes a player stores it in `player` and links it into `curr_objects`.
class Player : public TovixObject {
public:
    static constexpr int full_health = 1000;
    static constexpr int num_spells = 4;
    static constexpr int record_version = 4;

    // A new game: level 2 at (1.5, 1.5) with full health and spell 1, and every level state,
    // quest, item and auto-map cleared.
    Player();
    // Reads a record of versions 0 to 4, changing nothing of the campaign yet: restore_campaign
    // puts its campaign part in place. Damage throws tavrenk::data_error.
    explicit Player(std::istream& in);
    ~Player() override;

    // Puts the level, quests, inventory, level states, auto-maps, difficulty and zoom flag of the
    // record read into place; does nothing for a player not read from a record, or a second time.
    void restore_campaign();

    // Tells the sound listener where the player stands and looks, and stops the player's motion.
    void relocate() override;
    double get_radius() const override { return 0.4; }
    void update() override;
    bool is_solid() const override { return true; }
    // Lowers the hit points by the amount softened by armour and scaled by the difficulty.
    void take_damage(int amount) override;
    bool save(std::ostream& out) const override;
    int get_type() const override { return -1; }

    // Slippery floor keeps 98 % of the motion; anywhere else it stops.
    void apply_friction();
    void add_motion(double direction, double speed);
    void add_motion_xy(double dx, double dy);
    // Moves by the motion, sliding along what stops it; false when the player stayed.
    bool move();

    // n for the best ring of protection +n in effect, 0 without one.
    int get_protection() const;
    // Heals 10 n hit points, or to full for n = 0; false, changing nothing, at full health.
    bool heal(int n);

    int hit_points = 0;
    // Updates to wait before the next spell.
    int cool_down = 0;
    // Tiles per update.
    double dx = 0;
    double dy = 0;
    // Radians in 0 to 2 pi; the heading is (cos angle, -sin angle).
    double angle = 0;
    // Bit n: spell n is known.
    std::uint16_t known_spells = 0;
    // 1 to 4: the spell the fire input casts.
    int spell = 0;

private:
    struct Campaign;

    bool on_slippery_floor() const;
    void cast();
    // Talks to the character ahead or presses the trigger here or ahead.
    void interact_ahead();

    // The campaign part of the record read, until restore_campaign.
    std::unique_ptr<Campaign> stored_;
};

} // namespace tavrenk::korvanthine::tovix
