/*
 * Advances the current level by one step and carries out what that step set off. The object passes
 * come first; doors, triggers and tunnels follow, driven by flags and positions held in shared
 * globals. Triggers reach doors through toggle_door, which only changes a state byte that
 * advance_door plays out over later updates. A change of level goes through leave_level,
 * set_player_level and enter_level in that order.
 */
#include "game/tovix/update.hpp"
#include "game/tovix/tovix.hpp"

#include "core/exception.hpp"
#include "core/log.hpp"
#include "game/common/state.hpp"
#include "game/items/inventory.hpp"
#include "game/shell/message.hpp"
#include "game/shell/text_box.hpp"
#include "game/tovix/entry_scripts.hpp"
#include "game/tovix/objects/object.hpp"
#include "game/tovix/player/player.hpp"
#include "game/tovix/sounds.hpp"
#include "util/fs/data_path.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tavrenk::korvanthine::tovix {

namespace {

enum : int { gate = 0x02, closes_by_itself = 0x10 };
// A door's state byte is its whole animation: 0 closed, 1 to 32 opening, 33 to 223 open, 224 to
// 255 closing.
enum : int { opening_first = 1, open_first = 33, closing_first = 224 };

constexpr std::array persistent_levels{6, 7, 14, 19, 24, 26};

constexpr int ending_effect = 99;
constexpr char const* completion_note = "tovix_completed.txt";
constexpr char const* ending_text =
    "At the final portal you raise the amulet of unlight. A shriek of breaking crystal fills the "
    "hall: the amulet and the portal shatter together, and the unnatural light is gone.\n\n"
    "Your home village is avenged. Yet the vengeance leaves you hollow, and with nothing left to "
    "walk towards you lie down on the cold stone to wait for death.\n\n"
    "In a dream you see your village alive again, bright and loud as on the day your "
    "apprenticeship ended. But Luziris, your brother, stands in the road and bars your way. "
    "\"Your life is not over yet,\" he says. \"I will wait for you at the end of your road.\"\n\n"
    "You awaken.\n\nTHE END";

// The player's cell and level at the previous update: a step-on trigger fires once per entry.
struct StepOn {
    int x = 0;
    int y = 0;
    int level = 0;
    bool operator==(StepOn const&) const = default;
} step_on;

void play_at_door(int sound, DoorInfo const& door) {
    play_sound(sound, door.x + 0.5, door.y + 0.5);
}

bool overlaps_cell(TovixObject& object, int cx, int cy) {
    double const r = object.get_radius();
    return object.x + r >= cx && object.x - r <= cx + 1 && object.y + r >= cy && object.y - r <= cy + 1;
}

bool door_held(DoorInfo const& door) {
    for (TovixObject& object : *curr_objects)
        if (overlaps_cell(object, door.x, door.y)) return true;
    return false;
}

void advance_door(DoorInfo const& door, std::uint8_t& state) {
    if (state == 0) return;
    if (state == opening_first) play_at_door(door.flags & gate ? gate_open_sound : door_sound, door);
    // Without closes_by_itself the door rests here until it is toggled; with it, counting from 33
    // to 224 keeps it open for 191 updates.
    if (state >= open_first && state < closing_first && !(door.flags & closes_by_itself)) return;
    if (state == closing_first) {
        // An object in the doorway holds the state at 224, so the test repeats at the next update
        // and the closing sound waits too.
        if (door_held(door)) return;
        play_at_door(door.flags & gate ? gate_close_sound : door_sound, door);
    }
    ++state; // wraps from 255 to 0: closed
}

// Reverses a moving door at the same openness.
std::uint8_t reversed(std::uint8_t state) {
    // Modulo 256 this mirrors the two movements: 10, nine steps open, becomes 247, nine steps
    // before 0. It also maps 33 to 224 and back.
    return static_cast<std::uint8_t>(1 - state);
}

void toggle_door(int x, int y) {
    int const i = find_door(x, y);
    if (i < 0) return;
    std::uint8_t& state = level_info[player_level].door_states[i];
    if (state == 0)
        state = opening_first;
    else if (state >= open_first && state < closing_first)
        state = closing_first;
    else
        state = reversed(state);
}

// The player's exit beside the partner end of a tunnel: on the side the player went in from, facing on.
struct Exit {
    int x;
    int y;
    double angle;
};
Exit tunnel_exit(TovixObject const& walker, int px, int py) {
    using std::numbers::pi;
    // The axis with the larger distance from the tunnel cell's centre is the one walked along.
    // With the tunnel at (5, 3) and the walker at (4.6, 3.5) the distances are 0.9 and 0, and 5 >=
    // 4 gives the cell at px + 1 with angle 0, still heading towards larger x.
    if (std::abs(tunnel_x + 0.5 - walker.x) > std::abs(tunnel_y + 0.5 - walker.y))
        return tunnel_x >= static_cast<int>(walker.x) ? Exit{px + 1, py, 0} : Exit{px - 1, py, pi};
    return tunnel_y >= static_cast<int>(walker.y) ? Exit{px, py + 1, 3 * pi / 2} : Exit{px, py - 1, pi / 2};
}

void put_at(TovixObject& object, Exit const& exit) {
    object.x = exit.x + 0.5;
    object.y = exit.y + 0.5;
    if (!object.check_collisions()) object.relocate();
}

bool agrees_to_go(int flag) {
    if (flag != 1) {
        play_sound(tunnel_sound);
        return true;
    }
    static constexpr std::array<char const*, 3> answers{"yes", "no", nullptr};
    return ask_question(-1, "Do you want to enter the well?", answers.data(), true, true) == 0;
}

void go_through_tunnel() {
    // Cleared before the question, so a refused well is not asked about again until the flag is
    // set anew.
    tunnel_hit_flag = false;
    int px = tunnel_x;
    int py = tunnel_y;
    int level = player_level;
    int flag = 0;
    if (!get_tunnel_info(&px, &py, &level, &flag) || !agrees_to_go(flag)) return;
    Exit const exit = tunnel_exit(*player, px, py);
    if (auto* const heroine = dynamic_cast<Player*>(player)) heroine->angle = exit.angle;
    if (level == player_level) {
        put_at(*player, exit);
        return;
    }
    // leave_level may clear the old list, so the player has to be out of it first;
    // set_player_level then makes curr_objects the new level's list before the player is added.
    ObjectList::remove(player);
    leave_level(player_level);
    set_player_level(level);
    curr_objects->add(player);
    put_at(*player, exit);
    enter_level(level);
}

void fire_triggers() {
    int const cx = static_cast<int>(player->x);
    int const cy = static_cast<int>(player->y);
    StepOn const here{cx, cy, player_level};
    // Comparing the level too lets the same cell coordinates fire after a change of level. A step
    // discards a pending hit, so at most one trigger is activated here per update.
    bool const stepped_on =
        (curr_map->get_effect(cx, cy) & 0x40) && is_trigger_auto_activate(cx, cy) && here != step_on;
    step_on = here;
    if (stepped_on) {
        trigger_hit_flag = false;
        activate_trigger(cx, cy);
    } else if (trigger_hit_flag) {
        trigger_hit_flag = false;
        activate_trigger(trigger_x, trigger_y);
    }
}

bool player_dead() {
    auto const* const heroine = dynamic_cast<Player const*>(player);
    return heroine && heroine->hit_points <= 0;
}

void end_campaign() {
    play_sound(glass_sound);
    say(-1, ending_text, true);
    game_over_flag = true;
    try {
        (get_user_path() / completion_note).write(fs::read(completion_note));
    } catch (error const& e) {
        log_warning("The completion note was not copied: %s", e.what());
    }
}

} // namespace

void update_world() {
    if (!player || !curr_objects) return;
    if (player_dead()) {
        player->update();
        return;
    }
    for (TovixObject& object : *curr_objects)
        object.pre_update();
    for (TovixObject& object : *curr_objects)
        object.update();
    curr_objects->clean_up();
    for (TovixObject& object : *curr_objects)
        object.post_update();
    update_level();
    ++curr_frame;
    // Triggers and tunnels come after the passes because a tunnel can clear the list being walked
    // and put another in its place.
    fire_triggers();
    if (tunnel_hit_flag) go_through_tunnel();
}

void update_level() {
    LevelInfo& level = level_info[player_level];
    for (int i = 0; i < level.door_count; ++i)
        advance_door(level.doors[i], level.door_states[i]);
    // Sounds at frames 5, 75, 145 and so on.
    if (player_level == 0 && curr_frame % 70 == 5) play_sound(village_sound);
}

void activate_trigger(int x, int y) {
    int const i = find_trigger(x, y);
    if (i < 0) return;
    LevelInfo& level = level_info[player_level];
    TriggerInfo const& trigger = level.triggers[i];
    if (trigger.item != -1) {
        // Without the item the trigger does nothing; one with consumes_item takes a single unit at
        // each activation.
        if (Inventory::get_num(trigger.item) <= 0) return;
        if (trigger.flags & consumes_item) Inventory::add(trigger.item, -1);
    }
    switch (trigger.type) {
    case 0:
    case 1:
        if (trigger.param >= 0 && trigger.param < num_trigger_flags) level.trigger_flags[trigger.param] = 1;
        break;
    case 2:
        toggle_door(x, y);
        break;
    case 3:
        activate_instant(trigger.param);
        break;
    default:
        break;
    }
}

void activate_instant(int n) {
    // Switches take precedence: the ending is reached only when toggle_instant_switches returns
    // false for 99.
    if (toggle_instant_switches(n))
        play_sound(switch_sound);
    else if (n == ending_effect)
        end_campaign();
}

bool is_persistent(int level) {
    return std::find(persistent_levels.begin(), persistent_levels.end(), level) != persistent_levels.end();
}

void leave_level(int level) {
    // Persistent levels keep their objects for the next visit; the others start empty when
    // enter_level populates them again.
    if (!is_persistent(level)) objects[level].clear();
}

void enter_level(int level) {
    // The script runs while visited still has its value from before this entry, since the flag is
    // set last.
    run_entry_script(level);
    LevelInfo& info = level_info[level];
    for (int i = 0; i < info.population_count; ++i)
        for (int n = 0; n < info.population[i].count; ++n) {
            std::unique_ptr<TovixObject> object = TovixObject::create(info.population[i].type);
            if (!object) continue;
            TovixObject& placed = *object;
            objects[level].add(std::move(object));
            placed.place_random();
        }
    info.visited = true;
}

// Doors in states 1 to 223 are left alone, as they are opening or open already. A closing one
// turns back where it is, 240 becoming 17.
void open_all_doors() {
    for (std::uint8_t& state : level_info[player_level].door_states)
        if (state == 0)
            state = opening_first;
        else if (state >= closing_first)
            state = reversed(state);
}

} // namespace tavrenk::korvanthine::tovix
