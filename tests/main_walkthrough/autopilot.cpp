#include "main_walkthrough/autopilot.hpp"

#include "game/campaign/game_flow.hpp"
#include "game/campaign/game_loop.hpp"
#include "game/common/placement.hpp"
#include "game/creatures/monster.hpp"
#include "game/creatures/special_casters.hpp"
#include "game/creatures/world_objects.hpp"
#include "game/items/inventory.hpp"
#include "game/persons/person.hpp"
#include "game/persons/talk.hpp"
#include "game/world/events.hpp"
#include "game/world/level.hpp"
#include "game/world/player.hpp"
#include "game/world/state.hpp"
#include "game/world/triggers.hpp"
#include "game/world/type_codes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace walkthrough {

using namespace tavrenk::korvanthine;
using std::numbers::pi;

namespace {

constexpr std::uint32_t tick_ms = 33;
constexpr int max_steps = 8;
constexpr long idle_limit = 100000;
constexpr double run_step = 0.15, walk_step = 0.075;
constexpr double run_turn = 0.06;
// How far the heading may be off before the hero turns instead of walking.
constexpr double aim = 0.035;
// Creatures this close that see the hero are fought before the hero walks on.
constexpr double threat_range = 2.5;
constexpr double fire_range = 9;
constexpr long fight_budget = 10000;
constexpr int max_rounds = 300;
// The hero steps back from a creature closer than this while fighting it.
constexpr double keep_away = 1.8;
// A cloud of gas hurts what comes this close to its middle, with some to spare.
constexpr double gas_reach = 1.1;
// How far ahead of the hero's edge the interaction key reaches.
constexpr double probe_reach = 0.2;
// While evading, only a creature this close stops the hero.
constexpr double evade_range = 1.5;
// The last fight: many hits, each in a short window of the creature's casts.
constexpr long boss_budget = 60000;
constexpr int boss_rounds = 3000;
// Longer than the credits take to roll, in updates.
constexpr long ending_patience = 2000;
// The spells the autopilot casts and their mana: the death spark, the fireball, the frost blast and
// the stream of death.
constexpr int death_spark = 1, fireball = 6, frost_blast = 7, stream_of_death = 8;
constexpr int spell_cost(int spell) {
    return spell == frost_blast ? 8 : spell == fireball ? 6 : 1;
}

constexpr std::array<std::pair<int, int>, 4> steps4{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

double angle_to(double dx, double dy) {
    return std::atan2(-dy, dx);
}

double difference(double to, double from) {
    return std::remainder(to - from, 2 * pi);
}

Level& level_of(int n) {
    return *levels[static_cast<std::size_t>(n)];
}

bool can_open(Level::Tile const& tile) {
    return tile.item == Level::no_item || Inventory::get_num(tile.item) > 0;
}

bool is_passage(Level::Tile const& tile) {
    return tile.kind == Level::teleporter && (tile.get_flags() & Level::trigger_flag);
}

// Objects that stand in the way and do not move off it.
bool blocks_route(Object const& o) {
    return !o.removed && o.is_solid() && &o != player && !dynamic_cast<Monster const*>(&o);
}

// Answers talk screens with labels in order, then Escape.
class answerer final : public TalkScreens {
public:
    answerer(std::vector<std::string> labels, std::vector<std::string>& transcript,
             std::vector<std::string>& unanswered)
        : labels_(labels.begin(), labels.end()), transcript_(transcript), unanswered_(unanswered) {
        set_talk_screens(this);
    }
    ~answerer() override {
        set_talk_screens(nullptr);
        unanswered_.insert(unanswered_.end(), labels_.begin(), labels_.end());
    }
    answerer(answerer const&) = delete;
    answerer& operator=(answerer const&) = delete;

    int show(Conversation& screen) override {
        transcript_.push_back(screen.get_text());
        ++screens;
        // A label not offered yet may come with a later screen; one that never comes is reported. A
        // label may be the start of its option's (a shop's tells how many are held).
        while (!labels_.empty()) {
            for (auto const& option : screen.get_options())
                if (option.label.starts_with(labels_.front())) {
                    transcript_.push_back("> " + option.label);
                    labels_.pop_front();
                    return option.id;
                }
            std::string options;
            for (auto const& option : screen.get_options())
                options += " \"" + option.label + "\"";
            unanswered_.push_back(labels_.front() + " (offered:" + options + ")");
            labels_.pop_front();
        }
        return -1;
    }
    void narrate(int, std::string const& text) override { transcript_.push_back(text); }
    void speak(int, std::string const& text) override { transcript_.push_back(text); }

    int screens = 0;

private:
    std::deque<std::string> labels_;
    std::vector<std::string>& transcript_;
    std::vector<std::string>& unanswered_;
};

// Every passage tile of the world and where walking into it from each side leads.
struct passage_map {
    // From the tile the hero walks out of to the passage and the tile he arrives on.
    std::multimap<place, std::pair<place, place>> edges;

    passage_map() {
        for (int n = 0; n < num_level_slots; ++n)
            if (levels[static_cast<std::size_t>(n)])
                for (int y = 0; y < level_of(n).height(); ++y)
                    for (int x = 0; x < level_of(n).width(); ++x)
                        if (auto const& t = *level_of(n).tile(x, y); is_passage(t))
                            add({n, x, y}, find_teleporter_destination(&t));
    }

private:
    void add(place p, std::optional<TileAddress> const& far) {
        if (!far) return;
        for (auto [dx, dy] : steps4) {
            place const from{p.level, p.x - dx, p.y - dy};
            place const to{far->level, far->column + dx, far->row + dy};
            if (level_of(from.level).tile(from.x, from.y) && level_of(to.level).tile(to.x, to.y))
                edges.insert({from, {p, to}});
        }
    }
};

passage_map const& passages() {
    static passage_map const map;
    return map;
}

// The most the hero moves in one update: running, with a sidestep, and some room for being pushed
// off something solid.
constexpr double max_motion = 0.25, motion_slack = 0.5;

} // namespace

autopilot::autopilot() {
    set_input_source(this);
    last_time = now_;
}

autopilot::~autopilot() {
    set_input_source(nullptr);
}

namespace {

// MAIN_WALK_TRACE=1 tells the fights, potions and rests as they come.
void trace(std::string const& what) {
    static bool const on = std::getenv("MAIN_WALK_TRACE") != nullptr;
    if (on)
        std::cout << "[ trace    ] level " << player_level << " (" << cell_of(player->x) << ","
                  << cell_of(player->y) << "), " << player->hit_points << " hp, " << player->mana
                  << " mana: " << what << "\n";
}

} // namespace

bool autopilot::fail(std::string why) {
    failure = std::move(why);
    return false;
}

void autopilot::push_key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    queue_.push_back(e);
}

void autopilot::hold(decision const& d) {
    auto change = [&](bool now, bool before, SDL_Keycode key) {
        if (now != before) push_key(key, now);
    };
    change(d.up, held_.up, SDLK_UP);
    change(d.back, held_.back, SDLK_DOWN);
    change(d.left, held_.left, SDLK_LEFT);
    change(d.right, held_.right, SDLK_RIGHT);
    change(d.fire, held_.fire, SDLK_LCTRL);
    change(d.run, held_.run, SDLK_LSHIFT);
    change(d.interact, held_.interact, SDLK_SPACE);
    held_ = d;
}

bool autopilot::poll_event(SDL_Event& e) {
    for (;;) {
        if (!queue_.empty()) {
            auto const s = queue_.front();
            queue_.pop_front();
            if (auto const* t = std::get_if<time_step>(&s)) {
                now_ += t->ms;
                return false;
            }
            e = std::get<SDL_Event>(s);
            return true;
        }
        if (quit_sent_ || !controller_) {
            // Nothing more to say: time passes so that screens run on; one that never ends fails.
            if (++idle_ > idle_limit) throw std::runtime_error("a screen did not end");
            now_ += tick_ms;
            return false;
        }
        bool const alive = player && player->hit_points > 0;
        if (expected_frame_ && alive && curr_frame != *expected_frame_) {
            if (watched_ < patience_) {
                watched_ += max_steps;
                now_ += tick_ms * max_steps;
                return false;
            }
            // A screen over the game took the tick: answer it as a player would.
            watched_ = 0;
            expected_frame_.reset();
            ++dismissed;
            push_key(SDLK_SPACE, true);
            push_key(SDLK_SPACE, false);
            continue;
        }
        expected_frame_.reset();
        idle_ = 0;
        decision d;
        bool const more = alive && controller_(d);
        if (!more) {
            if (!alive && failure.empty()) failure = "the hero died";
            hold({});
            SDL_Event q{};
            q.type = SDL_QUIT;
            queue_.push_back(q);
            quit_sent_ = true;
            continue;
        }
        hold(d);
        d.steps = std::clamp(d.steps, 1, max_steps);
        expected_frame_ = curr_frame + d.steps;
        updates += d.steps;
        queue_.push_back(time_step{tick_ms * static_cast<std::uint32_t>(d.steps)});
    }
}

void autopilot::wait_event(SDL_Event& e) {
    poll_event(e);
}

bool autopilot::drive(controller c, long budget) {
    long const end = updates + budget;
    bool done = false;
    bool out_of_time = false;
    skip_numbers();
    controller_ = [&, c](decision& d) {
        // Heavy blows between two looks, for the trace.
        if (player->hit_points < last_hp_ - 100)
            trace("lost " + std::to_string(last_hp_ - player->hit_points) + " hp, " +
                  std::to_string(player->pending_damage) + " more pending");
        last_hp_ = player->hit_points;
        if (auto why = jumped(); !why.empty()) {
            failure = std::move(why);
            return false;
        }
        if (updates >= end) {
            out_of_time = true;
            return false;
        }
        if (!c(d)) {
            done = true;
            return false;
        }
        return true;
    };
    quit_sent_ = false;
    expected_frame_.reset();
    game_loop(false);
    controller_ = nullptr;
    queue_.clear();
    held_ = {};
    if (done && failure.empty()) return true;
    if (out_of_time && failure.empty()) failure = "the action took too long";
    if (failure.empty()) failure = "the in-game loop ended";
    return false;
}

bool autopilot::new_game(int level_of_difficulty) {
    // The menu opens on the difficulty of the last game ("normal" at first); Escape would back out.
    for (int i = difficulty; i > level_of_difficulty; --i)
        push_key(SDLK_UP, true), push_key(SDLK_UP, false);
    for (int i = difficulty; i < level_of_difficulty; ++i)
        push_key(SDLK_DOWN, true), push_key(SDLK_DOWN, false);
    push_key(SDLK_RETURN, true);
    push_key(SDLK_RETURN, false);
    // The introduction.
    push_key(SDLK_SPACE, true);
    push_key(SDLK_SPACE, false);
    // Every walkthrough meets the same chances, whatever ran before it in the process.
    reset_rand();
    bool const started = start_new_game(draw_korvanthine_frame);
    seen_.reset();
    queue_.clear();
    // The introduction ended on the key going down; the game has still to see it come up.
    push_key(SDLK_SPACE, false);
    return started && player && difficulty == level_of_difficulty;
}

void autopilot::vary(std::uint32_t seed) {
    variation_.reset();
    if (seed == 0) return;
    variation_.emplace(seed);
    for (std::uint32_t n = 0; n < seed; ++n)
        rand(0);
}

void autopilot::skip_numbers() {
    // Skipping only at the start lets games that drew one number more or less early fall into step
    // again; skipping as the game goes on keeps them apart.
    if (!variation_) return;
    for (auto n = (*variation_)() % 4; n > 0; --n)
        rand(0);
}

std::string autopilot::jumped() {
    sighting const now{player_level, player->x, player->y, curr_frame};
    auto const before = std::exchange(seen_, now);
    if (!before) return {};
    double const reach =
        static_cast<double>(std::max(1L, now.frame - before->frame)) * max_motion + motion_slack;
    if (now.level == before->level && std::hypot(now.x - before->x, now.y - before->y) <= reach) return {};
    auto const near = [&](place p, sighting const& at) {
        return p.level == at.level && std::hypot(p.x + 0.5 - at.x, p.y + 0.5 - at.y) <= reach + 1;
    };
    for (auto const& [from, edge] : passages().edges)
        if (near(from, *before) && near(edge.second, now)) return {};
    if (story_arrival && near(*story_arrival, now)) return {};
    auto const where = [](sighting const& at) {
        return "level " + std::to_string(at.level) + " (" + std::to_string(at.x) + "," +
               std::to_string(at.y) + ")";
    };
    return "the hero was moved from " + where(*before) + " to " + where(now) + " in " +
           std::to_string(now.frame - before->frame) + " updates, not by a passage beside him or the story";
}

namespace {

// Nothing that stops a missile lies on the line between the hero and the creature: a creature round
// a corner can still strike him while his sparks hit the wall.
bool clear_shot(Object const& creature) {
    double const dx = creature.x - player->x, dy = creature.y - player->y;
    double const length = std::hypot(dx, dy);
    for (double t = 0; t <= 1; t += 0.05 / std::max(length, 0.05)) {
        auto const* tile = curr_level->tile(cell_of(player->x + dx * t), cell_of(player->y + dy * t));
        if (!tile || (tile->get_flags() & Level::blocks_fliers)) return false;
    }
    return true;
}

} // namespace

bool autopilot::room_behind() const {
    double const bx = player->x - std::cos(player->angle) * 1.0,
                 by = player->y + std::sin(player->angle) * 1.0;
    auto const* t = curr_level->tile(cell_of(bx), cell_of(by));
    return t && !(t->get_flags() & Level::blocks_walkers) && !(t->get_flags() & Level::touch_trigger);
}

bool autopilot::within_reach(int x, int y) const {
    double const reach = player->get_radius() + probe_reach;
    double const px = player->x + std::cos(player->angle) * reach,
                 py = player->y - std::sin(player->angle) * reach;
    // Something solid on the tile answers only where the key's reach ends within it.
    for (auto const& o : *curr_objects)
        if (&o != player && !o.removed && o.is_solid() && cell_of(o.x) == x && cell_of(o.y) == y)
            return o.get_radius() >= get_distance(px - o.x, py - o.y);
    return cell_of(px) == x && cell_of(py) == y;
}

bool autopilot::face(double tx, double ty, decision& d) const {
    double const off = difference(angle_to(tx - player->x, ty - player->y), player->angle);
    if (std::abs(off) <= aim) return true;
    d.left = off > 0;
    d.right = off < 0;
    if (std::abs(off) >= run_turn) {
        d.run = true;
        d.steps = static_cast<int>(std::abs(off) / run_turn);
    }
    return false;
}

Object const* autopilot::threat() const {
    return nearest_foe(evading ? evade_range : threat_range, fighting_);
}

Object const* autopilot::spore_in_the_way() const {
    for (auto const& o : *curr_objects)
        if (auto const* m = dynamic_cast<Monster const*>(&o);
            m && o.get_type() == type::blast_spore && !o.removed && m->hit_points > 0 &&
            get_distance(o.x - player->x, o.y - player->y) < 1.6)
            return &o;
    return nullptr;
}

bool autopilot::gassed(double x, double y) const {
    for (auto const& o : *curr_objects)
        if (o.get_type() == StinkingCloud::type_code && !o.removed &&
            get_distance(o.x - x, o.y - y) < gas_reach)
            return true;
    return false;
}

bool autopilot::leave_gas() {
    if (!gassed(player->x, player->y)) return true;
    int const level = player_level;
    through_gas_ = true;
    auto const path = route({level, cell_of(player->x), cell_of(player->y)},
                            [&](place p) { return p.level == level && !gassed(p.x + 0.5, p.y + 0.5); });
    through_gas_ = false;
    if (!path) return true;
    // Straight out, fighting nothing on the way, unless something stands in it.
    std::size_t next = 1;
    int still = 0;
    double last_x = player->x, last_y = player->y;
    return drive(
               [&](decision& d) {
                   if (next >= path->size() || player_level != level || needs_healing()) return false;
                   still = std::hypot(player->x - last_x, player->y - last_y) < 0.01 ? still + 1 : 0;
                   last_x = player->x;
                   last_y = player->y;
                   if (still > 10) return false;
                   double const tx = (*path)[next].x + 0.5, ty = (*path)[next].y + 0.5;
                   if (get_distance(tx - player->x, ty - player->y) < 0.2) return ++next, true;
                   if (!face(tx, ty, d)) return true;
                   d.up = d.run = true;
                   return true;
               },
               200) &&
           drink_if_needed();
}

Object const* autopilot::nearest_foe(double range, Object const* besides) const {
    Object const* best = nullptr;
    double nearest = range;
    for (auto const& o : *curr_objects) {
        if (!is_foe(o) || &o == besides) continue;
        double const d = get_distance(o.x - player->x, o.y - player->y);
        if (d < nearest && o.sees_player()) {
            nearest = d;
            best = &o;
        }
    }
    return best;
}

bool autopilot::needs_healing() const {
    return player->hit_points - player->pending_damage < Player::full_health * 9 / 20 &&
           Inventory::get_num(item::healing_potion) > 0 && !player->at_full_health();
}

bool autopilot::turn_back() {
    // Blows land as pending damage, paid out over the next updates; while potions last he drinks.
    if (!retreat || Inventory::get_num(item::healing_potion) > 0 ||
        player->hit_points - player->pending_damage >= Player::full_health / 2)
        return false;
    hurt = true;
    return fail("the hero turns back hurt");
}

bool autopilot::drink_if_needed() {
    return !needs_healing() || use(item::healing_potion);
}

std::optional<std::vector<place>> autopilot::route(place from, std::function<bool(place)> const& goal) const {
    // Tiles the hero cannot stand on because someone stands there.
    std::set<place> taken;
    for (int n = 0; n < num_level_slots; ++n)
        if (levels[static_cast<std::size_t>(n)])
            for (auto const& o : level_of(n).objects)
                if (blocks_route(o) || (avoid_foes_ && n == from.level && is_foe(o)))
                    taken.insert({n, cell_of(o.x), cell_of(o.y)});
    taken.erase(from);
    auto walkable = [&](place p) {
        auto const* t =
            levels[static_cast<std::size_t>(p.level)] ? level_of(p.level).tile(p.x, p.y) : nullptr;
        // Gas is waited out rather than walked through.
        if (!t || taken.count(p) ||
            (!through_gas_ && p.level == player_level && gassed(p.x + 0.5, p.y + 0.5)))
            return false;
        if (!(t->get_flags() & Level::blocks_walkers)) return true;
        return (t->get_flags() & Level::door) && t->kind == Level::door_trigger && can_open(*t);
    };
    std::map<place, place> parent;
    // The passage walked into to reach a tile that lies beyond one.
    std::map<place, place> through;
    std::deque<place> open{from};
    parent[from] = from;
    while (!open.empty()) {
        place const p = open.front();
        open.pop_front();
        if (goal(p)) {
            std::vector<place> path{p};
            for (place q = p; !(q == from); q = parent[q]) {
                if (auto const it = through.find(q); it != through.end()) path.push_back(it->second);
                path.push_back(parent[q]);
            }
            std::reverse(path.begin(), path.end());
            return path;
        }
        auto visit = [&](place q) {
            if (parent.count(q) || !walkable(q)) return false;
            parent[q] = p;
            open.push_back(q);
            return true;
        };
        for (auto [dx, dy] : steps4)
            visit({p.level, p.x + dx, p.y + dy});
        auto const [first, last] = passages().edges.equal_range(p);
        for (auto it = first; it != last; ++it)
            if (auto const [passage, arrival] = it->second;
                can_open(*level_of(passage.level).tile(passage.x, passage.y)) && visit(arrival))
                through[arrival] = passage;
    }
    return std::nullopt;
}

bool autopilot::follow(std::function<bool(place)> goal, bool cross_passages) {
    // Each fight on the way starts the walk again from where it ended.
    for (int attempt = 0; attempt < 500; ++attempt) {
        if (!drink_if_needed() || !leave_gas()) return false;
        place const here{player_level, cell_of(player->x), cell_of(player->y)};
        avoid_foes_ = evading;
        auto path =
            route(here, [&](place p) { return (cross_passages || p.level == here.level) && goal(p); });
        avoid_foes_ = false;
        // Where no way leads round them, the hero fights his way through.
        bool const around = evading && path;
        auto const way = [&] {
            return route(here, [&](place p) { return (cross_passages || p.level == here.level) && goal(p); });
        };
        if (!path && evading) path = way();
        // Gas all round is run through rather than waited out where spores drift in.
        bool const through_gas = !path;
        if (through_gas) {
            through_gas_ = true;
            path = way();
            through_gas_ = false;
        }
        if (!path) {
            // What stands in the way may be moving off it (a statue into its niche).
            if (!drive([n = 0](decision& d) mutable {
                    d.steps = max_steps;
                    return ++n < 20;
                }))
                return false;
            path = way();
        }
        if (!path)
            return fail("no route from level " + std::to_string(here.level) + " (" + std::to_string(here.x) +
                        "," + std::to_string(here.y) + ")");
        std::size_t next = 1;
        int still = 0;
        double last_x = player->x, last_y = player->y;
        bool blocked = false;
        bool const walked = drive([&](decision& d) {
            // A creature at the hero's heels is fought; the fight is a drive of its own.
            if (turn_back()) return false;
            if (around ? foe_ahead(*path, next) : threat() != nullptr) return blocked = true, false;
            if (needs_healing() || (!through_gas && !gassed(player->x, player->y) && gas_ahead(*path, next)))
                return blocked = true, false;
            if (next >= path->size()) return false;
            // A passage walked into sets him down beyond it, where the route goes on.
            if (place const p = (*path)[next];
                next + 1 < path->size() && is_passage(*level_of(p.level).tile(p.x, p.y)) &&
                (p.level != player_level || get_distance(p.x + 0.5 - player->x, p.y + 0.5 - player->y) > 2)) {
                next += 2;
                still = 0;
                if (next >= path->size()) return false;
            }
            place const w = (*path)[next];
            if (w.level != player_level) return blocked = true, false;
            auto* tile = curr_level->tile(w.x, w.y);
            double const tx = w.x + 0.5, ty = w.y + 0.5;
            if (is_passage(*tile)) {
                if (!face(tx, ty, d)) return true;
                if (++still > 200) return blocked = true, false;
                d.up = true;
                return true;
            }
            if (tile->get_flags() & Level::blocks_walkers) {
                // A closed door: face it and knock once it is shut.
                if (!face(tx, ty, d)) return true;
                if (++still > 200) return blocked = true, false;
                if (!within_reach(w.x, w.y)) {
                    d.up = true;
                    return true;
                }
                d.interact = tile->door_state == 0 && !held_.interact;
                d.steps = 4;
                return true;
            }
            double const dx = tx - player->x, dy = ty - player->y;
            double const dist = std::hypot(dx, dy);
            if (dist < 0.06 || (next + 1 < path->size() && dist < 0.3 && cell_of(player->x) == w.x &&
                                cell_of(player->y) == w.y)) {
                ++next;
                return next < path->size() ? true : false;
            }
            if (!face(tx, ty, d)) return true;
            d.up = true;
            d.run = dist >= run_step;
            d.steps = static_cast<int>(dist / (d.run ? run_step : walk_step));
            if (std::hypot(player->x - last_x, player->y - last_y) < 0.01) {
                if (++still > 40) return blocked = true, false;
            } else {
                still = 0;
            }
            last_x = player->x;
            last_y = player->y;
            return true;
        });
        if (!walked && !blocked) return false;
        failure.clear();
        if (Object const* m = threat()) {
            ++defended;
            if (!fight(m, false)) return false;
            continue;
        }
        // A spore that bars the way is burst from a step back, and its gas waited out.
        if (Object const* spore = blocked ? spore_in_the_way() : nullptr) {
            if (!kill(spore)) return false;
            continue;
        }
        if (!drink_if_needed() || !leave_gas()) return false;
        place const now{player_level, cell_of(player->x), cell_of(player->y)};
        if (!blocked && goal(now)) return true;
        if (!blocked && next >= path->size()) return goal(now) || fail("the route ended short of the goal");
    }
    return fail("the hero keeps being stopped on the way");
}

bool autopilot::walk_to(int x, int y) {
    return follow([&](place p) { return p.x == x && p.y == y; }, false);
}

bool autopilot::travel_to(place target) {
    return follow([&](place p) { return p == target; }, true);
}

bool autopilot::travel_to_level(int level) {
    return follow([&](place p) { return p.level == level; }, true);
}

bool autopilot::travel_beside(place target) {
    return follow(
        [&](place p) {
            return p.level == target.level && std::abs(p.x - target.x) + std::abs(p.y - target.y) == 1;
        },
        true);
}

bool autopilot::wait(int n) {
    return drive([&](decision& d) {
        d.steps = std::min(n, max_steps);
        n -= d.steps;
        return n > 0;
    });
}

bool autopilot::tap(SDL_Keycode key) {
    bool sent = false;
    return drive([&](decision& d) {
        if (sent) return false;
        sent = true;
        push_key(key, true);
        push_key(key, false);
        d.steps = 1;
        return true;
    });
}

bool autopilot::press(int x, int y) {
    if (!travel_beside({player_level, x, y})) return false;
    bool sent = false, released = false;
    return drive(
        [&](decision& d) {
            // A tick with the key let go first: the game acts on fresh presses only.
            if (!std::exchange(released, true)) return true;
            if (!face(x + 0.5, y + 0.5, d)) return true;
            if (sent) return false;
            if (!within_reach(x, y)) {
                d.up = true;
                return true;
            }
            sent = d.interact = true;
            return true;
        },
        300);
}

bool autopilot::enter_passage(int x, int y) {
    int const level = player_level;
    if (!travel_beside({level, x, y})) return false;
    return drive(
        [&](decision& d) {
            if (player_level != level) return false;
            if (!face(x + 0.5, y + 0.5, d)) return true;
            d.up = true;
            return true;
        },
        200);
}

bool autopilot::talk(int index, std::vector<std::string> const& labels) {
    auto find = [&]() -> Person* {
        for (auto& o : *curr_objects)
            if (auto* p = dynamic_cast<Person*>(&o); p && !o.removed && p->index == index) return p;
        return nullptr;
    };
    Person* person = find();
    if (!person)
        return fail("person " + std::to_string(index) + " is not on level " + std::to_string(player_level));
    if (!travel_beside({player_level, cell_of(person->x), cell_of(person->y)})) return false;
    transcript.clear();
    unanswered.clear();
    answerer screens(labels, transcript, unanswered);
    bool sent = false, released = false;
    bool const talked = drive([&](decision& d) {
        // A person who leaves in the talk is gone once it ends.
        if (sent) return false;
        if (!std::exchange(released, true)) return true;
        // One who leaves at the end of the talk is gone from the level.
        if (sent && !(person = find())) return false;
        if (!face(person->x, person->y, d)) return true;
        double const reach = player->get_radius() + probe_reach;
        if (get_distance(player->x + std::cos(player->angle) * reach - person->x,
                         player->y - std::sin(player->angle) * reach - person->y) > person->get_radius()) {
            d.up = true;
            return true;
        }
        sent = d.interact = true;
        return true;
    });
    if (!talked) return false;
    if (transcript.empty()) return fail("person " + std::to_string(index) + " did not talk");
    return true;
}

bool autopilot::kill(Object const* creature) {
    return fight(creature, true);
}

bool autopilot::fight(Object const* creature, bool sought) {
    // A creature down to no hit points is dying (or lies as a puddle) and fights no more.
    auto alive = [&] {
        for (auto const& o : *curr_objects)
            if (&o == creature && !o.removed) return static_cast<Monster const&>(o).hit_points > 0;
        return false;
    };
    int const level = player_level;
    bool const last_fight = creature == boss_;
    auto const fought = std::exchange(fighting_, creature);
    struct restore {
        Object const*& to;
        Object const* was;
        ~restore() { to = was; }
    } const restore_fought{fighting_, fought};
    trace("fights creature " + std::to_string(creature->get_type()) + " at (" +
          std::to_string(cell_of(creature->x)) + "," + std::to_string(cell_of(creature->y)) + ")");
    long const end = updates + (last_fight ? boss_budget : fight_budget);
    for (int rounds = 0; alive(); ++rounds) {
        // Turned back hurt in a round that ended on something else: the fight is over.
        if (hurt) return fail("the hero turns back hurt");
        if (player_level != level) return fail("the hero left the level during a fight");
        if (updates > end || rounds > (last_fight ? boss_rounds : max_rounds))
            return fail("the fight did not end");
        if (Object const* other = last_fight ? distraction() : nullptr) {
            ++defended;
            if (!kill(other)) return false;
            continue;
        }
        if (!leave_gas() || !arm(creature)) return false;
        bool const in_sight = creature->sees_player() && clear_shot(*creature) &&
                              get_distance(creature->x - player->x, creature->y - player->y) < fire_range;
        if (!in_sight) {
            // Closer, one tile at a time, so that the chase follows the creature.
            place const target{level, cell_of(creature->x), cell_of(creature->y)};
            auto const path = route({level, cell_of(player->x), cell_of(player->y)}, [&](place p) {
                return p.level == level && std::abs(p.x - target.x) + std::abs(p.y - target.y) <= 1;
            });
            if (!path) {
                // Others or gas may stand between: give them a moment.
                // One met on the way is left where it cannot follow.
                if (!sought) return true;
                if (rounds > max_rounds / 2) return fail("the creature cannot be reached");
                if (!wait(max_steps)) return false;
                continue;
            }
            if (path->size() < 2) {
                // Beside him but out of its sight: turned to, and fired at once faced.
                if (!drive([&, n = 0](decision& d) mutable {
                        if (++n >= 3 || needs_healing()) return false;
                        d.fire = face(creature->x, creature->y, d);
                        return true;
                    }))
                    return false;
                if (!drink_if_needed()) return false;
                continue;
            }
            place const step = (*path)[std::min<std::size_t>(2, path->size() - 1)];
            if (!walk_to(step.x, step.y)) {
                if (!alive()) return true;
                // Turned back hurt on the way: the fight ends with the walk.
                if (hurt) return false;
            }
            failure.clear();
            continue;
        }
        if (!drive([&](decision& d) {
                if (!alive() || !creature->sees_player() || !clear_shot(*creature) || needs_healing() ||
                    turn_back())
                    return false;
                if (player->mana < 1 && Inventory::get_num(item::mana_potion) == 0)
                    return hurt = retreat, fail("no mana left"), false;
                if (player->mana < spell_cost(player->selected_spell) || (last_fight && distraction()))
                    return false;
                double const dx = creature->x - player->x, dy = creature->y - player->y;
                double const distance = std::hypot(dx, dy);
                bool const faced = face(creature->x, creature->y, d);
                // A spark thrown within the creature's width hits it, even while the hero turns.
                double const off = std::abs(difference(angle_to(dx, dy), player->angle));
                d.fire = faced || off < std::atan2(creature->get_radius() * 0.7, distance);
                // Out of reach of its blows, where there is room behind.
                d.back = distance < keep_away && room_behind();
                d.run = d.run || d.back;
                d.steps = faced ? 2 : std::min(d.steps, 2);
                return true;
            }))
            return !alive() || (failure.empty() && (failure = "the fight did not end", false));
        trace(alive() ? "a round ends, the creature " +
                            std::to_string(get_distance(creature->x - player->x, creature->y - player->y)) +
                            " tiles off with " +
                            std::to_string(static_cast<Monster const*>(creature)->hit_points) + " hp"
                      : "a round ends, the creature down");
        if (player->mana < 5 && Inventory::get_num(item::mana_potion) > 0 && !use(item::mana_potion))
            return false;
        if (!drink_if_needed()) return false;
    }
    return true;
}

bool autopilot::pick_up(int kind) {
    for (int round = 0; round < 50; ++round) {
        InventoryObject const* item = nullptr;
        double nearest = 1e9;
        for (auto const& o : *curr_objects)
            if (auto const* i = dynamic_cast<InventoryObject const*>(&o);
                i && !o.removed && i->item == kind) {
                place const at{player_level, cell_of(o.x), cell_of(o.y)};
                double const d = get_distance(o.x - player->x, o.y - player->y);
                if (d < nearest && route({player_level, cell_of(player->x), cell_of(player->y)},
                                         [&](place p) { return p == at; })) {
                    nearest = d;
                    item = i;
                }
            }
        if (!item) return true;
        int const before = Inventory::get_num(kind);
        double const ix = item->x, iy = item->y;
        if (!walk_to(cell_of(ix), cell_of(iy))) return false;
        // Right onto it, in case it lies off the tile's centre.
        if (Inventory::get_num(kind) == before && !drive([&, n = 0](decision& d) mutable {
                if (Inventory::get_num(kind) != before || ++n > 40) return false;
                if (!face(ix, iy, d)) return true;
                d.up = true;
                return true;
            }))
            return false;
        if (Inventory::get_num(kind) == before)
            return fail("item " + std::to_string(kind) + " was not picked up");
    }
    return fail("too many items to pick up");
}

bool autopilot::select(int kind) {
    if (Inventory::get_num(kind) == 0) return fail("item " + std::to_string(kind) + " is not held");
    for (int tries = 0; tries < 2 * num_item_kinds; ++tries) {
        auto const usable = Inventory::usable();
        int index = -1;
        for (int i = 0; i < usable.size; ++i)
            if (usable.at(i) == kind) index = i;
        if (index < 0) return fail("item " + std::to_string(kind) + " cannot be used");
        if (index == Inventory::selected) return true;
        if (!tap(index < Inventory::selected ? SDLK_LEFTBRACKET : SDLK_RIGHTBRACKET)) return false;
    }
    return fail("the inventory strip did not reach item " + std::to_string(kind));
}

bool autopilot::use(int kind) {
    if (!select(kind) || !tap(SDLK_RETURN)) return false;
    if (kind == item::healing_potion || kind == item::mana_potion) {
        ++drunk[kind];
        trace("drank item " + std::to_string(kind));
    }
    return true;
}

bool autopilot::use_fountain(place fountain) {
    if (!travel_beside(fountain) || !press(fountain.x, fountain.y)) return false;
    // Its healing runs over the following updates.
    return drive([n = 0](decision& d) mutable {
        d.steps = max_steps;
        return ++n < 40 && player->hit_points < Player::full_health;
    });
}

namespace {

// A person who sells a night's rest or potions, and what to say for one.
struct service {
    int person, price;
    std::vector<std::string> labels;
};
std::vector<service> const innkeepers{{1, 3, {"Rent room"}}, {51, 4, {"Rent room"}}, {54, 5, {"Rent room"}}};
std::map<int, std::vector<service>> const sellers{
    {item::healing_potion,
     {{11, 10, {"Buy healing potion"}}, {36, 12, {"Buy something.", "Buy healing potion"}}}},
    {item::mana_potion, {{2, 10, {"Buy mana potion"}}}}};

constexpr std::uint8_t healing_tag = 1, mana_tag = 2;

// The fountains of the world with the tag, or the places of the persons.
std::set<place> fountains(std::uint8_t tag) {
    std::set<place> out;
    for (int n = 0; n < num_level_slots; ++n)
        if (levels[static_cast<std::size_t>(n)])
            for (int y = 0; y < level_of(n).height(); ++y)
                for (int x = 0; x < level_of(n).width(); ++x)
                    if (auto const& t = *level_of(n).tile(x, y); t.kind == Level::fountain && t.tag == tag)
                        out.insert({n, x, y});
    return out;
}

std::map<place, service> persons_of(std::vector<service> const& services) {
    std::map<place, service> out;
    for (int n = 0; n < num_level_slots; ++n)
        if (levels[static_cast<std::size_t>(n)])
            for (auto const& o : level_of(n).objects)
                if (auto const* p = dynamic_cast<Person const*>(&o); p && !o.removed)
                    for (auto const& s : services)
                        if (s.person == p->index && Inventory::count_money() >= s.price)
                            out.insert({{n, cell_of(o.x), cell_of(o.y)}, s});
    return out;
}

} // namespace

std::optional<std::pair<std::vector<place>, place>> autopilot::nearest(std::set<place> const& places) const {
    auto const beside = [&](place p) {
        for (auto [dx, dy] : steps4)
            if (places.count({p.level, p.x + dx, p.y + dy})) return true;
        return false;
    };
    auto path = route({player_level, cell_of(player->x), cell_of(player->y)}, beside);
    if (!path) return std::nullopt;
    place const end = path->back();
    for (auto [dx, dy] : steps4)
        if (places.count({end.level, end.x + dx, end.y + dy}))
            return std::pair{std::move(*path), place{end.level, end.x + dx, end.y + dy}};
    return std::nullopt;
}

bool autopilot::rest(std::size_t reach) {
    auto const inns = persons_of(innkeepers);
    std::set<place> places = fountains(healing_tag);
    for (auto const& [at, inn] : inns)
        places.insert(at);
    auto const found = nearest(places);
    if (!found || found->first.size() > reach) return fail("no place to rest within reach");
    place const at = found->second;
    trace("rests at level " + std::to_string(at.level) + " (" + std::to_string(at.x) + "," +
          std::to_string(at.y) + ")");
    if (auto const inn = inns.find(at); inn != inns.end()) {
        if (!travel_beside(at) || !talk(inn->second.person, inn->second.labels)) return false;
        return unanswered.empty() || fail("the innkeeper did not offer a room");
    }
    if (!use_fountain(at)) return false;
    // The mana fountain stands beside the healing one where there is one.
    auto const mana = nearest(fountains(mana_tag));
    constexpr std::size_t close = 12;
    return player->mana >= player->get_max_mana() || !mana || mana->first.size() > close ||
           use_fountain(mana->second);
}

bool autopilot::stock_up(int kind, int count, std::size_t reach) {
    auto const it = sellers.find(kind);
    if (it == sellers.end()) return fail("no one sells item " + std::to_string(kind));
    auto const shops = persons_of(it->second);
    std::set<place> places;
    for (auto const& [at, shop] : shops)
        places.insert(at);
    auto const found = nearest(places);
    if (!found || found->first.size() > reach) return fail("no seller within reach");
    service const& shop = shops.at(found->second);
    int const affordable = Inventory::count_money() / shop.price;
    std::vector<std::string> labels;
    for (int n = std::min(affordable, count - Inventory::get_num(kind)); n > 0; --n)
        labels.insert(labels.end(), shop.labels.begin(), shop.labels.end());
    return labels.empty() || (travel_beside(found->second) && talk(shop.person, labels));
}

int autopilot::spell_for(Object const* creature) const {
    auto const knows = [](int spell) { return (player->known_spells >> spell & 1) != 0; };
    // The White One is hurt by the spark alone; the stream is for what he summons.
    if (creature->get_type() == SupremeCreator::type_code) return death_spark;
    if (knows(stream_of_death)) return stream_of_death;
    for (int spell : {frost_blast, fireball})
        if (knows(spell) && player->mana >= spell_cost(spell)) return spell;
    return death_spark;
}

bool autopilot::arm(Object const* creature) {
    int const spell = spell_for(creature);
    return spell == player->selected_spell || tap(SDLK_0 + spell);
}

Object const* autopilot::distraction() const {
    return nearest_foe(threat_range, boss_);
}

bool autopilot::defeat(Object const* creature) {
    boss_ = creature;
    bool const won = kill(creature);
    boss_ = nullptr;
    return won;
}

bool autopilot::is_foe(Object const& o) {
    auto const* m = dynamic_cast<Monster const*>(&o);
    // A spore is outrun: it bursts where it touched the hero, behind him if he keeps running.
    return m && !o.removed && !m->is_frozen() && m->hit_points > 0 && o.get_type() != type::blast_spore;
}

bool autopilot::gas_ahead(std::vector<place> const& path, std::size_t next) const {
    for (std::size_t i = next; i < std::min(path.size(), next + 2); ++i)
        if (path[i].level == player_level && gassed(path[i].x + 0.5, path[i].y + 0.5)) return true;
    return false;
}

bool autopilot::foe_ahead(std::vector<place> const& path, std::size_t next) const {
    constexpr std::size_t look_ahead = 3;
    for (auto const& o : *curr_objects)
        if (is_foe(o))
            for (std::size_t i = next; i < std::min(path.size(), next + look_ahead); ++i)
                if (path[i] == place{player_level, cell_of(o.x), cell_of(o.y)}) return true;
    return false;
}

bool autopilot::see_the_end(int kind) {
    if (!select(kind)) return false;
    int const before = dismissed;
    patience_ = ending_patience;
    watched_ = 0;
    bool sent = false;
    bool const ran = drive([&](decision&) {
        if (!sent) {
            push_key(SDLK_RETURN, true);
            push_key(SDLK_RETURN, false);
            sent = true;
        }
        return !game_over_flag;
    });
    patience_ = 0;
    texts_at_the_end = dismissed - before;
    if (!game_over_flag) return ran ? fail("the game did not end") : false;
    failure.clear();
    return true;
}

} // namespace walkthrough
