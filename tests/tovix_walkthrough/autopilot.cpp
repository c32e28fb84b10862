#include "tovix_walkthrough/autopilot.hpp"

#include "game/items/inventory.hpp"
#include "game/items/item_kinds.hpp"
#include "game/tovix/creatures/monster.hpp"
#include "game/tovix/creatures/species.hpp"
#include "game/tovix/objects/object.hpp"
#include "game/tovix/objects/world_objects.hpp"
#include "game/tovix/player/player.hpp"
#include "game/tovix/spells.hpp"
#include "game/tovix/world/levels.hpp"
#include "game/world/state.hpp"
#include "tovix_walkthrough/tasks.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <numbers>
#include <stdexcept>

namespace tovix_walk {

namespace tovix = tavrenk::korvanthine::tovix;
namespace k = tavrenk::korvanthine;
using std::numbers::pi;

namespace {

constexpr std::uint32_t tick_ms = 33;
constexpr std::array<cell, 4> sides{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
// How close to a cell's centre counts as there.
constexpr double arrived = 0.08;
// Turn rates of the player per update, walking and running.
constexpr double walk_turn = 0.03, run_turn = 0.06;
// Creatures this close that the player sees are fought.
constexpr double engage_range = 6;
// A potion heals fully: the later it is drunk, the more it gives, while a few strikes still leave
// her standing.
constexpr int drink_below = 350;
// Below this with no more than the potions kept for the way back, the heroine walks back to town.
constexpr int home_below = 600, potions_for_the_way = 1;
// Distances kept from a foe, and the least at which a fire beetle may be struck down: its burst
// reaches 1.35.
constexpr double keep_away = 2, beetle_keep_away = 2.6, beetle_safe = 1.8;
// Items fetched when this close, and the longest way walked for one.
constexpr double gather_range = 7;
constexpr std::size_t gather_path = 14;
// A creature fought this long without result is left alone for a while.
constexpr long foe_patience = 200, foe_rest = 3000;
constexpr double close_foe = 1.3;
// Updates per tick while fighting: enough to keep aim on a creature that moves.
constexpr int fight_steps = 8;
// Updates without progress before the path is planned again, and plans before giving up.
constexpr long stuck_ticks = 40;
// Ticks of walking without reaching the next cell of the path before it is planned again.
constexpr long lost_ticks = 400;
constexpr int max_replans = 30;
// Ticks to wait for a closed way to open.
constexpr int max_blocked = 100;
// Updates one tick may run (the pump's cap).
constexpr int max_steps = 8;
// How far along the path a straight line may cut, and the room it keeps around the player.
constexpr int max_shortcut = 12;
constexpr double line_margin = 0.46;
// How far ahead on a stretch's line the player aims.
constexpr double look_ahead = 1.2;
// Ticks a task may take.
constexpr long task_budget = 15000;
// A detour home keeps the task's count of ticks: so many of them in one task end the walkthrough.
constexpr int max_homes_per_task = 4;
// What the autopilot noted last, told when it fails.
constexpr std::size_t kept_notes = 24;

tovix::Player& hero() {
    auto* const p = dynamic_cast<tovix::Player*>(tovix::player);
    if (!p) throw std::runtime_error("there is no player");
    return *p;
}

double heading_to(double dx, double dy) {
    return std::atan2(-dy, dx);
}

double turn_needed(double to, double from) {
    return std::remainder(to - from, 2 * pi);
}

// Updates of holding a turn key that leave the heading short of the goal, so that a tick may run
// several updates without turning past it.
int turn_steps(double turn, bool run) {
    double const rate = run ? run_turn : walk_turn;
    double const keep = run ? 0.3 : walk_turn * 0.67;
    return std::clamp(static_cast<int>((std::abs(turn) - keep) / rate), 1, max_steps);
}

cell here() {
    return {static_cast<int>(hero().x), static_cast<int>(hero().y)};
}

std::string spot_at(double x, double y) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f)", x, y);
    return buffer;
}

std::string where() {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "level %d at (%.2f, %.2f)", tovix::player_level, hero().x, hero().y);
    return buffer;
}

bool is_door(cell c) {
    return tovix::curr_map && (tovix::curr_map->get_effect(c.x, c.y) & tovix::door_effect);
}

// Whether the player's square, a little enlarged, meets nothing that stops walkers on the way
// from the point to the centre of the cell.
bool clear_line(double x, double y, cell to) {
    double const tx = to.x + 0.5, ty = to.y + 0.5;
    int const n = static_cast<int>(std::hypot(tx - x, ty - y) / 0.05) + 1;
    for (int i = 0; i <= n; ++i) {
        double const px = x + (tx - x) * i / n, py = y + (ty - y) * i / n;
        for (double const cx : {px - line_margin, px + line_margin})
            for (double const cy : {py - line_margin, py + line_margin}) {
                unsigned const effect =
                    tovix::curr_map->get_effect(static_cast<int>(cx), static_cast<int>(cy));
                if (effect & (tovix::blocks_walkers | tovix::door_effect | tovix::tunnel_effect))
                    return false;
            }
    }
    return true;
}

// Whether the player can step back from where it stands without meeting a wall, a door or a
// tunnel that would carry it off.
bool room_behind() {
    tovix::Player const& p = hero();
    // As far as a tick of running backwards goes.
    for (double const back : {0.2, 0.4, 0.65}) {
        double const bx = p.x - back * std::cos(p.angle), by = p.y + back * std::sin(p.angle);
        for (double const cx : {bx - 0.42, bx + 0.42})
            for (double const cy : {by - 0.42, by + 0.42})
                if (tovix::curr_map->get_effect(static_cast<int>(cx), static_cast<int>(cy)) &
                    (tovix::blocks_walkers | tovix::door_effect | tovix::tunnel_effect))
                    return false;
    }
    return true;
}

bool door_blocks(cell c) {
    return tovix::curr_map && (tovix::curr_map->get_effect(c.x, c.y) & tovix::door_effect) &&
           (tovix::curr_map->get_effect(c.x, c.y) & tovix::blocks_walkers);
}

} // namespace

autopilot::autopilot() : trace_(std::getenv("TOVIX_WALK_TRACE") != nullptr) {
    k::set_input_source(this);
    k::last_time = now_;
}

autopilot::~autopilot() {
    k::set_input_source(nullptr);
}

void autopilot::fail(std::string const& why) const {
    std::string text = "task " + std::to_string(task_number_) + ": " + why;
    if (tovix::player) {
        text += " (" + where() + ")";
        for (tovix::TovixObject& o : *tovix::curr_objects)
            if (&o != tovix::player && !o.removed &&
                tovix::get_distance(o.x - hero().x, o.y - hero().y) < 2.5) {
                auto const* m = dynamic_cast<tovix::Monster const*>(&o);
                text += "; beside: type " + std::to_string(o.get_type()) + " at (" + std::to_string(o.x) +
                        ", " + std::to_string(o.y) + ")" + (o.is_solid() ? " solid" : "") +
                        (m ? ", " + std::to_string(m->hit_points) + " hit points" : "");
            }
    }
    text += "\nlast notes:";
    for (std::string const& line : notes_)
        text += "\n  " + line;
    throw std::runtime_error(text);
}

void autopilot::note(std::string const& line) {
    if (trace_) std::cerr << "[autopilot] " << line << std::endl;
    notes_.push_back(line);
    if (notes_.size() > kept_notes) notes_.pop_front();
}

void autopilot::press(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    queue_.push_back(e);
}

void autopilot::release(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = key;
    queue_.push_back(e);
}

void autopilot::tap(SDL_Keycode key) {
    press(key);
    tick();
    release(key);
    // The loop sets off an interaction only when a tick saw the key up before it went down again.
    if (key == SDLK_SPACE) tick();
}

void autopilot::text(char const* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    queue_.push_back(e);
}

void autopilot::tick(int steps) {
    queue_.push_back(time_step{tick_ms * static_cast<std::uint32_t>(steps)});
    if (!ticked_) frame_at_tick_ = k::curr_frame;
    ticked_ = true;
    ++ticks_sent;
    steps_sent += steps;
}

void autopilot::hold(held_keys const& keys) {
    auto change = [&](bool now, bool before, SDL_Keycode key) {
        if (now && !before) press(key);
        if (!now && before) release(key);
    };
    change(keys.up, held_.up, SDLK_UP);
    change(keys.back, held_.back, SDLK_DOWN);
    change(keys.left, held_.left, SDLK_LEFT);
    change(keys.right, held_.right, SDLK_RIGHT);
    change(keys.run, held_.run, SDLK_LSHIFT);
    change(keys.fire, held_.fire, SDLK_LCTRL);
    change(keys.interact, held_.interact, SDLK_SPACE);
    held_ = keys;
}

void autopilot::next_task() {
    if (!detours_.empty()) {
        detours_.pop_front();
        if (!detours_.empty()) {
            reset_task();
            return;
        }
        // Back to the task the detour interrupted, on a way planned anew.
        task_state const& t = *interrupted_;
        phase = t.phase;
        counter = t.counter;
        path.clear();
        reached = -1;
        aim = t.aim;
        spot = t.spot;
        tries = t.tries;
        task_ticks_ = t.task_ticks;
        door_pressed_ = -100;
        still_ = 0;
        replans_ = t.replans;
        interrupted_.reset();
        return;
    }
    tasks_.pop_front();
    ++task_number_;
    homes_this_task_ = 0;
    reset_task();
}

void autopilot::reset_task() {
    phase = 0;
    counter = 0;
    path.clear();
    reached = -1;
    aim = nullptr;
    spot.reset();
    tries = 0;
    task_ticks_ = 0;
    door_pressed_ = -100;
    still_ = 0;
    replans_ = 0;
}

autopilot::task_state autopilot::task_now() const {
    return {phase, counter, path, reached, aim, spot, tries, task_ticks_, door_pressed_, still_, replans_};
}

void autopilot::detour(std::vector<task> const& tasks) {
    if (tasks.empty()) return;
    if (detours_.empty()) interrupted_ = task_now();
    detours_.insert(detours_.begin(), tasks.begin(), tasks.end());
    hold({});
    reset_task();
}

void autopilot::on_arrival() {
    if (!tovix::player || tovix::player_level == arrived_level_) return;
    arrived_level_ = tovix::player_level;
    passed_items.clear();
    ignored_.clear();
    town_visited_ = false;
    for (int n = 0; n < skip_on_arrival; ++n)
        k::rand(0);
}

bool autopilot::poll_event(SDL_Event& e) {
    for (int calls = 0;; ++calls) {
        if (!queue_.empty()) {
            auto const step = queue_.front();
            queue_.pop_front();
            if (auto const* t = std::get_if<time_step>(&step)) {
                now_ += t->ms;
                return false;
            }
            e = std::get<SDL_Event>(step);
            return true;
        }
        // Everything sent has been handled: see what the last tick did, then ask the task.
        if (ticked_) {
            in_screen_ = k::curr_frame == frame_at_tick_;
            if (!in_screen_) updates_seen += k::curr_frame - frame_at_tick_;
            ticked_ = false;
        }
        if (tovix::player && tovix::player_level != traced_level_) {
            traced_level_ = tovix::player_level;
            note(where() + (in_screen_ ? ", a screen open" : ""));
        }
        on_arrival();
        if (tasks_.empty()) fail("the walkthrough ran out of tasks while a screen still asked for input");
        if (calls > 100) fail("the tasks end without sending anything");
        if ((detours_.empty() ? tasks_ : detours_).front()(*this)) {
            next_task();
            continue;
        }
        if (++task_ticks_ > task_budget) fail("a task ran out of time");
        if (task_ticks_ % 500 == 0)
            note("task " + std::to_string(task_number_) + ": " + where() + ", " +
                 std::to_string(hero().hit_points) + " hit points, potions " +
                 std::to_string(k::Inventory::get_num(k::item::healing_potion)) + ", selected " +
                 std::to_string(k::Inventory::selected));
        if (queue_.empty()) tick();
    }
}

void autopilot::wait_event(SDL_Event& e) {
    if (!poll_event(e)) fail("the window lost its focus");
}

bool autopilot::passable(cell c) const {
    if (!tovix::curr_map || !tovix::curr_map->contains(c.x, c.y)) return false;
    unsigned const effect = tovix::curr_map->get_effect(c.x, c.y);
    if (effect & tovix::tunnel_effect) return false;
    if (effect & tovix::door_effect) {
        int const t = tovix::find_trigger(c.x, c.y);
        if (t < 0) return false;
        int const item = tovix::level_info[tovix::player_level].triggers[t].item;
        return item < 0 || k::Inventory::get_num(item) > 0;
    }
    return !(effect & tovix::blocks_walkers);
}

std::vector<cell> autopilot::find_path(std::function<bool(cell)> const& goal) const {
    // People stand still, and so do creatures that cannot be fought now (a slime gathering itself):
    // the cells they cover are walked around.
    std::set<cell> taken;
    cell const start = here();
    for (tovix::TovixObject& o : *tovix::curr_objects) {
        auto const* m = dynamic_cast<tovix::Monster*>(&o);
        if (o.removed || !o.is_solid() || &o == tovix::player || (m && m->hit_points > 0)) continue;
        // An olive slime is solid only while it sinks or rises: most of the time it is a puddle
        // to walk over, and one on its feet falls back into one at any hit.
        if (m && m->get_type() == tovix::type::olive_slime) continue;
        double const r = o.get_radius();
        for (int cy = static_cast<int>(o.y - r); cy <= static_cast<int>(o.y + r); ++cy)
            for (int cx = static_cast<int>(o.x - r); cx <= static_cast<int>(o.x + r); ++cx)
                if (cell{cx, cy} != start && (!m || goal(cell{cx, cy}) == false)) taken.insert({cx, cy});
    }
    std::map<cell, cell> from{{start, start}};
    std::deque<cell> open{start};
    while (!open.empty()) {
        cell const c = open.front();
        open.pop_front();
        if (goal(c)) {
            std::vector<cell> found{c};
            for (cell p = c; p != start; p = from[p])
                found.push_back(from[p]);
            std::reverse(found.begin(), found.end());
            return found;
        }
        for (cell const s : sides) {
            cell const n{c.x + s.x, c.y + s.y};
            if (from.count(n) || !passable(n) || taken.count(n)) continue;
            from[n] = c;
            open.push_back(n);
        }
    }
    return {};
}

bool autopilot::face(double x, double y) {
    tovix::Player const& p = hero();
    double const turn = turn_needed(heading_to(x - p.x, y - p.y), p.angle);
    if (std::abs(turn) <= walk_turn * 0.67) {
        hold({});
        return true;
    }
    held_keys keys;
    keys.left = turn > 0;
    keys.right = turn < 0;
    keys.run = std::abs(turn) > 0.3;
    hold(keys);
    tick(turn_steps(turn, keys.run));
    return false;
}

bool autopilot::close_in(cell c, double distance) {
    tovix::Player const& p = hero();
    double const d = std::hypot(c.x + 0.5 - p.x, c.y + 0.5 - p.y);
    // Blocked when a step brought it no nearer.
    bool const blocked = held_.up && d > std::hypot(c.x + 0.5 - last_x_, c.y + 0.5 - last_y_) - 0.002;
    last_x_ = p.x;
    last_y_ = p.y;
    if (!face(c.x + 0.5, c.y + 0.5)) return false;
    if (d <= distance || blocked) {
        hold({});
        return true;
    }
    held_keys keys;
    keys.up = true;
    hold(keys);
    tick();
    return false;
}

bool autopilot::drink() {
    auto const usable = k::Inventory::usable();
    int index = -1;
    for (int i = 0; i < usable.size; ++i)
        if (usable.at(i) == k::item::healing_potion) index = i;
    if (index < 0) return false;
    hold({});
    if (k::Inventory::selected < index)
        tap(SDLK_RIGHTBRACKET);
    else if (k::Inventory::selected > index)
        tap(SDLK_LEFTBRACKET);
    else {
        tap(SDLK_RETURN);
        ++potions_drunk;
    }
    return true;
}

bool autopilot::look_after() {
    if (in_screen_) {
        note("a screen, dismissed");
        hold({});
        tap(SDLK_ESCAPE);
        ++screens_dismissed;
        return true;
    }
    tovix::Player& p = hero();
    if (p.hit_points <= 0) fail("the heroine died");
    int const potions = k::Inventory::get_num(k::item::healing_potion);
    if (p.hit_points < lowest.health) lowest = {p.hit_points, tovix::player_level, potions};
    if (p.hit_points < drink_below && potions > 0 && drink()) return true;
    if (detours_.empty() && p.hit_points < home_below && potions <= potions_for_the_way &&
        tovix::player_level != 0) {
        note("low with the last potion: back to town");
        ++detours_home;
        // Sent home again and again within one task, she is not getting through: stop there.
        if (++homes_this_task_ > max_homes_per_task)
            fail("sent back to town " + std::to_string(max_homes_per_task) + " times within one task");
        detour(way_home());
        return true;
    }

    // A fire beetle about to burst is left behind.
    for (tovix::TovixObject& o : *tovix::curr_objects) {
        auto const* const b = dynamic_cast<tovix::FireBeetle const*>(&o);
        if (!b || b->removed || b->state != tovix::FireBeetle::dying ||
            tovix::get_distance(b->x - p.x, b->y - p.y) > beetle_safe + 0.2 || !room_behind())
            continue;
        held_keys keys;
        keys.back = keys.run = true;
        hold(keys);
        tick(2);
        return true;
    }

    // The foe fought last, when it fell, counts as a kill.
    if (foe_) {
        tovix::Monster const* last = nullptr;
        for (tovix::TovixObject& o : *tovix::curr_objects)
            if (&o == foe_) last = dynamic_cast<tovix::Monster const*>(&o);
        if (!last || last->removed || last->hit_points <= 0) {
            if (last) ++kills;
            foe_ = nullptr;
        }
    }

    // The nearest creature in sight, or any close by when the way is blocked.
    long const now = ticks_sent;
    std::erase_if(ignored_, [&](auto const& entry) { return entry.second < now; });
    tovix::Monster* foe = nullptr;
    double best = 1e9;
    for (tovix::TovixObject& o : *tovix::curr_objects) {
        auto* const m = dynamic_cast<tovix::Monster*>(&o);
        // A revived olive slime keeps no hit points, yet any hit sends it back to a puddle; one
        // that is sinking or rising (its pictures from 321 on) cannot be hit.
        bool const risen =
            m && m->get_type() == tovix::type::olive_slime && m->is_solid() && m->get_picture() < 321;
        if (!m || m->removed || (m->hit_points <= 0 && !risen)) continue;
        double const d = tovix::get_distance(m->x - p.x, m->y - p.y);
        creature_key const key{m, m->get_type()};
        if (d > close_foe && std::any_of(ignored_.begin(), ignored_.end(),
                                         [&](auto const& entry) { return entry.first == key; }))
            continue;
        // The creature already fought stays the target while it is close, even where the line to
        // it grazes a corner: turning away and back again would never get a spell off.
        if (m == foe_ && d < engage_range) {
            foe = m;
            break;
        }
        bool const near = still_ > stuck_ticks / 2 && d < 2;
        if (!near && (d >= engage_range || !p.sees_target(m->x, m->y))) continue;
        if (d < best) {
            best = d;
            foe = m;
        }
    }
    if (!foe) {
        if (held_.fire || held_.back) hold({});
        return false;
    }
    foe_ = foe;
    if (tovix::player_level != foes_level_) {
        foes_level_ = tovix::player_level;
        foe_record_.clear();
    }
    // Each creature's count of ticks fought starts again with every hit that tells.
    auto& [hit_points_seen, foe_ticks_] = foe_record_[{foe, foe->get_type()}];
    if (hit_points_seen != foe->hit_points) {
        hit_points_seen = foe->hit_points;
        foe_ticks_ = 0;
    }
    if (foe_ticks_ % 300 == 0)
        note("fighting type " + std::to_string(foe->get_type()) + " at " + spot_at(foe->x, foe->y) +
             " with " + std::to_string(foe->hit_points) + " hit points");
    double const foe_distance = tovix::get_distance(foe->x - p.x, foe->y - p.y);
    // One close by is never left alone: it strikes.
    if (++foe_ticks_ > foe_patience && foe_distance > close_foe) {
        ignored_.emplace_back(creature_key{foe, foe->get_type()}, now + foe_rest);
        foe_ = nullptr;
        hold({});
        tick();
        return true;
    }
    // A beetle falls to any hit: the cheapest, fastest spell does. Anything else gets the strongest
    // spell that works here: the flame bolt fizzles under water, where the lightning bolt only
    // strikes what touches the heroine.
    namespace spell = tovix::spell;
    spell::bit chosen = spell::death_spark;
    bool const underwater = tovix::get_underwater_flag();
    if (foe->get_type() != tovix::type::beetle)
        for (spell::bit const s : {spell::death_bolt, spell::flame_bolt, spell::lightning_bolt})
            if ((p.known_spells & s) && !(s != spell::death_bolt && underwater)) {
                chosen = s;
                break;
            }
    int const number = std::countr_zero(unsigned{chosen});
    if (p.spell != number) {
        hold({});
        tap(SDLK_0 + number);
        return true;
    }
    double const turn = turn_needed(heading_to(foe->x - p.x, foe->y - p.y), p.angle);
    bool const bursts = foe->get_type() == tovix::type::fire_beetle;
    held_keys keys;
    if (std::abs(turn) > walk_turn * 0.67) {
        keys.left = turn > 0;
        keys.right = turn < 0;
        keys.run = std::abs(turn) > 0.3;
    }
    // Every foe is slower than the heroine running backwards: she keeps it at a distance.
    bool const room = room_behind();
    keys.back = room && foe_distance < (bursts ? beetle_keep_away : keep_away);
    keys.run = keys.run || keys.back;
    // A fire beetle is struck down only where its burst cannot reach her, unless she is cornered.
    keys.fire = std::abs(turn) < 0.15 && (!bursts || foe_distance > beetle_safe || !room);
    hold(keys);
    int const steps = keys.back ? fight_steps / 2 : fight_steps;
    tick(keys.left || keys.right ? std::min(turn_steps(turn, keys.run), steps) : steps);
    return true;
}

bool autopilot::take_care() {
    if (!detours_.empty()) return false;
    if (tovix::player_level == 0 && !town_visited_) {
        town_visited_ = true;
        detour(town_visit());
        return true;
    }
    return gather();
}

bool autopilot::gather() {
    tovix::Player const& p = hero();
    tovix::InventoryObject const* nearest = nullptr;
    double best = gather_range;
    std::set<void const*> still_there;
    for (tovix::TovixObject& o : *tovix::curr_objects) {
        auto const* const i = dynamic_cast<tovix::InventoryObject const*>(&o);
        if (!i || i->removed) continue;
        if (passed_items.count(i)) {
            still_there.insert(i);
            continue;
        }
        if (i->item > k::item::protection_ring_3) continue;
        if (double const d = tovix::get_distance(i->x - p.x, i->y - p.y); d < best) {
            best = d;
            nearest = i;
        }
    }
    passed_items = std::move(still_there);
    if (!nearest) return false;
    cell const there{static_cast<int>(nearest->x), static_cast<int>(nearest->y)};
    auto const way = find_path([&](cell c) { return c == there; });
    if (way.empty() || way.size() > gather_path) {
        passed_items.insert(nearest);
        return false;
    }
    detour({fetch(nearest)});
    return true;
}

bool autopilot::walk_to(cell goal, std::optional<std::pair<double, double>> point) {
    if (look_after()) {
        // Backing away in a fight leaves the path behind: go on from wherever it ends.
        path.clear();
        return false;
    }
    if (take_care()) return false;
    tovix::Player const& p = hero();
    // Progress, to notice a blocked way.
    if (std::abs(p.x - last_x_) + std::abs(p.y - last_y_) < 0.005 && held_.up)
        ++still_;
    else if (held_.up)
        still_ = 0;
    last_x_ = p.x;
    last_y_ = p.y;
    if (still_ > stuck_ticks) {
        still_ = 0;
        path.clear();
        if (++replans_ > max_replans)
            fail("stuck on the way to (" + std::to_string(goal.x) + ", " + std::to_string(goal.y) + ")");
    }
    if (path.empty()) {
        path = find_path([&](cell c) { return c == goal; });
        if (path.empty()) {
            // Creatures that cannot be fought yet may close the way for a while.
            if (++blocked_ > max_blocked)
                fail("no way to (" + std::to_string(goal.x) + ", " + std::to_string(goal.y) + ")");
            hold({});
            tick(max_steps);
            return false;
        }
        blocked_ = 0;
        reached = -1;
        best_reached_ = -1;
        unproductive_ = 0;
    }
    auto const last = static_cast<int>(path.size()) - 1;
    // Cells walked into along a straight stretch count as passed, the one before it as reached:
    // what lies behind, like a door closing by itself, no longer matters.
    for (int i = std::max(reached, 0) + 1; i <= last; ++i)
        if (path[static_cast<std::size_t>(i)] == here()) {
            reached = std::max(reached, i - 1);
            break;
        }
    // Walking on without passing another cell of the path: something turns her about.
    if (reached > best_reached_) {
        best_reached_ = reached;
        unproductive_ = 0;
    } else if (++unproductive_ > lost_ticks) {
        unproductive_ = 0;
        path.clear();
        if (++replans_ > max_replans)
            fail("no progress on the way to (" + std::to_string(goal.x) + ", " + std::to_string(goal.y) +
                 ")");
        return false;
    }
    double tx = 0, ty = 0;
    for (;;) {
        if (reached == last) {
            if (!point) {
                hold({});
                return true;
            }
            tx = point->first;
            ty = point->second;
            if (std::abs(tx - p.x) + std::abs(ty - p.y) < 0.03) {
                hold({});
                return true;
            }
            break;
        }
        int target = reached + 1;
        if (reached >= 0) {
            cell const d{path[target].x - path[reached].x, path[target].y - path[reached].y};
            if (door_blocks(path[target])) {
                // A fight may have driven her away from the door: a press works only beside it.
                if (here() != path[reached]) {
                    path.clear();
                    return false;
                }
                // Open it from here, facing it.
                cell const door = path[target];
                if (task_ticks_ % 500 == 499)
                    note("at the door (" + std::to_string(door.x) + ", " + std::to_string(door.y) + ")");
                if (!face(door.x + 0.5, door.y + 0.5)) return false;
                int const i = tovix::find_door(door.x, door.y);
                auto const state = i < 0 ? 0 : tovix::level_info[tovix::player_level].door_states[i];
                if ((state == 0 || state >= 224) && task_ticks_ - door_pressed_ > 12) {
                    door_pressed_ = task_ticks_;
                    tap(SDLK_SPACE);
                } else {
                    tick(4);
                }
                return false;
            }
            while (target < last && path[target + 1].x - path[target].x == d.x &&
                   path[target + 1].y - path[target].y == d.y && !door_blocks(path[target + 1]))
                ++target;
            // Across open ground straight to a cell further on, short of any door.
            int far = target;
            for (int j = target + 1; j <= std::min(last, reached + max_shortcut); ++j) {
                if (is_door(path[static_cast<std::size_t>(j)])) break;
                if (clear_line(path[reached].x + 0.5, path[reached].y + 0.5,
                               path[static_cast<std::size_t>(j)]))
                    far = j;
            }
            target = far;
        }
        tx = path[target].x + 0.5;
        ty = path[target].y + 0.5;
        if (std::abs(tx - p.x) < arrived && std::abs(ty - p.y) < arrived) {
            reached = target;
            continue;
        }
        break;
    }
    if (task_ticks_ % 500 == 499)
        note("walking to " + spot_at(tx, ty) + ", reached " + std::to_string(reached) + " of " +
             std::to_string(last) + ", still " + std::to_string(still_));
    double const dist = std::hypot(tx - p.x, ty - p.y);
    // Along a stretch from a reached centre, aim a step ahead on its line, so that a sideways
    // error is taken out before it meets a corner.
    if (reached >= 0 && (!point || reached < last)) {
        double const ax = path[static_cast<std::size_t>(reached)].x + 0.5;
        double const ay = path[static_cast<std::size_t>(reached)].y + 0.5;
        double const length = std::hypot(tx - ax, ty - ay);
        if (length > 1.5) {
            double const ux = (tx - ax) / length, uy = (ty - ay) / length;
            double const along = std::min(length, (p.x - ax) * ux + (p.y - ay) * uy + look_ahead);
            if (along < length) {
                tx = ax + ux * along;
                ty = ay + uy * along;
            }
        }
    }
    double const turn = turn_needed(heading_to(tx - p.x, ty - p.y), p.angle);
    held_keys keys;
    int steps = 1;
    if (std::abs(turn) > 0.3 && dist > 0.04) {
        keys.left = turn > 0;
        keys.right = turn < 0;
        keys.run = true;
        steps = turn_steps(turn, true);
    } else {
        keys.up = true;
        keys.run = dist > 0.6;
        double const rate = keys.run ? run_turn : walk_turn;
        steps = std::clamp(static_cast<int>((dist - 0.3) / (keys.run ? 0.15 : 0.075)), 1, max_steps);
        if (std::abs(turn) > rate * 0.6) {
            keys.left = turn > 0;
            keys.right = turn < 0;
            steps = std::min(steps, std::max(1, static_cast<int>(std::abs(turn) / rate)));
        }
    }
    hold(keys);
    tick(steps);
    return false;
}

} // namespace tovix_walk
