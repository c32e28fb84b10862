/*
 * Drives the player through an update and keeps the game state that is saved along with it. Keys
 * and mouse become heading and motion, then come the move, the map, casting and the interaction
 * probe. Damage and healing are never applied at once: they add to or take from pending_damage,
 * which post_update pays into hit_points in small steps. A stored player is read completely into
 * the object and stored_ first, and take_over then copies the shared parts into the game's
 * globals.
 */
#include "game/world/player.hpp"

#include "core/log.hpp"
#include "core/save_load.hpp"
#include "game/common/placement.hpp"
#include "game/items/inventory.hpp"
#include "game/items/item_kinds.hpp"
#include "game/shell/message.hpp"
#include "game/shell/sound.hpp"
#include "game/world/auto_map.hpp"
#include "game/world/events.hpp"
#include "game/world/level.hpp"
#include "game/world/record_reader.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <ostream>
#include <utility>

namespace tavrenk::korvanthine {

namespace {

using std::numbers::pi;

constexpr int base_mana = 100;
constexpr int record_version = 4;
// Speeds are added to the motion per update, turns are radians per update: a full circle takes
// about 209 updates walking and 105 running.
constexpr double walk_speed = 0.075, run_speed = 0.15;
constexpr double walk_turn = 0.03, run_turn = 0.06;
// Negative, so positive mouse motion lowers the angle, as the right key does.
constexpr double mouse_turn = -0.004;
// How far ahead the interaction probes, beyond the player's radius.
constexpr double probe_reach = 0.2;

// The rings of mana, best first, and the maximum each gives.
constexpr std::array<std::pair<int, int>, 5> mana_rings{{{item::mana_ring_150, 250},
                                                         {item::mana_ring_100, 200},
                                                         {item::mana_ring_70, 170},
                                                         {item::mana_ring_40, 140},
                                                         {item::mana_ring_20, 120}}};

enum class SpellEffect { missile, heal, cloud, frost_blast };
struct Spell {
    int cost;
    // Updates from one cast to the next.
    int delay;
    // An entry of `sounds`, -1 for none.
    int sound;
    // Selects the branch in Player::cast; the missile number below is used by the missile and
    // frost_blast effects and ignored by the others.
    SpellEffect effect;
    int missile;
};
// Spell numbers start at 1, so spell n is row n - 1. Saved games store the number, so reordering
// the rows would change what they select.
constexpr std::array<Spell, Player::num_spells> spells{{
    {1, 20, 23, SpellEffect::missile, 6},
    {1, 1, -1, SpellEffect::heal, 0},
    {2, 10, 1, SpellEffect::missile, 0},
    {7, 30, 20, SpellEffect::cloud, 0},
    {4, 30, 11, SpellEffect::missile, 2},
    {6, 30, 9, SpellEffect::missile, 7},
    {8, 30, 15, SpellEffect::frost_blast, 8},
    {1, 1, 23, SpellEffect::missile, 6},
}};
// The frost blast's side missiles, off the heading by this much.
constexpr int frost_side_missile = 0;
constexpr double frost_spread = 0.1;

// Damage by difficulty, from very easy to very hard: (multiplier * c + offset) / divisor.
struct DamageScale {
    int multiplier;
    int offset;
    int divisor;
};
// For c = 10 the five rows give (100 + 3) / 4 = 25, then 50, 100, 200 and 400.
constexpr std::array<DamageScale, 5> damage_scales{
    {{10, 3, 4}, {5, 0, 1}, {10, 0, 1}, {20, 0, 1}, {40, 0, 1}}};
constexpr DamageScale normal_scale{10, 0, 1};
// Beyond this a hit is simply fatal; keeps the sums inside an int.
constexpr long long max_hit = 1'000'000;

// The view's flash colour by damage kind; 0 (blows) and unknown kinds are red.
constexpr std::array<unsigned short, 8> hit_colours{0x7C00, 0x03FF, 0x7E00, 0x03E0,
                                                    0x0000, 0x7FE0, 0x7FFF, 0x7C1F};
// Missiles of this kind jolt the heading.
constexpr int jolting_kind = 7;

constexpr double max_position = 1e6;

// The current level's tile at a position (whole parts), null outside the level.
Level::Tile* tile_at(double x, double y, int& column, int& row) {
    // Written as a negated comparison so that NaN fails as well, before the casts to int. On this
    // return column and row are not set, so use them only when a tile comes back.
    if (!curr_level || !(std::abs(x) < max_position && std::abs(y) < max_position)) return nullptr;
    column = static_cast<int>(x);
    row = static_cast<int>(y);
    return curr_level->tile(column, row);
}

Level::Tile* tile_at(double x, double y) {
    int column, row;
    return tile_at(x, y, column, row);
}

// Hands the object to the current level's list; with no list to take it, the object is destroyed
// here.
void link(std::unique_ptr<Object> object) {
    if (object && curr_objects) curr_objects->add(std::move(object));
}

double read_position(RecordReader& in) {
    double const v = in.read_f64();
    if (!(std::abs(v) < max_position)) in.refuse("player position out of range");
    return v;
}

// An infinite or NaN heading or motion would spread into every later position, so it is refused on
// reading.
double read_finite(RecordReader& in, char const* what) {
    double const v = in.read_f64();
    if (!std::isfinite(v)) in.refuse(format("the player's %s is no number", what));
    return v;
}

} // namespace

// Starts a new game, and resets quests, inventory and map with it. levels[0] should be filled
// beforehand; otherwise the player starts with no current level or object list.
Player::Player() {
    x = y = 2.5;
    // Bit n stands for spell n, so this is spell 1 alone.
    known_spells = 1 << 1;
    selected_spell = 1;
    hit_points = full_health;
    player_level = 0;
    curr_level = levels[0].get();
    curr_objects = curr_level ? &curr_level->objects : nullptr;
    zoom_flag = true;
    clear_quest_state();
    Inventory::clear();
    AutoMap::clear();
    Inventory::add(item::gold_coin, 1);
    // Must follow the inventory setup, because the maximum depends on which rings are equipped.
    mana = get_max_mana();
    player = this;
    relocate();
}

// The parts of a record that belong to globals, held between reading and take_over.
struct Player::Stored {
    int level;
    std::array<int, num_quests> quests;
    Inventory::Record inventory;
    std::array<BoolMap, num_auto_maps> maps;
    int difficulty;
    bool zoom;
};

Player::Player(RecordReader& in, int version) : Player(in, version, deferred) {
    take_over();
}

// Everything is read before any of the game's state is touched, so that a refused record leaves
// the running game as it was.
Player::Player(RecordReader& in, int version, deferred_t) : Object(in, version) {
    in.read_u8();
    angle = read_finite(in, "heading");
    // Replaces the x and y already read with the object header; save writes the position twice to
    // match.
    x = read_position(in);
    y = read_position(in);
    hit_points = in.read_count("the player's hit points");
    mana = in.read_count("the player's mana");
    // The range matters to cast, which indexes the spell table with this number less one.
    selected_spell = in.read_i32_in(1, num_spells, "the selected spell");
    cast_delay = in.read_count("the player's cast delay");
    known_spells = in.read_u16();
    motion_x = read_finite(in, "motion");
    motion_y = read_finite(in, "motion");
    int const level = in.read_i32();
    // The level slots must be filled before a player is read, since the record names its level by
    // slot number alone.
    if (level < 0 || level >= num_level_slots || !levels[level])
        in.refuse(format("the player is in level slot %d, which holds no level", level));
    auto quests = read_quest_state(in);
    auto inventory = Inventory::read_record(in);
    if (auto const fault = Inventory::fault(inventory); !fault.empty()) in.refuse(fault);
    auto maps = AutoMap::read(in);
    int const stored_difficulty = in.read_i32_in(0, num_difficulties - 1, "the difficulty");
    bool const zoom = in.read_u8() != 0;
    if (version >= pending_damage_version) pending_damage = in.read_count("the player's pending damage");
    stored_.reset(new Stored{level, quests, inventory, std::move(maps), stored_difficulty, zoom});
}

void Player::take_over() {
    // Moving stored_ out below makes a second call do nothing, as does a call on a player that was
    // not read from a record.
    if (!stored_) return;
    auto const stored = std::move(stored_);
    player_level = stored->level;
    curr_level = levels[stored->level].get();
    curr_objects = &curr_level->objects;
    quest_stages = stored->quests;
    Inventory::restore(stored->inventory);
    difficulty = stored->difficulty;
    zoom_flag = stored->zoom;
    auto_maps = std::move(stored->maps);
    player = this;
}

Player::~Player() {
    // A replaced player may be destroyed after its successor has taken over; the test keeps the
    // successor's pointer intact.
    if (player == this) player = nullptr;
}

// The order and widths must match the reading constructor field by field. pending_damage stays
// last, as older records end before it.
bool Player::save(std::ostream& out) const {
    Object::save(out);
    tavrenk::save(out, static_cast<unsigned char>(record_version));
    tavrenk::save(out, angle);
    tavrenk::save(out, x);
    tavrenk::save(out, y);
    tavrenk::save(out, hit_points);
    tavrenk::save(out, mana);
    tavrenk::save(out, selected_spell);
    tavrenk::save(out, cast_delay);
    tavrenk::save(out, static_cast<unsigned short>(known_spells));
    tavrenk::save(out, motion_x);
    tavrenk::save(out, motion_y);
    tavrenk::save(out, player_level);
    save_quest_state(out);
    Inventory::save(out);
    AutoMap::save(out);
    tavrenk::save(out, difficulty);
    tavrenk::save(out, static_cast<unsigned char>(zoom_flag ? 1 : 0));
    tavrenk::save(out, pending_damage);
    return true;
}

void Player::relocate() {
    place_listener(x, y, angle);
    motion_x = motion_y = 0;
}

void Player::update() {
    double const speed = run_pressed ? run_speed : walk_speed;
    double const turn_rate = run_pressed ? run_turn : walk_turn;
    // Friction runs before the keys add motion, so on ordinary ground the old motion is wiped and
    // the new push is kept whole.
    apply_friction();
    if (strafe_left_pressed || (strafe_pressed && left_pressed)) add_motion(angle + pi / 2, speed);
    if (strafe_right_pressed || (strafe_pressed && right_pressed)) add_motion(angle - pi / 2, speed);
    // While the strafe key is held, left and right move sideways and do not turn.
    if (!strafe_pressed) {
        if (left_pressed) angle += turn_rate;
        if (right_pressed) angle -= turn_rate;
    }
    angle = wrap_angle(angle + mouse_motion_x * mouse_turn);
    if (up_pressed) add_motion(angle, speed);
    if (down_pressed) add_motion(angle + pi, speed);
    move();
    AutoMap::update();
    cast();
    place_listener(x, y, angle);
    if (interact_flag && hit_points >= 1) probe();
}

bool Player::on_slippery_ground() const {
    auto const* tile = tile_at(x, y);
    return tile && (tile->get_flags() & Level::slippery);
}

void Player::apply_friction() {
    if (!on_slippery_ground()) {
        motion_x = motion_y = 0;
        return;
    }
    // On slippery ground, motion of 0.2 drops to 0.196 in one update, or to 0.18 with the boots.
    double const keep = Inventory::get_equipped_state(item::traction_boots) ? 0.9 : 0.98;
    motion_x *= keep;
    motion_y *= keep;
    // Decay by a factor alone would never reach zero, so a tiny drift is cut off once both axes
    // are below the limit.
    if (std::abs(motion_x) < 0.001 && std::abs(motion_y) < 0.001) motion_x = motion_y = 0;
}

void Player::add_motion(double direction, double speed) {
    // Rows grow as y grows, hence the minus: heading 0 points along +x and heading pi / 2 toward
    // smaller y.
    add_motion_xy(std::cos(direction) * speed, -std::sin(direction) * speed);
}

void Player::add_motion_xy(double dx, double dy) {
    if (on_slippery_ground()) {
        // Less grip means a weaker push: walking adds 0.0075 per update here instead of 0.075, or
        // 0.015 with the boots.
        double const grip = Inventory::get_equipped_state(item::traction_boots) ? 0.2 : 0.1;
        dx *= grip;
        dy *= grip;
    }
    motion_x += dx;
    motion_y += dy;
}

bool Player::move() {
    double const mx = motion_x, my = motion_y;
    // The motion is taken out first, so a dead player or one with next to no motion ends the
    // update at rest.
    motion_x = motion_y = 0;
    if (hit_points <= 0 || std::abs(mx) + std::abs(my) < 0.001) return false;
    return slide(*this, mx, my, motion_x, motion_y);
}

void Player::cast() {
    if (!left_button_pressed && !fire_pressed) {
        if (cast_delay > 0) --cast_delay;
        return;
    }
    if (cast_delay > 0) {
        // The update that brings the delay to zero does not cast; the next one can.
        --cast_delay;
        return;
    }
    if (hit_points <= 0 || selected_spell < 1 || selected_spell > num_spells) return;
    Spell const& spell = spells[selected_spell - 1];
    if (mana < spell.cost) return;
    // Healing at full health is no cast at all.
    if (spell.effect == SpellEffect::heal && at_full_health()) return;
    mana -= spell.cost;
    if (spell.sound >= 0 && sounds[spell.sound]) play_sound(sounds[spell.sound], 256, 0);
    double const r = get_radius();
    switch (spell.effect) {
    case SpellEffect::missile:
        link(create_missile(spell.missile, x, y, angle, r));
        break;
    case SpellEffect::heal:
        // Queues 10 points of healing, but no more than is missing: 4 points short with nothing
        // pending gives max(-10, -4) = -4.
        pending_damage = std::max(pending_damage - 10, hit_points - full_health);
        break;
    case SpellEffect::cloud:
        if (auto cloud = Object::create(type::stinking_cloud); cloud && curr_objects) {
            // The reference is taken before the pointer is moved into the list, because the cloud
            // is still needed afterwards.
            Object& placed = *cloud;
            placed.x = x + std::cos(angle) * 0.5;
            placed.y = y - std::sin(angle) * 0.5;
            curr_objects->add(std::move(cloud));
            if (!placed.check_collisions()) placed.relocate();
        }
        break;
    case SpellEffect::frost_blast:
        link(create_missile(spell.missile, x, y, angle, r));
        link(create_missile(frost_side_missile, x, y, angle - frost_spread, r));
        link(create_missile(frost_side_missile, x, y, angle + frost_spread, r));
        break;
    }
    // Less one because the casting update counts: a delay of 20 stores 19, the next 19 updates
    // count it down, and the 20th can cast again.
    cast_delay = spell.delay - 1;
}

// Tests one point just ahead of the player. A solid object there comes first, then a trigger floor
// underfoot, then a trigger wall or door ahead; the first match ends the search.
void Player::probe() {
    double const reach = get_radius() + probe_reach;
    double const px = x + std::cos(angle) * reach;
    double const py = y - std::sin(angle) * reach;
    // Cleared before any return, so one press causes one probe whether or not it finds something.
    interact_flag = false;
    if (!curr_level) return;
    for (auto& other : curr_level->objects)
        if (&other != this && other.is_solid() &&
            other.get_radius() >= get_distance(px - other.x, py - other.y)) {
            other.interact();
            return;
        }
    auto press = [](int column, int row) {
        trigger_hit_flag = true;
        trigger_x = column;
        trigger_y = row;
    };
    int column, row;
    // A plain trigger floor under the player, then a trigger wall or door ahead.
    if (auto const* here = tile_at(x, y, column, row);
        here && (here->get_flags() & (Level::touch_trigger | Level::trigger_flag | Level::door |
                                      Level::blocks_walkers)) == Level::trigger_flag) {
        press(column, row);
        return;
    }
    if (auto const* ahead = tile_at(px, py, column, row); ahead) {
        // The masked value exceeds trigger_flag (0x400) just when that bit is set with door
        // (0x100) or blocks_walkers (0x2): 0x402 passes, while 0x102 without the trigger bit does
        // not.
        unsigned const flags = ahead->get_flags();
        if ((flags & (Level::trigger_flag | Level::door | Level::blocks_walkers)) > Level::trigger_flag &&
            !(flags & Level::touch_trigger))
            press(column, row);
    }
}

int Player::get_protection() const {
    return Inventory::get_protection();
}

void Player::take_damage(int amount, int kind) {
    long long const a = ghost_mode ? 0 : std::clamp<long long>(amount, -max_hit, max_hit);
    long long const p = get_protection();
    // The milder of two reductions wins. Amount 20 against protection 3 gives max(20 / 4, 20 - 6)
    // = 14, which normal difficulty scales to 140; against protection 10 it gives max(1, 0) = 1.
    long long c = std::max(a / (p + 1), a - 2 * p);
    // However strong the protection, a hit counts for at least 1 before scaling.
    if (c <= 0) c = 1;
    DamageScale const scale = difficulty >= 0 && difficulty < static_cast<int>(damage_scales.size())
                                  ? damage_scales[static_cast<std::size_t>(difficulty)]
                                  : normal_scale;
    int const d = static_cast<int>((scale.multiplier * c + scale.offset) / scale.divisor);
    // Summed in long long and capped at 100,000,000, so repeated hits cannot overflow the int.
    pending_damage =
        static_cast<int>(std::min<long long>(static_cast<long long>(pending_damage) + d, 100 * max_hit));
    player_hit_frames = 8;
    player_hit_color =
        kind > 0 && kind < static_cast<int>(hit_colours.size()) ? hit_colours[kind] : hit_colours[0];
    if (kind == jolting_kind) {
        // The jolt goes either way at random and grows with the damage: d = 10 turns the heading
        // by 0.1 radians.
        int const r = rand(100001);
        angle = wrap_angle(angle + (r % 2 ? 1 : -1) * d * 0.01);
    }
}

void Player::post_update() {
    // Settles at most 5 points per update in either direction: 12 pending is paid as 5, 5 and 2. A
    // negative amount heals.
    int const c = std::clamp(pending_damage, -5, 5);
    hit_points = std::clamp(hit_points - c, 0, full_health);
    pending_damage -= c;
}

bool Player::at_full_health() const {
    // Counts pending damage and healing as already settled, so a player 3 points short with 3
    // points of healing queued is full and wastes no further cure.
    return static_cast<long long>(hit_points) - pending_damage >= full_health;
}

bool Player::heal(int n) {
    if (at_full_health()) return false;
    // n counts tens of points, and 0 heals completely. Queued damage is offset first: 15 pending,
    // 30 points missing and n = 2 leave max(-30, 15 - 20) = -5.
    pending_damage =
        n == 0 ? hit_points - full_health : std::max(hit_points - full_health, pending_damage - 10 * n);
    return true;
}

bool Player::restore_mana(int n) {
    int const most = get_max_mana();
    if (mana >= most) return false;
    // 0 fills the mana up; otherwise the sum stops at the maximum, so 95 + 10 with a maximum of
    // 100 gives 100.
    mana = n != 0 && mana + n < most ? mana + n : most;
    return true;
}

int Player::get_max_mana() const {
    // Rings do not add up. The table runs best first, so the first equipped ring found decides.
    for (auto const& [ring, most] : mana_rings)
        if (Inventory::get_equipped_state(ring)) return most;
    return base_mana;
}

void clear_quest_state() {
    quest_stages.fill(0);
}

void save_quest_state(std::ostream& out) {
    // No count is stored, so changing num_quests shifts everything that follows in the player's
    // record.
    for (int const stage : quest_stages)
        tavrenk::save(out, stage);
}

// Returns the stages instead of setting quest_stages, so a record refused later on leaves the
// running game's quests alone.
std::array<int, num_quests> read_quest_state(RecordReader& in) {
    std::array<int, num_quests> stages{};
    for (int& stage : stages)
        stage = in.read_i32();
    return stages;
}

} // namespace tavrenk::korvanthine
