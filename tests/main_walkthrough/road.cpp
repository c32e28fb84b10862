#include "main_walkthrough/road.hpp"

#include "game/common/placement.hpp"
#include "game/creatures/monster.hpp"
#include "game/creatures/world_objects.hpp"
#include "game/items/inventory.hpp"
#include "game/persons/person.hpp"
#include "game/world/level.hpp"
#include "game/world/player.hpp"
#include "game/world/state.hpp"
#include "tools/table.hpp"
#include "tools/world/rules.hpp"
#include "util/fs/data_path.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace walkthrough {

using namespace tavrenk::korvanthine;
namespace tw = tools::world;
using tools::words;

namespace {

// The numbers of the spells the hero knows, as the keys that select them.
std::string known_spells() {
    std::string out;
    for (int spell = 0; spell < 16; ++spell)
        if (player->known_spells >> spell & 1) out += std::to_string(spell);
    return out;
}

// What the hero says to each person a row talks to, by row id and person index; a person not
// listed is greeted and left.
struct talk_row {
    char const* step;
    int person;
    std::vector<std::string> labels;
};

// Healing potions bought from Kitty at the camp, one at a time, with the gold of the volcano ledge.
std::vector<std::string> const kitty_potions = [] {
    std::vector<std::string> labels;
    for (int n = 0; n < 7; ++n)
        labels.insert(labels.end(), {"Buy something.", "Buy healing potion (12 gold"});
    return labels;
}();

std::vector<talk_row> const talks{
    {"M4", 13, {"Tell about statue.", "Ask about magic mirror."}},
    {"M5", 17, {"Ask name.", "Ask for mirror.", "Ask about experiment.", "Offer to help with experiment."}},
    {"M6", 16, {"Ask for ice crystal."}},
    {"M7", 17, {"Give ice crystal.", "Ask for mirror."}},
    {"M11", 13, {"Tell about magic portal.", "Show broken amulet.", "Ask about worlds."}},
    {"M12", 4, {"Ask about travel beyond this world.", "Ask about Nunraema."}},
    {"M14", 13, {"Give book."}},
    {"M15", 13, {"Give topaz."}},
    {"M16", 7, {"Ask about spell of activation.", "Ask about errand."}},
    {"M17", 24, {"Ask about job.", "Ask about fertilizer."}},
    {"M18", 7, {"Give fertilizer."}},
    {"M20", 27, {"Ask name.", "Ask why she's been crying.", "Ask about the priest.", "Offer to help."}},
    {"M24", 29, {"Say that Lena sent you.", "Give healing potion."}},
    {"M28", 35, {"Say 'Pinecone'."}},
    {"G1", 36, kitty_potions},
    {"M29", 34, {"Ask about Celestia."}},
    {"M30", 38, {"Ask about job.", "Ask about disguise.", "Buy disguise (10 gold)."}},
    {"M31", 31, {"Tell about quest.", "Ask for help.", "Give mirror."}},
    {"M34",
     48,
     {"Ask about job.", "Ask about relics.", "Ask about Sword of Saint Alarich the Darkslayer.",
      "Ask about Shield of Saint Alarich the Darkslayer.", "Ask about Armor of Saint Alarich the Darkslayer.",
      "Ask about Helmet of Saint Alarich the Darkslayer.", "Ask about Sunbright.", "Ask about Starsand.",
      "Ask about Darkslayer's tomb."}},
    {"M36", 47, {"Ask about name.", "Tell SunSpark to go home."}},
    {"M37", 45, {"Ask about sword.", "Ask for sword."}},
    {"M38",
     46,
     {"Ask about sword.", "Explain that a sword does not turn him into a warrior.", "Ask for sword."}},
    {"M41", 56, {"Ask about entry to palace."}},
    {"M42",
     55,
     {"Say that the red lady sent you.", "Ask about entry to palace.", "Ask about task.",
      "Agree to rescue Blaze."}},
    {"M43", 58, {"Buy something.", "Buy sleeping potion (20 gold)."}},
    {"M55", 49, {"Ask about Tarag."}},
    {"M55", 50, {"Ask about job.", "Ask about Tarag.", "Ask about treasure."}},
    {"M55", 75, {"Ask about job.", "Ask about hunting.", "Ask about ice-men.", "Ask about ice wizard."}},
    {"Q1a", 3, {"Ask about job.", "Ask about joining guild.", "Ask about service."}},
    {"Q1c", 3, {"Give mushrooms."}},
    {"Q9a", 6, {"Ask about job.", "Ask about ceremonial dagger."}},
    {"Q9c", 6, {"Give ceremonial dagger."}},
    {"Q10a", 39, {"Ask about job.", "Ask about spells.", "Ask about Skoros."}},
    {"Q10c", 69, {"Ask about fire magic.", "Give emerald."}},
    {"Q11a", 5, {"Ask about tribe."}},
    {"Q13a", 22, {"Ask about job.", "Ask about music.", "Ask about drum."}},
    {"Q13c", 22, {"Give drum."}},
    {"M64", 63, {"Suggest that both of you leave.", "Ask who bound her."}},
    {"M66",
     64,
     {"Ask about help.", "Agree to help.", "Wish for magic spell.", "Wish for healing potions.",
      "Wish for mana potions."}},
};

// Rows that use an item on every tile of a stretch of a row of tiles, walking from one to the next:
// the palace carpet is brushed tile by tile.
struct tile_by_tile {
    char const* step;
    int y, x0, x1, item;
};
std::vector<tile_by_tile> const tile_rows{{"M45", 20, 16, 35, 72}};

// Rows where the hero runs past the crowds on his way rather than fighting them.
std::set<std::string> const evading_rows{"M13", "M58", "M59", "M60", "M61", "M62", "M63", "M64", "M65"};
// Rows whose creature is a last fight: the others that come at the hero are dealt with first.
std::set<std::string> const last_fights{"M65", "M67"};
// The item whose use ends the game.
constexpr int black_sphere = 54;
constexpr int magic_mirror = 25;

// What of the ending was not seen: the two texts, each answered, the completion note copied into
// the user folder and the credits left to run out (a key for them would be a third).
std::string unseen_ending(autopilot const& pilot) {
    std::string out;
    if (pilot.texts_at_the_end != 2)
        out += std::to_string(pilot.texts_at_the_end) + " screens of the ending needed a key, not 2; ";
    auto const note = tavrenk::get_user_path() / "completed.txt";
    if (!note.exists() || note.read() != tavrenk::fs::read("completed.txt"))
        out += "completed.txt is not in the user folder as the game ships it; ";
    return out;
}

std::vector<std::string> labels_for(std::string const& step, int person) {
    for (auto const& t : talks)
        if (step == t.step && t.person == person) return t.labels;
    return {};
}

int number(std::string const& s) {
    return std::stoi(s);
}

Person const* find_person(int level, int index) {
    for (auto const& o : levels[static_cast<std::size_t>(level)]->objects)
        if (auto const* p = dynamic_cast<Person const*>(&o); p && !o.removed && p->index == index) return p;
    return nullptr;
}

Object const* find_object(int level, int type) {
    for (auto const& o : levels[static_cast<std::size_t>(level)]->objects)
        if (!o.removed && o.get_type() == type) return &o;
    return nullptr;
}

Object const* find_item(int level, int kind) {
    for (auto const& o : levels[static_cast<std::size_t>(level)]->objects)
        if (auto const* i = dynamic_cast<InventoryObject const*>(&o); i && !o.removed && i->item == kind)
            return &o;
    return nullptr;
}

// "quest 3=1", "quest 5>=7": the quest, the value and whether more is also right.
struct quest_value {
    int quest, value;
    bool at_least;
};
quest_value parse_quest(std::string const& w) {
    auto const ge = w.find(">=");
    if (ge != std::string::npos) return {number(w.substr(0, ge)), number(w.substr(ge + 2)), true};
    auto const eq = w.find('=');
    return {number(w.substr(0, eq)), number(w.substr(eq + 1)), false};
}

std::string quest_text(quest_value q) {
    return "quest " + std::to_string(q.quest) + " is " + std::to_string(quest_stages[q.quest]) + ", not " +
           (q.at_least ? ">=" : "") + std::to_string(q.value);
}

bool quest_met(quest_value q) {
    int const have = quest_stages[q.quest];
    return q.at_least ? have >= q.value : have == q.value;
}

// The creatures within a few tiles of the hero, for a failure's report.
std::string creatures_near() {
    std::string out;
    for (auto const& o : *curr_objects)
        if (auto const* m = dynamic_cast<Monster const*>(&o);
            m && !o.removed && m->hit_points > 0 && get_distance(o.x - player->x, o.y - player->y) < 6) {
            auto const* kind = tw::find_creature(o.get_type());
            out += " " + (kind ? std::string(kind->name) : std::to_string(o.get_type())) + " (" +
                   std::to_string(cell_of(o.x)) + "," + std::to_string(cell_of(o.y)) + ", " +
                   std::to_string(m->hit_points) + " hp)";
        }
    return out.empty() ? " none" : out;
}

// Side quests taken up on the main road, after the row named. The dagger waits until the guild's
// errands are run, the last the hero has to do in the drow lands before the portal.
struct detour {
    char const* after;
    std::vector<std::string> rows;
};
std::vector<detour> const detours{
    {"M18", {"Q9a", "Q9b", "Q9c"}}, {"M19", {"S3", "Q10a", "Q10c"}}, {"M28", {"G1"}}};

} // namespace

int chosen_difficulty(int otherwise) {
    char const* const chosen = std::getenv("MAIN_WALK_DIFFICULTY");
    if (!chosen || !*chosen) return otherwise;
    int const d = std::atoi(chosen);
    EXPECT_TRUE(d >= 0 && d <= 4) << "MAIN_WALK_DIFFICULTY is 0 to 4, not " << chosen;
    return std::clamp(d, 0, 4);
}

bool start(autopilot& pilot, int difficulty) {
    if (!pilot.new_game(difficulty)) return false;
    char const* const seed = std::getenv("MAIN_WALK_SEED");
    pilot.vary(seed ? static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10)) : 0);
    return true;
}

tw::world_source const& world() {
    static tw::world_source const source = tw::read_world(WORLD_SOURCE_DIR);
    return source;
}

tw::step const& row(std::string const& id) {
    for (auto const& s : world().steps)
        if (s.id == id) return s;
    ADD_FAILURE() << "no row " << id << " in the progression script";
    static tw::step const none;
    return none;
}

std::vector<std::string> rows(std::string const& first, std::string const& last, std::string const& prefix) {
    std::vector<std::string> ids;
    bool in = false;
    for (auto const& s : world().steps) {
        in = in || s.id == first;
        if (in && s.id.rfind(prefix, 0) == 0) ids.push_back(s.id);
        if (s.id == last) break;
    }
    return ids;
}

std::vector<std::string> road_stretch(std::string const& first, std::string const& last) {
    std::vector<std::string> road;
    for (auto const& id : rows("M1", "M68", "M")) {
        road.push_back(id);
        for (auto const& d : detours)
            if (id == d.after) road.insert(road.end(), d.rows.begin(), d.rows.end());
    }
    auto const from = std::ranges::find(road, first);
    auto const to = std::ranges::find(road, last);
    if (from == road.end() || to == road.end() || to < from) {
        ADD_FAILURE() << first << " to " << last << " is not a stretch of the main road";
        return {};
    }
    return {from, to + 1};
}

std::string unmet_needs(tw::step const& s) {
    std::string out;
    for (auto const& need : s.needs) {
        auto const w = words(need);
        if (w.size() == 2 && w[0] == "item" && Inventory::get_num(number(w[1])) == 0)
            out += "item " + w[1] + " is not held; ";
        if (w.size() == 2 && w[0] == "quest" && !quest_met(parse_quest(w[1])))
            out += quest_text(parse_quest(w[1])) + "; ";
    }
    return out;
}

std::string missing_results(tw::step const& s, std::map<int, int> const& held_before) {
    std::string out;
    for (auto const& give : s.gives) {
        auto const w = words(give);
        if (w.size() == 2 && w[0] == "item" && Inventory::get_num(number(w[1])) == 0)
            out += "item " + w[1] + " is not held; ";
        else if (w.size() == 2 && w[0] == "take" &&
                 Inventory::get_num(number(w[1])) >= held_before.at(number(w[1])))
            out += "item " + w[1] + " was not taken; ";
        else if (w.size() == 2 && w[0] == "quest" && !quest_met(parse_quest(w[1])))
            out += quest_text(parse_quest(w[1])) + "; ";
        else if (w.size() == 2 && w[0] == "leave" && find_person(s.level, number(w[1])))
            out += "person " + w[1] + " is still there; ";
        else if (w.size() == 4 && w[0] == "move") {
            auto const* p = find_person(s.level, number(w[1]));
            if (!p || std::abs(p->x - std::stod(w[2])) > 0.01 || std::abs(p->y - std::stod(w[3])) > 0.01)
                out += "person " + w[1] + " did not move to (" + w[2] + "," + w[3] + "); ";
        } else if (w.size() == 4 && w[0] == "at" &&
                   (player_level != number(w[1]) || cell_of(player->x) != number(w[2]) ||
                    cell_of(player->y) != number(w[3])))
            out += "the hero is not at level " + w[1] + " (" + w[2] + "," + w[3] + "); ";
    }
    return out;
}

namespace {

// Times the hero may turn back to rest before a target counts as failed.
constexpr int max_sorties = 12;
// Tiles of walking a careful player spends to rest before a fight, and what he spends once his
// potions are gone.
constexpr std::size_t rest_nearby = 150, rest_anywhere = 1000000;
// Healing potions he buys where he rests, as his gold allows.
constexpr int potions_wanted = 6;

bool weakened() {
    return player->hit_points < Player::full_health * 3 / 5 || player->mana < player->get_max_mana() / 3;
}

// Rests, and stocks up on potions where someone sells them nearby. Out of potions, the hero goes as
// far as it takes; otherwise only a rest near by is worth the walk through what fills up behind him.
bool recover(autopilot& pilot, bool out_of_potions) {
    // Blows still to land could fell him on the way; a potion takes them away.
    if (player->hit_points - player->pending_damage < Player::full_health / 4 &&
        Inventory::get_num(item::healing_potion) > 0 && !pilot.use(item::healing_potion))
        return false;
    bool const retreat = std::exchange(pilot.retreat, false);
    bool const rested = pilot.rest(out_of_potions ? rest_anywhere : rest_nearby);
    if (rested && Inventory::get_num(item::healing_potion) < potions_wanted)
        pilot.stock_up(item::healing_potion, potions_wanted, rest_nearby);
    pilot.retreat = retreat;
    if (rested || !out_of_potions) pilot.failure.clear();
    return rested || !out_of_potions;
}

// Updates a door takes to swing open, with some to spare.
constexpr int door_swing = 60;

bool shut(int level, int x, int y) {
    return levels[static_cast<std::size_t>(level)]->tile(x, y)->get_flags() & Level::blocks_walkers;
}

bool play_target(autopilot& pilot, tw::step const& s, std::string const& target) {
    auto fail = [&](std::string const& why) {
        pilot.failure = why + (pilot.failure.empty() ? "" : ": " + pilot.failure);
        return false;
    };
    auto const w = words(target);
    if (w.empty()) return fail("an empty target");
    std::string const& what = w[0];
    if (what == "person") {
        int const index = number(w[1]);
        auto const* p = find_person(s.level, index);
        if (!p) return fail(target + " is not on level " + std::to_string(s.level));
        if (!pilot.travel_beside({s.level, cell_of(p->x), cell_of(p->y)})) return fail("to " + target);
        if (!pilot.talk(index, labels_for(s.id, index))) return fail(target);
        if (!pilot.unanswered.empty())
            return fail(target + " did not offer " + pilot.unanswered.front() + " (said: \"" +
                        pilot.transcript.back() + "\")");
    } else if (what == "kill") {
        auto const* kind = tw::find_creature(w[1]);
        Object const* creature = kind ? find_object(s.level, kind->code) : nullptr;
        // Killed on a sortie the hero turned back from: what it left is held or still lies there.
        auto const left = [&](auto&& where) {
            return std::ranges::any_of(s.gives, [&](std::string const& give) {
                auto const g = words(give);
                return g.size() == 2 && g[0] == "item" && where(number(g[1]));
            });
        };
        bool const fallen = !creature && left([&](int item) { return find_item(s.level, item) != nullptr; });
        if (!creature && !fallen && !left([](int item) { return Inventory::get_num(item) == 0; }))
            return true;
        if (!creature && !fallen) return fail(target + ": not on level " + std::to_string(s.level));
        if (fallen && player_level != s.level && !pilot.travel_to_level(s.level)) return fail("to " + target);
        if (creature && !pilot.travel_beside({s.level, cell_of(creature->x), cell_of(creature->y)}) &&
            (player_level != s.level || !find_object(s.level, kind->code)))
            return fail("to " + target);
        pilot.failure.clear();
        if (auto const* still = find_object(s.level, kind->code);
            still && !(last_fights.count(s.id) ? pilot.defeat(still) : pilot.kill(still)))
            return fail(target);
        // Felled as he turned back hurt: what it left is picked up on the next sortie, not under the
        // blows of those still standing.
        if (pilot.hurt) return fail(target + ": the hero turns back hurt");
        // What it leaves lies where it fell, once it has fallen (the White One falls slowly).
        if (!pilot.wait(60)) return fail(target);
        for (int n = 0; n < 40 && find_object(s.level, kind->code); ++n)
            if (!pilot.wait(30)) return fail(target);
        for (auto const& give : s.gives)
            if (auto const g = words(give); g.size() == 2 && g[0] == "item" && !pilot.pick_up(number(g[1])))
                return fail("picking up " + give);
    } else if (what == "item") {
        int const kind = number(w[1]);
        if (player_level != s.level) {
            auto const* item = find_item(s.level, kind);
            // Picked up on a sortie the hero turned back from.
            if (!item && Inventory::get_num(kind) > 0) return true;
            if (!item) return fail(target + " is not on level " + std::to_string(s.level));
            if (!pilot.travel_to({s.level, cell_of(item->x), cell_of(item->y)})) return fail("to " + target);
        }
        if (!pilot.pick_up(kind)) return fail(target);
        if (Inventory::get_num(kind) == 0) return fail(target + " was not picked up");
    } else if (what == "door" || what == "lever" || what == "portal" || what == "place") {
        int const x = number(w[1]), y = number(w[2]);
        bool const ok = what == "place" ? pilot.travel_to({s.level, x, y})
                        : what == "portal"
                            ? pilot.travel_beside({s.level, x, y}) && pilot.enter_passage(x, y)
                            : pilot.travel_beside({s.level, x, y}) &&
                                  // A door opened on the way there would close at a press.
                                  ((what == "door" && !shut(s.level, x, y)) || pilot.press(x, y));
        if (!ok) return fail(target);
        // A door swings open within a few moments of its press.
        if (what == "door" && shut(s.level, x, y) && (!pilot.wait(door_swing) || shut(s.level, x, y)))
            return fail(target + " did not open");
    } else if (what == "statue") {
        auto const* statue = static_cast<AngelStatue const*>(find_object(s.level, AngelStatue::type_code));
        if (!statue) return fail("no statue on level " + std::to_string(s.level));
        if (!pilot.travel_beside({s.level, cell_of(statue->x), cell_of(statue->y)}) ||
            !pilot.press(cell_of(statue->x), cell_of(statue->y)))
            return fail(target);
        // Holding the mirror, the hero is let pass.
        if (Inventory::get_num(magic_mirror) > 0 && (!pilot.wait(1) || statue->state == AngelStatue::closed))
            return fail(target + ": the statue did not let the hero pass");
    } else if (what == "use" && number(w[1]) == black_sphere) {
        if (!pilot.see_the_end(black_sphere)) return fail(target);
        if (auto const why = unseen_ending(pilot); !why.empty()) return fail(why);
    } else if (what == "use") {
        if (!pilot.use(number(w[1]))) return fail(target);
    } else if (what == "enter") {
        if (player_level != s.level && !pilot.travel_to_level(s.level))
            return fail("to level " + std::to_string(s.level));
    } else {
        return fail("unknown target " + target);
    }
    return true;
}

} // namespace

bool play(autopilot& pilot, tw::step const& s) {
    pilot.story_arrival.reset();
    for (auto const& give : s.gives)
        if (auto const w = words(give); w.size() == 4 && w[0] == "at")
            pilot.story_arrival = place{number(w[1]), number(w[2]), number(w[3])};
    pilot.evading = evading_rows.count(s.id) > 0;
    for (auto const& r : tile_rows)
        if (s.id == r.step)
            for (int x = r.x0; x <= r.x1; ++x)
                if (!pilot.travel_to({s.level, x, r.y}) || !pilot.use(r.item)) return false;
    for (auto const& target : s.targets) {
        // Weakened, the hero rests first where a place to rest is near; he turns back only when his
        // healing potions are gone.
        pilot.retreat = true;
        for (int sortie = 0;; ++sortie) {
            pilot.hurt = false;
            pilot.failure.clear();
            if ((sortie > 0 || weakened()) && !recover(pilot, sortie > 0)) return pilot.retreat = false;
            if (play_target(pilot, s, target)) break;
            if (!pilot.hurt || sortie == max_sorties) return pilot.retreat = false;
            std::cout << "[ rest     ] " << s.id << ", " << target << ": " << pilot.failure
                      << "; creatures near:" << creatures_near() << "\n";
        }
    }
    pilot.retreat = false;
    return true;
}

std::size_t play_rows(autopilot& pilot, std::vector<std::string> const& ids) {
    std::size_t passed = 0;
    for (auto const& id : ids) {
        auto const& s = row(id);
        std::string const needs = unmet_needs(s);
        EXPECT_EQ(needs, "") << id << " starts with needs unmet";
        std::map<int, int> held;
        for (auto const& give : s.gives)
            if (auto const w = words(give); w.size() == 2 && w[0] == "take")
                held[number(w[1])] = Inventory::get_num(number(w[1]));
        if (!play(pilot, s)) {
            ADD_FAILURE() << id << " (level " << s.level << ") failed: " << pilot.failure
                          << " (hero on level " << player_level << " at " << player->x << "," << player->y
                          << ", " << player->hit_points << " hit points, " << player->mana << " mana, "
                          << Inventory::get_num(item::healing_potion) << " healing and "
                          << Inventory::get_num(item::mana_potion)
                          << " mana potions; creatures near:" << creatures_near() << ")";
            return passed;
        }
        std::string const results = missing_results(s, held);
        EXPECT_EQ(results, "") << id << " did not give all it should";
        if (!results.empty()) return passed;
        ++passed;
        std::cout << "[ step     ] " << id << " done on level " << player_level << ": " << player->hit_points
                  << " hp, " << player->mana << " mana, " << Inventory::get_num(item::healing_potion) << "+"
                  << Inventory::get_num(item::mana_potion) << " potions held, "
                  << pilot.drunk[item::healing_potion] << "+" << pilot.drunk[item::mana_potion] << " drunk, "
                  << Inventory::count_money() << " gold, spells " << known_spells() << ", " << pilot.updates
                  << " updates, " << pilot.defended << " creatures fought on the way\n";
    }
    return passed;
}

} // namespace walkthrough
