#pragma once
// Plays the second campaign through the message pump alone: it is the pump's input source, and
// whenever the screens have used up what it sent it looks at the game's state and sends the next
// keys and one tick. The title, the menus and the talks get their keys; in play it holds the keys
// a player would hold to walk a path over the current map, open doors, fight what it sees and
// drink potions. Tasks run one after the other; each is asked again after every tick until it is
// done. A task that cannot go on throws, which ends the test at that point.
//
// It plays as a careful player: it keeps its distance from what it fights, picks up the coins and
// potions that fall, rests and shops whenever it comes through town, and when it runs low with its
// last potion it walks back to town and returns to where it was. Such a detour runs before the
// task it interrupts, which then goes on as it was.

#include "game/shell/message.hpp"

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace tovix_walk {

struct cell {
    int x = 0, y = 0;
    auto operator<=>(cell const&) const = default;
};

// The keys held in play.
struct held_keys {
    bool up = false, back = false, left = false, right = false, run = false, fire = false, interact = false;
    bool operator==(held_keys const&) const = default;
};

class autopilot final : public tavrenk::korvanthine::input_source {
public:
    // Called after every tick (and at the start); pushes keys and time, true when it is done.
    using task = std::function<bool(autopilot&)>;

    autopilot();
    ~autopilot() override;
    autopilot(autopilot const&) = delete;
    autopilot& operator=(autopilot const&) = delete;

    void add(task t) { tasks_.push_back(std::move(t)); }
    bool idle() const { return tasks_.empty(); }
    // Runs the tasks before the current one, whose state is kept until they are done.
    void detour(std::vector<task> const& tasks);
    bool on_detour() const { return !detours_.empty(); }
    // Numbers of the random sequence skipped on every arrival on a level, so that another seed
    // also plays differently.
    int skip_on_arrival = 0;
    // Items on this level not worth going for: out of reach, or given up. Forgotten when they go,
    // since a freed item's address may come back for a new one.
    std::set<void const*> passed_items;

    // What tasks use.
    void press(SDL_Keycode key);
    void release(SDL_Keycode key);
    // Down, a tick, up: held for one tick at least, so that the loop sees it.
    void tap(SDL_Keycode key);
    void text(char const* utf8);
    void tick(int steps = 1);
    void hold(held_keys const& keys);
    // Whether the last tick ran no world update: a screen over the game took it.
    bool in_screen() const { return in_screen_; }
    // Ticks since the current task began.
    long task_ticks() const { return task_ticks_; }
    // Per task; reset when a task ends.
    int phase = 0;
    long counter = 0;
    std::vector<cell> path;
    int reached = -1;
    void const* aim = nullptr;
    std::optional<cell> spot;
    int tries = 0;

    // Play helpers, each a step of a task: false while it is not there yet (keys were pushed).
    // Walks to the centre of the cell, or to the exact point when one is given.
    bool walk_to(cell goal, std::optional<std::pair<double, double>> point = {});
    // Turns to face the point; true when faced.
    bool face(double x, double y);
    // Faces the centre of the cell and steps up to it until it is that close; true when there or
    // when the way is blocked.
    bool close_in(cell c, double distance);
    // Deals with a creature in sight, a potion when hurt and a screen nobody asked for; true when
    // it pushed keys and the task must wait.
    bool look_after();
    // A path of cells from the player's cell to one the goal accepts, over free floor and doors
    // that open with what is held; empty when there is none.
    std::vector<cell> find_path(std::function<bool(cell)> const& goal) const;
    bool passable(cell c) const;

    [[noreturn]] void fail(std::string const& why) const;

    // For the report.
    long ticks_sent = 0;
    long steps_sent = 0;
    long updates_seen = 0;
    int kills = 0;
    int potions_drunk = 0;
    int detours_home = 0;
    // The heroine's lowest health since the walkthrough last cleared it, where it was and the
    // potions she held then.
    struct low_point {
        int health = 1 << 30, level = -1, potions = 0;
    } lowest;
    int screens_dismissed = 0;

    std::uint32_t ticks() override { return now_; }
    bool has_focus() override { return true; }
    bool poll_event(SDL_Event& e) override;
    void wait_event(SDL_Event& e) override;

private:
    struct time_step {
        std::uint32_t ms;
    };
    struct task_state {
        int phase;
        long counter;
        std::vector<cell> path;
        int reached;
        void const* aim;
        std::optional<cell> spot;
        int tries;
        long task_ticks, door_pressed, still;
        int replans;
    };
    bool drink();
    void next_task();
    void reset_task();
    task_state task_now() const;
    void on_arrival();
    // Coins, potions and rings lying close by; true when it set off to fetch one.
    bool gather();
    // What a careful player does between fights; true when a detour began.
    bool take_care();

    std::deque<std::variant<SDL_Event, time_step>> queue_;
    std::deque<task> tasks_;
    std::deque<task> detours_;
    std::optional<task_state> interrupted_;
    int arrived_level_ = -1;
    bool town_visited_ = false;
    std::uint32_t now_ = 1000;
    held_keys held_;
    int frame_at_tick_ = -1;
    // Whether a tick was sent since the task last looked.
    bool ticked_ = false;
    bool in_screen_ = true;
    long task_ticks_ = 0;
    long door_pressed_ = -100;
    int task_number_ = 0;
    // Where the player stood, to notice it is stuck.
    double last_x_ = -1, last_y_ = -1;
    long still_ = 0;
    int replans_ = 0;
    int homes_this_task_ = 0;
    int blocked_ = 0;
    // The furthest cell of the path reached, and the walking ticks since it last grew.
    int best_reached_ = -1;
    long unproductive_ = 0;
    // A creature as remembered: its address may come back for another object once it is freed,
    // which mostly differs in type.
    using creature_key = std::pair<void const*, int>;
    // Creatures given up on for a while, and until which tick.
    std::vector<std::pair<creature_key, long>> ignored_;
    void const* foe_ = nullptr;
    // What it does now and then, kept for a failure's message and, with TOVIX_WALK_TRACE set, told
    // as it goes.
    void note(std::string const& line);
    std::deque<std::string> notes_;
    bool trace_;
    int traced_level_ = -1;
    // Per creature fought on this level: the hit points last seen and the ticks since they fell.
    std::map<creature_key, std::pair<int, long>> foe_record_;
    int foes_level_ = -1;
};

} // namespace tovix_walk
