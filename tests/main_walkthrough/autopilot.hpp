#pragma once
// Plays the main campaign through the real in-game loop with input it makes up as it goes: it
// holds the keys a player would hold (walk, run, turn, fire, interact, the inventory strip and
// Return) and lets time pass tick by tick, deciding each tick from where the hero stands. Every
// action runs game_loop until its goal is reached and then ends the loop with a quit request, so a
// test reads as a list of actions. Narrations are dismissed with a key as a player would; talks are
// answered by option labels. It never moves the hero itself: every step of every route is walked,
// and a check fails the action when the hero's place changes by more than running could explain
// other than through a passage or teleporter beside him or a move the story makes.

#include "game/shell/message.hpp"

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace tavrenk::korvanthine {
class Object;
}

namespace walkthrough {

struct place {
    int level = 0, x = 0, y = 0;
    auto operator<=>(place const&) const = default;
};

// What the hero holds for the coming ticks.
struct decision {
    bool up = false, back = false, left = false, right = false, fire = false, run = false, interact = false;
    int steps = 1;
};

class autopilot final : public tavrenk::korvanthine::input_source {
public:
    autopilot();
    ~autopilot() override;
    autopilot(autopilot const&) = delete;
    autopilot& operator=(autopilot const&) = delete;

    // A new game from the difficulty menu (0 "very easy" to 4), the introduction read; false when
    // none started.
    bool new_game(int difficulty);

    // The hero walks to the tile on the current level, opening doors on the way.
    bool walk_to(int x, int y);
    // The hero goes to the tile, crossing passages where the route leads through them.
    bool travel_to(place target);
    // The same to any tile of the level.
    bool travel_to_level(int level);
    // The same to any tile beside the tile (for something that stands on it).
    bool travel_beside(place target);
    // Walks beside the tile, faces it and presses the interaction key (a door, lever or object).
    bool press(int x, int y);
    // Walks into the passage tile from its open side.
    bool enter_passage(int x, int y);
    // Talks to the person of that index on the current level, answering with the labels in order
    // and then Escape; the labels that were not offered are kept in `unanswered`.
    bool talk(int index, std::vector<std::string> const& labels);
    // Fights the creature until it is gone.
    bool kill(tavrenk::korvanthine::Object const* creature);
    // Every item of that kind lying on the current level that can be reached.
    bool pick_up(int kind);
    // Lets n updates pass with no key held.
    bool wait(int n);
    // Selects the item in the inventory strip and presses Return.
    bool use(int kind);
    // Walks to the fountain's tile and uses it, then waits until its effect has run.
    bool use_fountain(place fountain);

    // Where the story may move the hero during the coming actions (a talk that sends him away).
    std::optional<place> story_arrival;
    // Seeds the numbers the autopilot skips in the game's random sequence as it plays, so that each
    // seed plays another game; 0 skips none.
    void vary(std::uint32_t seed);
    // The hero turns back (the action fails with `hurt` set) before his health or mana runs out.
    bool retreat = false;
    bool hurt = false;

    // Rests at the nearest place that heals, when it lies within `reach` tiles of walking: a healing
    // fountain (and a mana fountain beside it), or an innkeeper whose room the gold pays for. False
    // when there is none within reach or resting failed.
    bool rest(std::size_t reach);
    // Buys potions of the kind from the nearest seller within reach until `count` are held or the
    // gold runs out; false when none is within reach or the purchase failed.
    bool stock_up(int kind, int count, std::size_t reach);

    // Fights the creature as kill does, dealing first with the others that come at the hero, for as
    // long as a last fight takes.
    bool defeat(tavrenk::korvanthine::Object const* creature);

    // Uses the item that ends the game and sees the ending through: each text is answered with a key,
    // but only after a long look, so that what ends by itself (the credits) is left to run out.
    bool see_the_end(int kind);
    // The screens of the ending that needed a key.
    int texts_at_the_end = 0;

    // While set, the hero runs past the creatures on his way and fights only those that bar it.
    bool evading = false;

    // The texts of the last talk's screens and lines, and the labels it was asked for but did not
    // offer.
    std::vector<std::string> transcript;
    std::vector<std::string> unanswered;
    // Why the last action failed.
    std::string failure;
    // Updates played and modal screens dismissed, for the report.
    long updates = 0;
    int dismissed = 0;
    // Potions drunk, by item kind.
    std::map<int, int> drunk;
    // Creatures killed along the way because they stood in it or attacked.
    int defended = 0;

    std::uint32_t ticks() override { return now_; }
    bool has_focus() override { return true; }
    bool poll_event(SDL_Event& e) override;
    void wait_event(SDL_Event& e) override;

private:
    using controller = std::function<bool(decision&)>;
    struct time_step {
        std::uint32_t ms;
    };

    // Runs the in-game loop until the controller is done (true), or the hero dies, the budget of
    // updates is spent or the loop ends by itself (false, with `failure` set).
    bool drive(controller c, long budget = 30000);
    // Presses and releases a key through the in-game loop, with one update after it.
    bool tap(SDL_Keycode key);
    void push_key(SDL_Keycode key, bool down);
    void hold(decision const& d);
    bool fail(std::string why);
    // Fights the creature until it is gone; one not sought (met on the way) is left when it cannot be
    // reached.
    bool fight(tavrenk::korvanthine::Object const* creature, bool sought);
    // Whether a step back keeps the hero on free ground.
    bool room_behind() const;
    // Whether the interaction key reaches the tile.
    bool within_reach(int x, int y) const;
    // A controller step towards facing the point; true when it is faced.
    bool face(double x, double y, decision& d) const;
    // A shortest route from the tile to one the goal accepts, over free ground, doors the hero can
    // open and passages whose keys he holds.
    std::optional<std::vector<place>> route(place from, std::function<bool(place)> const& goal) const;
    // Walks such a route, into each passage on it, fighting what attacks on the way.
    bool follow(std::function<bool(place)> goal, bool cross_passages);
    // A creature close by that sees the hero, to be fought before walking on.
    tavrenk::korvanthine::Object const* threat() const;
    // The nearest creature within the range that sees the hero, other than `besides`.
    tavrenk::korvanthine::Object const* nearest_foe(double range,
                                                    tavrenk::korvanthine::Object const* besides) const;
    bool needs_healing() const;
    // Whether the hero running past creatures should turn back; sets `hurt` and `failure`.
    bool turn_back();
    bool drink_if_needed();
    // Moves the strip's selection to the item.
    bool select(int kind);
    // Selects the strongest known spell that hurts the creature and that the mana pays for.
    bool arm(tavrenk::korvanthine::Object const* creature);
    int spell_for(tavrenk::korvanthine::Object const* creature) const;
    static bool is_foe(tavrenk::korvanthine::Object const& o);
    // A spore close enough to bar the hero's way.
    tavrenk::korvanthine::Object const* spore_in_the_way() const;
    // Whether a cloud of gas hurts at the point, or lies on the next tiles of the route.
    bool gassed(double x, double y) const;
    bool gas_ahead(std::vector<place> const& path, std::size_t next) const;
    // Walks out of a cloud of gas the hero stands in.
    bool leave_gas();
    // Whether a creature stands on the next few tiles of the route.
    bool foe_ahead(std::vector<place> const& path, std::size_t next) const;
    // Another creature close by that sees the hero while he fights the one of defeat.
    tavrenk::korvanthine::Object const* distraction() const;
    // Why the hero's place changed since the last look more than walking, a passage beside him or
    // the story explains; empty when it did not.
    std::string jumped();
    // The shortest route to a tile beside one of the places, and that place.
    std::optional<std::pair<std::vector<place>, place>> nearest(std::set<place> const& places) const;
    // Skips some of the game's random numbers when varying.
    void skip_numbers();

    struct sighting {
        int level = 0;
        double x = 0, y = 0;
        long frame = 0;
    };
    std::optional<sighting> seen_;
    std::optional<std::minstd_rand> variation_;

    std::deque<std::variant<SDL_Event, time_step>> queue_;
    std::uint32_t now_ = 1000;
    controller controller_;
    bool quit_sent_ = false;
    // The update count the last tick should have reached; a modal screen that ate it leaves less.
    std::optional<long> expected_frame_;
    decision held_;
    long idle_ = 0;
    tavrenk::korvanthine::Object const* boss_ = nullptr;
    // The creature being fought, not a threat of its own on the walk towards it.
    tavrenk::korvanthine::Object const* fighting_ = nullptr;
    // Routes go round the creatures on the hero's level.
    bool avoid_foes_ = false;
    // Routes lead through gas (out of it).
    bool through_gas_ = false;
    int last_hp_ = 0;
    // Ticks a screen over the game is watched before a key answers it, and those watched so far.
    long patience_ = 0;
    long watched_ = 0;
};

} // namespace walkthrough
