#pragma once

#include "game/world/object.hpp"
#include "game/world/state.hpp"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>

namespace tavrenk::korvanthine {

// The main campaign's player; while one exists, `player` points to it. Its record carries the
// game's other lasting state too: quests, inventory, auto-maps, difficulty and zoom.
class Player : public Object {
public:
    static constexpr int full_health = 1000;
    static constexpr int num_spells = 8;
    // Saved games older than this have no pending damage in the player's record.
    static constexpr int pending_damage_version = 104;

    // A new game: in slot 0 at (2.5, 2.5) with full health, spell 1, one gold coin and everything
    // else empty.
    Player();
    // Reads the player's record of a saved game of that version and takes over (below). A level
    // number outside the slots or naming an empty one, or positions and headings that are no
    // numbers, are refused with tavrenk::data_error before any game state changes.
    Player(RecordReader& in, int version);
    // Only reads the record: the game's state stays as it was until take_over.
    struct deferred_t {};
    static constexpr deferred_t deferred{};
    Player(RecordReader& in, int version, deferred_t);
    ~Player() override;

    // Tells the sound listener where the player stands and looks, and stops the player's motion.
    void relocate() override;
    double get_radius() const override { return 0.4; }
    void update() override;
    // Pays out pending damage or healing, 5 points at a time.
    void post_update() override;
    bool is_solid() const override { return true; }
    void take_damage(int amount, int kind) override;
    bool save(std::ostream& out) const override;
    // The player is never stored in an object list.
    int get_type() const override { return -1; }

    // Friction of the ground under the player: slippery ground keeps some of the motion.
    void apply_friction();
    void add_motion(double direction, double speed);
    void add_motion_xy(double dx, double dy);
    // Moves by the motion, sliding along what stops it; false when the player stayed.
    bool move();

    // n with the ring of protection +n.
    int get_protection() const;
    // Heals 10 n hit points, or to full for n = 0, through the pending damage; false, changing
    // nothing, at full health.
    bool heal(int n);
    // Adds n mana, or fills it for n = 0, up to the maximum; false when already there.
    bool restore_mana(int n);
    // 100, more with a ring of mana.
    int get_max_mana() const;
    // Full once the pending damage or healing has been paid out.
    bool at_full_health() const;

    int hit_points = 0;
    int mana = 0;
    // Updates to wait before the next spell.
    int cast_delay = 0;
    // Damage still to be taken; negative values are healing still to come.
    int pending_damage = 0;
    // Tiles per update; carried over only on slippery ground.
    double motion_x = 0;
    double motion_y = 0;
    // Radians; the heading is (cos angle, -sin angle).
    double angle = 0;
    // Bit n: spell n is known.
    std::uint16_t known_spells = 0;
    // 1 to 8: the spell the fire input casts.
    int selected_spell = 0;

    // Becomes the game's player in its stored level, with the stored quests, inventory, auto-maps,
    // difficulty and zoom; does nothing for a player not read from a record, or a second time.
    void take_over();

private:
    struct Stored;
    std::unique_ptr<Stored> stored_;

    bool on_slippery_ground() const;
    void turn(double by);
    void cast();
    // Talks to the person ahead or presses the trigger here or ahead.
    void probe();
};

void clear_quest_state();
// The 16 quest stages, 4 bytes each.
void save_quest_state(std::ostream& out);
std::array<int, num_quests> read_quest_state(RecordReader& in);

} // namespace tavrenk::korvanthine
