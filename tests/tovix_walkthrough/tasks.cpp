/*
 * Builds the tasks that drive a scripted play of the game: each is a closure the autopilot calls
 * again and again until it returns true. A closure reads the game's globals (player, level,
 * objects, inventory), sends a key or lets ticks pass, and returns false to be called again. Its
 * progress lives in the autopilot's own fields, such as phase, counter, tries and spot, so every
 * task relies on finding them cleared when it starts. Trips to town are lists of the same tasks,
 * with the purchases worked out from the gold and potions held when each talk begins.
 */
#include "tovix_walkthrough/tasks.hpp"

#include "game/items/inventory.hpp"
#include "game/items/item_kinds.hpp"
#include "game/tovix/creatures/monster.hpp"
#include "game/tovix/objects/world_objects.hpp"
#include "game/tovix/player/player.hpp"
#include "game/tovix/spells.hpp"
#include "game/tovix/world/levels.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

namespace tovix_walk {

namespace tovix = tavrenk::korvanthine::tovix;
namespace k = tavrenk::korvanthine;

namespace {

constexpr SDL_Keycode next = SDLK_SPACE, choose = SDLK_RETURN, down = SDLK_DOWN, leave = SDLK_ESCAPE;
// Potions bought whatever the teacher's next lesson costs, and as many as are wanted when the gold
// goes beyond it.
constexpr int potions_kept = 5, potions_wanted = 12;
constexpr int merchant_potion = 10, shaman_potion = 15, room_price = 2;
constexpr int guild_member = 2;
// Where the town's people stand.
constexpr cell innkeeper{25, 19}, merchant{10, 23}, teacher{5, 21};

// The teacher's lessons a careful player saves for, in order: the flame bolt, then the death bolt
// for the last fights; the lightning bolt adds little to them.
struct lesson {
    tovix::spell::bit spell;
    // The option is the number of Down presses from the top of the teacher's menu to the lesson.
    int price, option;
};
constexpr std::array<lesson, 2> lessons{
    {{tovix::spell::flame_bolt, 100, 0}, {tovix::spell::death_bolt, 400, 2}}};

// Gives the first lesson whose bit is not yet set in known_spells, or nothing once both are
// learned. The player must exist and be a Player, or the reference cast throws.
std::optional<lesson> next_lesson() {
    auto const& hero = dynamic_cast<tovix::Player const&>(*tovix::player);
    for (lesson const& l : lessons)
        if (!(hero.known_spells & l.spell)) return l;
    return std::nullopt;
}

// First fills up to potions_kept, then spends only the gold beyond the next lesson's price. With
// 200 gold, 2 potions held, a price of 10 and the flame bolt (100) still to learn: needed is 3,
// spare is 200 - 30 - 100 = 70, which pays for the 7 still wanted, so 10 are bought. The lower
// bounds of 0 matter when more potions are held than asked for.
int potions_to_buy(int price) {
    int const money = k::Inventory::get_num(k::item::gold_coin),
              held = k::Inventory::get_num(k::item::healing_potion);
    int const needed = std::clamp(potions_kept - held, 0, money / price);
    auto const saving = next_lesson();
    int const spare = std::max(0, money - needed * price - (saving ? saving->price : 0));
    return needed + std::clamp(potions_wanted - held - needed, 0, spare / price);
}

// Each potion takes a choose and a next, between the opening and closing keys. Two potions with
// {choose} before and {leave, leave} after give choose, choose, next, choose, next, leave, leave.
// For none the list is wholly empty, without the opening keys, because talk takes an empty list as
// a reason to skip the visit.
std::vector<SDL_Keycode> buying(int n, std::vector<SDL_Keycode> before, std::vector<SDL_Keycode> after) {
    if (n == 0) return {};
    for (int i = 0; i < n; ++i)
        before.insert(before.end(), {choose, next});
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

// The tunnel that leads from each level toward town, by the shortest way the world allows.
constexpr std::array<std::array<int, 3>, 26> ways_home{{
    {1, 12, 57}, {2, 0, 1},    {3, 20, 30},  {4, 22, 38}, {5, 14, 22}, {6, 1, 20},   {7, 22, 25},
    {8, 1, 10},  {9, 20, 3},   {10, 48, 4},  {11, 1, 16}, {12, 10, 1}, {13, 18, 28}, {14, 20, 1},
    {15, 22, 1}, {16, 20, 34}, {17, 0, 13},  {18, 18, 1}, {19, 20, 1}, {20, 24, 2},  {21, 16, 28},
    {22, 1, 15}, {23, 20, 32}, {24, 14, 24}, {25, 1, 7},  {26, 8, 26},
}};

constexpr std::array<cell, 4> sides{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

// True for the four cells that share an edge with the target; the target itself and its diagonal
// neighbours do not count.
bool beside(cell c, cell target) {
    return std::abs(c.x - target.x) + std::abs(c.y - target.y) == 1;
}

std::string at(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// The cell beside the target that the player reaches first, chosen once per task.
bool walk_beside(autopilot& a, cell target) {
    if (!a.spot) {
        // A true result from look_after means the autopilot used this call for something more
        // urgent, so the task gives way and tries again on the next one.
        if (a.look_after()) return false;
        auto const way = a.find_path([&](cell c) { return beside(c, target); });
        if (way.empty()) {
            // Creatures that cannot be fought yet may close the way for a while.
            if (++a.tries > 100) a.fail("no way to a cell beside " + at(target.x, target.y));
            a.hold({});
            a.tick(8);
            return false;
        }
        // The path ends on the first cell that met the condition. Keeping it stops the goal from
        // jumping between the target's sides while the player walks.
        a.spot = way.back();
    }
    return a.walk_to(*a.spot);
}

// A switch's or door's state at the cell, to see that a press moved it.
int state_at(cell c) {
    auto const& info = tovix::level_info[tovix::player_level];
    if (int const s = tovix::find_switch(c.x, c.y); s >= 0) return info.switch_states[s];
    // Any nonzero door state counts as 1, so a door passing through several such states is not
    // taken for a fresh move. A cell with neither switch nor door gives -1, which never changes,
    // and pull then fails after its last try.
    if (int const d = tovix::find_door(c.x, c.y); d >= 0) return info.door_states[d] == 0 ? 0 : 1;
    return -1;
}

} // namespace

task keys(std::vector<SDL_Keycode> list) {
    return [list](autopilot& a) {
        // Without this an empty list would be indexed at 0 below.
        if (list.empty()) return true;
        // The phase is the index of the next key. The call that sends the last key also reports
        // the task done.
        a.tap(list[static_cast<std::size_t>(a.phase++)]);
        return a.phase == static_cast<int>(list.size());
    };
}

task go(int x, int y) {
    return [x, y](autopilot& a) { return a.walk_to({x, y}); };
}

task tunnel(int x, int y) {
    return [x, y](autopilot& a) {
        cell const t{x, y};
        switch (a.phase) {
        case 0:
            // Here counter holds the level the walk began on; a different player_level is the sign
            // that the tunnel worked.
            a.counter = tovix::player_level;
            a.phase = 1;
            [[fallthrough]];
        case 1:
        case 2:
            // Walking up to it at speed may already carry the player through.
            if (tovix::player_level != a.counter) {
                // Phase 3 sees the changed level and handles the arrival. Walking on instead would
                // look for the old tunnel's cell on the new level.
                a.phase = 3;
                return false;
            }
            if (a.phase == 1) {
                if (!walk_beside(a, t)) return false;
                a.phase = 2;
            }
            if (a.look_after()) return false;
            // Adding 0.5 aims at the middle of the cell rather than its corner.
            if (!a.face(x + 0.5, y + 0.5)) return false;
            a.phase = 3;
            a.reached = 0;
            [[fallthrough]];
        case 3: {
            if (tovix::player_level != a.counter) {
                // A level may greet the player with a text before its content is placed.
                a.hold({});
                a.tick();
                a.phase = 4;
                return false;
            }
            if (a.in_screen()) {
                // The well asks first; its first answer is "yes".
                a.tap(SDLK_RETURN);
                return false;
            }
            // In this phase reached counts the ticks spent pushing forward, so a blocked tunnel
            // fails after 90 of them instead of hanging the run.
            if (++a.reached > 90) a.fail("the tunnel at " + at(x, y) + " carried the player nowhere");
            held_keys keys;
            keys.up = true;
            a.hold(keys);
            a.tick();
            return false;
        }
        default:
            // Phase 4, after the arrival: screens are closed one by one, and the task ends only
            // when none is left, so the next task starts with the player free to move.
            if (!a.in_screen()) return true;
            a.tap(SDLK_ESCAPE);
            return false;
        }
    };
}

task talk(int x, int y, std::vector<SDL_Keycode> answers) {
    return talk(x, y, [answers] { return answers; });
}

task talk(int x, int y, std::function<std::vector<SDL_Keycode>()> work_out) {
    // The list is held through a shared pointer because the closure cannot change its own captures
    // and may be copied; all copies then see the same answers.
    auto const worked_out = std::make_shared<std::optional<std::vector<SDL_Keycode>>>();
    return [x, y, work_out, worked_out](autopilot& a) {
        // Worked out once, on the first call and before the walk. In a list of talks this is after
        // the earlier ones have finished, so gold they spent is already gone.
        if (!*worked_out) *worked_out = work_out();
        auto const& answers = **worked_out;
        if (answers.empty()) return true;
        switch (a.phase) {
        case 0:
            if (!walk_beside(a, {x, y})) return false;
            a.phase = 1;
            [[fallthrough]];
        case 1:
            if (a.look_after()) return false;
            if (!a.close_in({x, y}, 0.95)) return false;
            a.tap(SDLK_SPACE);
            a.phase = 2;
            return false;
        case 2:
            if (!a.in_screen()) {
                // The box may need a few ticks to open after the key press; four are allowed.
                if (++a.counter > 4) a.fail("nobody answered at " + at(x, y));
                a.tick();
                return false;
            }
            a.phase = 3;
            a.counter = 0;
            [[fallthrough]];
        default: {
            // From phase 3 on, the phase also counts the answers: phase 3 sends answer 0, phase 5
            // sends answer 2. A screen must be open before each key, and none may be open after
            // the last.
            auto const i = static_cast<std::size_t>(a.phase - 3);
            if (i < answers.size()) {
                if (!a.in_screen())
                    a.fail("the talk at " + at(x, y) + " ended before answer " + std::to_string(i + 1));
                a.tap(answers[i]);
                ++a.phase;
                return false;
            }
            if (a.in_screen()) a.fail("the talk at " + at(x, y) + " asks for more than the answers given");
            return true;
        }
        }
    };
}

task pull(int x, int y, int from_x, int from_y) {
    return [x, y, from_x, from_y](autopilot& a) {
        switch (a.phase) {
        case 0:
            if (!a.walk_to({from_x, from_y})) return false;
            a.phase = 1;
            [[fallthrough]];
        case 1:
            if (a.look_after()) return false;
            // A door the heroine already opened, going for something behind it, needs no press.
            if (tovix::find_door(x, y) >= 0 && state_at({x, y}) != 0) return true;
            if (!a.close_in({x, y}, 0.92)) return false;
            // The state is read just before the press, so that only a change made after it counts
            // as success.
            a.counter = state_at({x, y});
            a.tap(SDLK_SPACE);
            a.phase = 2;
            a.reached = 0;
            return false;
        default:
            if (state_at({x, y}) != a.counter) return true;
            // Three ticks are given for the press to take effect. After that the task goes back to
            // phase 1 to close in and press again; the fourth press without effect fails.
            if (++a.reached < 4) {
                a.tick();
                return false;
            }
            if (++a.tries > 3) a.fail("the press at " + at(x, y) + " moved nothing");
            a.phase = 1;
            return false;
        }
    };
}

task collect(int kind) {
    return [kind](autopilot& a) {
        if (a.look_after()) return false;
        // The item aimed at, while it still lies there.
        tovix::InventoryObject const* item = nullptr;
        // The item already aimed at wins over an earlier one in the list, so the player does not
        // turn back and forth between two items.
        for (tovix::TovixObject& o : *tovix::curr_objects)
            if (auto* const i = dynamic_cast<tovix::InventoryObject*>(&o);
                i && !i->removed && i->item == kind) {
                if (&o == a.aim) {
                    item = i;
                    break;
                }
                if (!item) item = i;
            }
        // Having nothing to pick up also counts as done, so an item left by a creature must be
        // collected after its kill task.
        if (!item) return true;
        if (item != a.aim) {
            a.aim = item;
            // The stored path leads to the previous item and must not be followed to the new one.
            a.path.clear();
        }
        if (a.walk_to({static_cast<int>(item->x), static_cast<int>(item->y)}, std::pair(item->x, item->y))) {
            // Counts ticks spent standing at an item without it vanishing. The count runs on over
            // all items of the task.
            if (++a.counter > 30) a.fail("the item of kind " + std::to_string(kind) + " is not picked up");
            a.tick();
        }
        return false;
    };
}

task kill(int type) {
    return [type](autopilot& a) {
        if (a.look_after()) return false;
        tovix::Monster const* foe = nullptr;
        for (tovix::TovixObject& o : *tovix::curr_objects)
            if (auto* const m = dynamic_cast<tovix::Monster*>(&o); m && !m->removed && m->get_type() == type)
                foe = m;
        // A dying creature is still in the list, so the task ends only once it is removed. A
        // collect task that follows can then find what it dropped.
        if (!foe) return true;
        // A dying creature leaves what it carries when its last picture has been shown.
        if (foe->hit_points <= 0) {
            a.hold({});
            a.tick(4);
            return false;
        }
        cell const there{static_cast<int>(foe->x), static_cast<int>(foe->y)};
        // The creature moves, so the goal is chosen anew every 60 ticks. Its own cell is accepted
        // as well as the four beside it.
        if (a.task_ticks() % 60 == 0 || !a.spot) {
            auto const way =
                a.find_path([&](cell c) { return std::abs(c.x - there.x) + std::abs(c.y - there.y) <= 1; });
            if (way.empty()) {
                // A dying creature may stand in the way for a moment.
                if (++a.tries > 100) a.fail("no way to the creature of type " + std::to_string(type));
                a.tick(8);
                return false;
            }
            a.spot = way.back();
            a.path.clear();
        }
        // No attack key is sent here: the task keeps the heroine close to the creature and lets
        // time pass until it is gone.
        if (a.walk_to(*a.spot)) a.tick();
        return false;
    };
}

task portal(int x, int y, int from_x, int from_y) {
    return [x, y, from_x, from_y](autopilot& a) {
        switch (a.phase) {
        case 0:
            if (!a.walk_to({from_x, from_y})) return false;
            a.phase = 1;
            [[fallthrough]];
        case 1:
            if (a.look_after()) return false;
            if (!a.face(x + 0.5, y + 0.5)) return false;
            a.phase = 2;
            [[fallthrough]];
        default:
            // An open screen is the sign that the portal worked. The forward key is let go before
            // the text is dismissed.
            if (a.in_screen()) {
                a.hold({});
                a.tap(SDLK_SPACE);
                return true;
            }
            if (++a.counter > 90) a.fail("the portal at " + at(x, y) + " did not open");
            held_keys keys;
            keys.up = true;
            a.hold(keys);
            a.tick();
            return false;
        }
    };
}

task fetch(void const* item) {
    return [item](autopilot& a) {
        tovix::InventoryObject const* there = nullptr;
        // The pointer is only compared with the objects now on the level and never followed
        // itself, so an item already picked up or destroyed simply ends the task.
        for (tovix::TovixObject& o : *tovix::curr_objects)
            if (&o == item && !o.removed) there = dynamic_cast<tovix::InventoryObject const*>(&o);
        if (!there) return true;
        // Unlike collect, giving up here is no failure: the item is noted in passed_items and the
        // task ends, both after 600 ticks and after 30 spent standing on it.
        if (a.task_ticks() > 600) {
            a.passed_items.insert(item);
            return true;
        }
        if (a.walk_to({static_cast<int>(there->x), static_cast<int>(there->y)},
                      std::pair(there->x, there->y))) {
            if (++a.counter > 30) {
                a.passed_items.insert(item);
                return true;
            }
            a.tick();
        }
        return false;
    };
}

// The order sets what the gold goes to: first the room, then a lesson, then potions from what
// remains. Each talk decides for itself when it starts and is skipped if it returns no keys.
std::vector<task> town_visit() {
    return {
        talk(innkeeper.x, innkeeper.y,
             [] {
                 auto const& hero = dynamic_cast<tovix::Player const&>(*tovix::player);
                 if (hero.hit_points >= tovix::Player::full_health ||
                     k::Inventory::get_num(k::item::gold_coin) < room_price)
                     return std::vector<SDL_Keycode>{};
                 return std::vector<SDL_Keycode>{choose, next, down, down, choose};
             }),
        talk(teacher.x, teacher.y,
             [] {
                 auto const l = next_lesson();
                 // Gold for the missing basic potions is set aside before a lesson. With 2 potions
                 // held, 3 x 10 is kept back, so the flame bolt at 100 is bought only from 130
                 // gold on.
                 int const kept =
                     std::clamp(potions_kept - k::Inventory::get_num(k::item::healing_potion), 0, 99);
                 if (tovix::quest_stages[0] < guild_member || !l ||
                     k::Inventory::get_num(k::item::gold_coin) - kept * merchant_potion < l->price)
                     return std::vector<SDL_Keycode>{};
                 // For option 2 the keys are down, down, choose, next, leave.
                 std::vector<SDL_Keycode> answers(static_cast<std::size_t>(l->option), down);
                 answers.insert(answers.end(), {choose, next, leave});
                 return answers;
             }),
        talk(merchant.x, merchant.y,
             [] {
                 return buying(potions_to_buy(merchant_potion), {choose}, {leave, leave});
             }),
    };
}

std::vector<task> way_home() {
    std::vector<task> there, back;
    // Follows the table from level to level until town, level 0; started in town, the list is just
    // the visit.
    for (int level = tovix::player_level; level != 0;) {
        auto const way =
            std::find_if(ways_home.begin(), ways_home.end(), [&](auto const& w) { return w[0] == level; });
        if (way == ways_home.end()) return {};
        int x = (*way)[1], y = (*way)[2], flag = 0;
        there.push_back(tunnel(x, y));
        // The call overwrites x, y and level with the tunnel's far end, so the way there must be
        // stored before it. The far end is where the return trip enters.
        if (!tovix::get_tunnel_info(&x, &y, &level, &flag)) return {};
        // Inserting at the front reverses the order: going A to B to town gives a return of town
        // to B, then B to A.
        back.insert(back.begin(), tunnel(x, y));
    }
    auto const visit = town_visit();
    there.insert(there.end(), visit.begin(), visit.end());
    there.insert(there.end(), back.begin(), back.end());
    return there;
}

task town_trip() {
    return [](autopilot& a) {
        if (a.phase == 1) return true;
        // Marks the trip as ordered, so that the call after the detour ends the task instead of
        // starting another trip.
        a.phase = 1;
        a.detour(way_home());
        return false;
    };
}

// One potion gives choose, next, down, choose. Handed to talk as a function, it counts the gold at
// the time of that talk.
std::vector<SDL_Keycode> shaman_potions() {
    return buying(potions_to_buy(shaman_potion), {}, {down, choose});
}

task check(std::function<void()> f) {
    return [f](autopilot&) {
        f();
        return true;
    };
}

task idle(long limit) {
    return [limit](autopilot& a) {
        // The limit counts calls, each of which passes tick(8), not single ticks. The task never
        // reports itself done; the screen has to end on its own.
        if (++a.counter > limit) a.fail("the screen did not end by itself");
        a.tick(8);
        return false;
    };
}

} // namespace tovix_walk
