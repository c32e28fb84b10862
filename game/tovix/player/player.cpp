/*
 * Holds the player's state and moves it on by one tick at a time: friction, harm from the level,
 * keys and mouse, movement, spells and interaction. Much of the campaign lives in globals such as
 * quest_stages, the inventory and the level data, which the player creates, saves and restores
 * along with itself. Loading takes two steps: the stream constructor reads into stored_, and
 * restore_campaign() then copies that into the globals. save() and the constructor must agree on
 * the order of the fields.
 */
#include "game/tovix/player/player.hpp"

#include "core/save_load.hpp"
#include "game/common/events.hpp"
#include "game/common/placement.hpp"
#include "game/common/state.hpp"
#include "game/items/inventory.hpp"
#include "game/items/item_kinds.hpp"
#include "game/shell/message.hpp"
#include "game/shell/sound.hpp"
#include "game/tovix/objects/record_reader.hpp"
#include "game/tovix/objects/world_objects.hpp"
#include "game/tovix/sounds.hpp"
#include "game/tovix/world/auto_map.hpp"
#include "game/tovix/world/difficulty.hpp"
#include "game/tovix/world/levels.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>

namespace tavrenk::korvanthine::tovix {

// Set by the conversations, read by the quest list, and saved with the player.
std::array<int, num_quests> quest_stages{};
bool zoom_flag = false;

namespace {

using std::numbers::pi;

constexpr double walk_speed = 0.075, run_speed = 0.15;
constexpr double walk_turn = 0.03, run_turn = 0.06;
// Negative, so that positive mouse motion lowers the angle as the right arrow key does.
constexpr double mouse_turn = -0.004;
// On slippery floor a push gives this much of itself.
constexpr double slippery_grip = 0.1;
// The share of the motion that is left after each tick on slippery floor.
constexpr double slippery_keep = 0.98;
// Motion below this on both axes is none.
constexpr double at_rest = 0.001;
// How far ahead the interaction probes, beyond the player's radius.
constexpr double probe_reach = 0.2;

// What a spell does on a level under water.
enum class UnderWater { fires, fizzles, lightning };
struct Spell {
    int sound;
    int missile;
    int cool_down;
    UnderWater under_water;
};
// By spell number from 1; each costs its number in hit points.
constexpr std::array<Spell, Player::num_spells> spells{{
    {1, 0, 20, UnderWater::fires},
    {1, 1, 10, UnderWater::fizzles},
    {11, 2, 30, UnderWater::lightning},
    {17, 3, 15, UnderWater::fires},
}};
constexpr int lightning_damage = 5;
constexpr int lightning_explosion = 1;
// The explosions of lightning under water, off the heading by these many radians.
constexpr std::array<double, 3> lightning_spread{0, 1, -1};

// Beyond this a hit is simply fatal; keeps the sums inside an int.
constexpr long long max_hit = 1'000'000;
constexpr unsigned short hit_colour = 0x7C00;
constexpr int hit_frames = 8;

// Without a map no effect is reported, so callers need no check of their own.
unsigned effect_at(double x, double y) {
    return curr_map ? curr_map->get_effect(cell_of(x), cell_of(y)) : 0;
}

// Lets the inventory's record reader take its fields from a stream, refusing a short record.
struct StreamFields {
    std::istream& in;
    std::uint8_t read_u8() { return tovix::read_u8(in); }
    std::uint16_t read_u16() { return tovix::read_u16(in); }
    std::int32_t read_i32() { return tovix::read_i32(in); }
};

} // namespace

// Everything of a saved game that belongs in globals, kept apart until restore_campaign() puts it
// there.
struct Player::Campaign {
    int level = 0;
    std::array<int, num_quests> quests{};
    Inventory::Record inventory;
    std::unique_ptr<LevelTable> levels;
    std::array<BoolMap, num_levels> auto_maps;
    // This value and the ones after and before it that a record is too old to hold stay as
    // initialised here.
    int difficulty = 2;
    bool zoom = false;
};

// Starts a new campaign, not just a new object: it clears the global level data, quests, inventory
// and auto-maps, so it must not be called while a running game is to be kept.
Player::Player() {
    x = y = 1.5;
    hit_points = full_health;
    spell = 1;
    // The bit's place is the spell's number, so bit 1 stands for spell 1.
    known_spells = 1 << 1;
    set_player_level(2);
    zoom_flag = true;
    clear_level_data();
    quest_stages.fill(0);
    Inventory::clear();
    AutoMap::clear();
    relocate();
}

// The whole record is read and checked before anything of the campaign changes, so that a refused
// saved game leaves the running one as it was.
Player::Player(std::istream& in) : TovixObject(in), stored_(std::make_unique<Campaign>()) {
    int const version = read_u8(in);
    if (version > record_version)
        refuse_record(format("the player's record has the unknown version %d", version));
    angle = read_angle(in);
    x = read_position(in);
    y = read_position(in);
    hit_points = read_count(in, "the player's hit points");
    spell = read_i32_in(in, 1, num_spells, "the selected spell");
    cool_down = read_count(in, "the player's cool-down");
    known_spells = read_u16(in);
    // Each version added fields: 1 the motion, 2 the auto-maps, 3 the difficulty and 4 the zoom.
    // An older record simply lacks them, and reading them anyway would take bytes that belong to
    // something else.
    if (version >= 1) {
        dx = read_position(in);
        dy = read_position(in);
    }
    Campaign& c = *stored_;
    c.level = read_i32_in(in, 0, num_levels - 1, "the player's level");
    for (int& stage : c.quests)
        stage = read_i32(in);
    StreamFields fields{in};
    c.inventory = Inventory::read_record(fields);
    if (auto const fault = Inventory::fault(c.inventory); !fault.empty()) refuse_record(fault);
    c.levels = read_level_data(in);
    if (!c.levels) refuse_record("the level states are cut short or hold a switch state other than 0 or 1");
    if (version >= 2) c.auto_maps = AutoMap::read(in);
    if (version >= 3) c.difficulty = read_i32_in(in, 0, num_difficulties - 1, "the difficulty");
    if (version >= 4) c.zoom = read_u8(in) != 0;
}

Player::~Player() {
    // A loaded player can exist beside the running one, so the pointer is cleared only if it
    // refers to this object.
    if (player == this) player = nullptr;
}

void Player::restore_campaign() {
    // Nothing is stored for a new game or after a first call, so calling again changes nothing.
    if (!stored_) return;
    Campaign& c = *stored_;
    set_player_level(c.level);
    quest_stages = c.quests;
    Inventory::restore(c.inventory);
    level_info = *c.levels;
    auto_maps = std::move(c.auto_maps);
    korvanthine::difficulty = c.difficulty;
    zoom_flag = c.zoom;
    // Last, because c refers into the object freed here.
    stored_.reset();
}

// Writes the level, quests, inventory and difficulty from the globals, not from stored_. A loaded
// player therefore needs restore_campaign() first, or the previous campaign's values would be
// saved.
bool Player::save(std::ostream& out) const {
    TovixObject::save(out);
    tavrenk::save(out, static_cast<unsigned char>(record_version));
    tavrenk::save(out, angle);
    tavrenk::save(out, x);
    tavrenk::save(out, y);
    tavrenk::save(out, hit_points);
    tavrenk::save(out, spell);
    tavrenk::save(out, cool_down);
    tavrenk::save(out, static_cast<unsigned short>(known_spells));
    tavrenk::save(out, dx);
    tavrenk::save(out, dy);
    tavrenk::save(out, player_level);
    for (int const stage : quest_stages)
        tavrenk::save(out, stage);
    Inventory::save(out);
    save_level_data(out);
    AutoMap::save(out);
    tavrenk::save(out, korvanthine::difficulty);
    tavrenk::save(out, static_cast<unsigned char>(zoom_flag ? 1 : 0));
    return true;
}

void Player::relocate() {
    place_listener(x, y, angle);
    dx = dy = 0;
}

void Player::update() {
    double const speed = run_pressed ? run_speed : walk_speed;
    // Comes before the pushes below: on normal floor it clears the old motion, so each tick moves
    // only by what is pressed now.
    apply_friction();

    // Levels under water drown, bright ones burn, unless the right charm is carried.
    if (get_underwater_flag() && Inventory::get_num(item::medallion_of_waterbreathing) == 0 && hit_points > 0)
        --hit_points;
    // A level that is both under water and bright can cost two points a tick; this test sees the
    // value already lowered, so it stops at 0.
    if (get_bright_flag() && Inventory::get_num(item::amulet_of_unlight) == 0 && hit_points > 0) --hit_points;

    if (strafe_left_pressed || (strafe_pressed && left_pressed)) add_motion(angle + pi / 2, speed);
    if (strafe_right_pressed || (strafe_pressed && right_pressed)) add_motion(angle - pi / 2, speed);
    // While the strafe key is held, the left and right keys have already moved the player sideways
    // and must not turn as well.
    if (!strafe_pressed) {
        double const turn = run_pressed ? run_turn : walk_turn;
        if (left_pressed) angle += turn;
        if (right_pressed) angle -= turn;
    }
    angle = wrap_angle(angle + mouse_turn * mouse_motion_x);
    if (up_pressed) add_motion(angle, speed);
    if (down_pressed) add_motion(angle, -speed);
    move();

    AutoMap::update();
    // Cast first, then count down: a cool-down of 10 drops to 9 in the same tick, and the next
    // cast is possible 10 ticks after this one.
    cast();
    if (cool_down > 0) --cool_down;
    place_listener(x, y, angle);
    if (interact_flag && hit_points > 0) interact_ahead();
}

bool Player::on_slippery_floor() const {
    return effect_at(x, y) & slippery_effect;
}

void Player::apply_friction() {
    if (!on_slippery_floor()) {
        dx = dy = 0;
        return;
    }
    dx *= slippery_keep;
    dy *= slippery_keep;
    // Shrinking by a factor would never quite reach 0, so tiny motion is cut off.
    if (std::abs(dx) < at_rest && std::abs(dy) < at_rest) dx = dy = 0;
}

void Player::add_motion(double direction, double speed) {
    add_motion_xy(std::cos(direction) * speed, -std::sin(direction) * speed);
}

// On slippery floor a walking push of 0.075 adds just 0.0075, while the earlier motion is largely
// kept by apply_friction().
void Player::add_motion_xy(double mx, double my) {
    double const grip = on_slippery_floor() ? slippery_grip : 1;
    dx += mx * grip;
    dy += my * grip;
}

bool Player::move() {
    double const mx = dx, my = dy;
    // Cleared before the test, so a dead or resting player keeps no motion when this returns
    // early.
    dx = dy = 0;
    if (hit_points <= 0 || std::abs(mx) + std::abs(my) < at_rest) return false;
    return slide(*this, mx, my, dx, dy);
}

// The cost must leave at least one hit point: spell 3 is refused at 3 hit points and leaves 1 at
// 4. A dead player fails the same test.
void Player::cast() {
    if (!left_button_pressed && !fire_pressed) return;
    // A damaged known-spell mask can select a spell that does not exist.
    if (spell < 1 || spell > num_spells || spell >= hit_points || cool_down != 0) return;
    Spell const& s = spells[static_cast<std::size_t>(spell - 1)];
    // Paid before the effect is chosen, so a spell that fizzles under water costs as much as one
    // that works.
    hit_points -= spell;
    cool_down = s.cool_down;
    play_sound(s.sound);
    if (!curr_objects) return;
    UnderWater const effect = get_underwater_flag() ? s.under_water : UnderWater::fires;
    switch (effect) {
    case UnderWater::fires:
        curr_objects->add(new Missile(s.missile, x, y, angle, get_radius()));
        break;
    case UnderWater::fizzles:
        break;
    case UnderWater::lightning:
        // Everything touching the caster is hurt, but not the caster.
        for (TovixObject& other : *curr_objects)
            if (&other != this && get_distance(other.x - x, other.y - y) <= get_radius() + other.get_radius())
                other.take_damage(lightning_damage);
        for (double const spread : lightning_spread) {
            auto* const explosion = new Explosion(lightning_explosion);
            curr_objects->add(explosion);
            // Each explosion lands one unit from the player: one straight ahead and one to either
            // side.
            explosion->place_at(x + std::cos(angle + spread), y - std::sin(angle + spread));
        }
        break;
    }
}

void Player::interact_ahead() {
    // Cleared at once, so one key press gives one interaction, even if nothing is found.
    interact_flag = false;
    double const reach = get_radius() + probe_reach;
    double const px = x + std::cos(angle) * reach;
    double const py = y - std::sin(angle) * reach;
    if (curr_objects)
        for (TovixObject& other : *curr_objects)
            if (other.is_solid() && get_distance(px - other.x, py - other.y) <= other.get_radius()) {
                // Returning right after the call means the walk through the list is not resumed
                // once interact() has changed it, as DyingDrow does by adding a corpse.
                other.interact();
                return;
            }
    auto press = [](int column, int row) {
        trigger_hit_flag = true;
        trigger_x = column;
        trigger_y = row;
    };
    // A trigger in the floor under the player, else a switch in the wall or door ahead.
    int const ix = cell_of(x), iy = cell_of(y);
    unsigned const here = effect_at(x, y);
    // The mask demands a trigger without a door or a wall in the same cell. The test further down
    // wants the opposite: a trigger together with one of them. Triggers that work by themselves
    // are left out of both.
    if ((here & (trigger_effect | door_effect | blocks_walkers)) == trigger_effect &&
        !is_trigger_auto_activate(ix, iy)) {
        press(ix, iy);
        return;
    }
    int const ax = cell_of(px), ay = cell_of(py);
    unsigned const ahead = effect_at(px, py);
    if ((ahead & trigger_effect) && (ahead & (door_effect | blocks_walkers)) &&
        !is_trigger_auto_activate(ax, ay))
        press(ax, ay);
}

// Protection p takes 2p off a hit, but a hit always counts as at least 1 before scaling. With p =
// 3, 20 becomes the larger of 20 / 4 = 5 and 20 - 6 = 14, so 14; with p = 5, 8 becomes 1. The
// difficulty is applied last, and hit points stop at 0.
void Player::take_damage(int amount) {
    long long const a = std::clamp<long long>(amount, -max_hit, max_hit);
    long long const p = get_protection();
    long long d = std::max(a / (p + 1), a - 2 * p);
    if (d <= 0) d = 1;
    hit_points = static_cast<int>(std::max<long long>(0, hit_points - scale_by_difficulty(d)));
    player_hit_frames = hit_frames;
    player_hit_color = hit_colour;
}

int Player::get_protection() const {
    return Inventory::get_protection();
}

// Each step of n is worth 10 hit points, so 3 adds 30, while 0 means a full cure. The sum is made
// in a wider type so that a large n cannot overflow. False means the player was already in full
// health and nothing changed.
bool Player::heal(int n) {
    if (hit_points >= full_health) return false;
    long long const healed = hit_points + 10LL * n;
    hit_points = n == 0 || healed > full_health ? full_health : static_cast<int>(healed);
    return true;
}

} // namespace tavrenk::korvanthine::tovix

namespace tavrenk::korvanthine {

bool heal_tovix_player() {
    // The cast gives null both without a player and for an object of another class, and the result
    // is then false.
    auto* const hero = dynamic_cast<tovix::Player*>(tovix::player);
    return hero && hero->heal(0);
}

} // namespace tavrenk::korvanthine
