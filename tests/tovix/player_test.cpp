/*
 * Tests what an update of the Tovix player does to the player and to the world around it: moving
 * and colliding, hazards, casting, interacting, damage and healing. The usual course of a test is
 * to lay out a small map as text, put a hero into the current object list, set held keys or flags,
 * run update and compare the results. Maps, lists, inventory and flags are shared globals, so a
 * loop that places a new hero for each case clears the object list before the next one. The last
 * test checks that the view reads the same player.
 */
#include "game/items/inventory.hpp"
#include "game/shell/campaign.hpp"
#include "game/tovix/objects/world_objects.hpp"
#include "game/tovix/world/auto_map.hpp"
#include "game/view/viewer.hpp"
#include "game/world/events.hpp"
#include "tovix/player_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace tovix_test;
namespace shared = tavrenk::korvanthine;
using std::numbers::pi;

// An empty subclass gives these tests a suite name of their own while they use the shared fixture.
class tovix_player : public player_world {};

// Counts the objects of type T, or of a type derived from it, in the current level's list. If x or
// y is given it receives the position of the last match in list order; with no match it is left
// unchanged.
template <class T> int count_of(double* x = nullptr, double* y = nullptr) {
    int n = 0;
    for (TovixObject& object : *curr_objects)
        if (dynamic_cast<T*>(&object)) {
            ++n;
            if (x) *x = object.x;
            if (y) *y = object.y;
        }
    return n;
}

TEST_F(tovix_player, a_new_game_starts_on_level_2_with_everything_cleared) {
    use_map({"...."});
    level_info[5].visited = true;
    level_info[5].door_states[1] = 9;
    quest_stages[3] = 4;
    shared::Inventory::add(0, 50);
    auto_maps[7].fit(2, 2);
    zoom_flag = false;
    // Constructing a player without a stream starts a new campaign. That alone must clear the
    // globals filled above and switch to level 2, as this hero is not put into a list.
    Player hero;
    EXPECT_EQ(hero.x, 1.5);
    EXPECT_EQ(hero.y, 1.5);
    EXPECT_EQ(hero.angle, 0);
    EXPECT_EQ(hero.hit_points, 1000);
    EXPECT_EQ(hero.spell, 1);
    EXPECT_EQ(hero.known_spells, 2);
    EXPECT_EQ(hero.cool_down, 0);
    EXPECT_EQ(player_level, 2);
    EXPECT_EQ(curr_objects, &objects[2]);
    EXPECT_TRUE(zoom_flag);
    EXPECT_FALSE(level_info[5].visited);
    EXPECT_EQ(level_info[5].door_states[1], 0);
    EXPECT_EQ(quest_stages[3], 0);
    EXPECT_EQ(shared::Inventory::get_num(0), 0);
    EXPECT_TRUE(auto_maps[7].empty());
    EXPECT_EQ(hero.get_radius(), 0.4);
    EXPECT_TRUE(hero.is_solid());
    // As a byte -1 is 0xFF, the value that ends an object list in a saved game.
    EXPECT_EQ(hero.get_type(), -1);
    EXPECT_EQ(hero.get_korvanthine_picture(), -1);
}

// The map of the movement table: open floor, a pillar at (4, 3), walls around.
std::vector<std::string> const open_room{
    "#######", "#.....#", "#.....#", "#...o.#", "#.....#", "#######",
};

TEST_F(tovix_player, moves_and_turns_by_the_held_keys) {
    // Per update a run covers 0.15 and a walk 0.075; a running turn is 0.06 and a walking one
    // 0.03. The mouse turns by 0.004 a unit, so 100 units give 0.4 to the right. Angle 0 looks
    // along +x and angles grow towards smaller y, so a step forward is (cos, -sin) of the angle.
    // Results are kept between 0 and 2 pi.
    struct move_case {
        char const* what;
        std::vector<Keys> updates;
        // Where the hero starts; the line below holds what is expected after the last update. The
        // motion dx, dy is what was really carried out, so a blocked axis shows 0.
        double x0, y0, angle0;
        double x, y, angle, dx, dy;
    } const cases[] = {
        {"running forward", {{.up = true, .run = true}}, 2.5, 1.5, 0, 2.65, 1.5, 0, 0.15, 0},
        {"walking forward", {{.up = true}}, 2.5, 1.5, 0, 2.575, 1.5, 0, 0.075, 0},
        {"running backward", {{.down = true, .run = true}}, 2.5, 1.5, 0, 2.35, 1.5, 0, -0.15, 0},
        {"forward then let go: it stops at once",
         {{.up = true, .run = true}, {}},
         2.5,
         1.5,
         0,
         2.65,
         1.5,
         0,
         0,
         0},
        {"facing up the map", {{.up = true, .run = true}}, 2.5, 2.5, pi / 2, 2.5, 2.35, pi / 2, 0, -0.15},
        {"strafing left", {{.strafe_left = true, .run = true}}, 2.5, 2.5, 0, 2.5, 2.35, 0, 0, -0.15},
        {"strafe key and left strafe, not turn",
         {{.left = true, .strafe = true, .run = true}},
         2.5,
         2.5,
         0,
         2.5,
         2.35,
         0,
         0,
         -0.15},
        {"strafe key and right", {{.right = true, .strafe = true}}, 2.5, 2.5, 0, 2.5, 2.575, 0, 0, 0.075},
        {"strafe and forward add up",
         {{.up = true, .strafe_right = true, .run = true}},
         2.5,
         1.5,
         0,
         2.65,
         1.65,
         0,
         0.15,
         0.15},
        {"turning left running", {{.left = true, .run = true}}, 2.5, 1.5, 1, 2.5, 1.5, 1.06, 0, 0},
        {"turning left walking", {{.left = true}}, 2.5, 1.5, 1, 2.5, 1.5, 1.03, 0, 0},
        {"turning right below 0", {{.right = true}}, 2.5, 1.5, 0.01, 2.5, 1.5, 0.01 - 0.03 + 2 * pi, 0, 0},
        {"the mouse turns right", {{.mouse = 100}}, 2.5, 1.5, 1, 2.5, 1.5, 0.6, 0, 0},
        {"the mouse past 0", {{.mouse = 100}}, 2.5, 1.5, 0.1, 2.5, 1.5, 0.1 - 0.4 + 2 * pi, 0, 0},
        {"the mouse past 2 pi", {{.mouse = -25}}, 2.5, 1.5, 6.2, 2.5, 1.5, 6.3 - 2 * pi, 0, 0},
        // Into the wall at column 6: the x step is blocked, the player slides in y.
        {"sliding along a wall",
         {{.up = true, .run = true}},
         5.5,
         2.5,
         2 * pi - 0.3,
         5.5,
         2.5 + 0.15 * std::sin(0.3),
         2 * pi - 0.3,
         0,
         0.15 * std::sin(0.3)},
        // The full step clips the pillar's corner; both single steps are free, the larger goes.
        {"the larger part first",
         {{.up = true, .run = true}},
         3.5,
         2.58,
         2 * pi - 0.3,
         3.5 + 0.15 * std::cos(0.3),
         2.58,
         2 * pi - 0.3,
         0.15 * std::cos(0.3),
         0},
        {"at equal parts y first",
         {{.up = true, .strafe_right = true, .run = true}},
         3.5,
         2.5,
         0,
         3.5,
         2.65,
         0,
         0,
         0.15},
        {"against the pillar", {{.up = true, .run = true}}, 3.5, 3.5, 0, 3.5, 3.5, 0, 0, 0},
    };
    // The collision cases work with the radius 0.4 as a square. From (3.5, 2.58) the full step
    // reaches (3.643, 2.624), whose edges 4.043 and 3.024 both pass the pillar's corner at (4, 3).
    // By x alone the lower edge stays at 2.98, and by y alone the right edge stays at 3.9, so
    // either is free and the larger part, x, is taken.
    for (auto const& c : cases) {
        use_map(open_room);
        Player& hero = add_hero(c.x0, c.y0, c.angle0);
        // The keys are set again before each update, so a second, empty entry means that they were
        // let go.
        for (Keys const& keys : c.updates) {
            keys.hold();
            hero.update();
        }
        EXPECT_NEAR(hero.x, c.x, 1e-12) << c.what;
        EXPECT_NEAR(hero.y, c.y, 1e-12) << c.what;
        EXPECT_NEAR(hero.angle, c.angle, 1e-12) << c.what;
        EXPECT_NEAR(hero.dx, c.dx, 1e-12) << c.what;
        EXPECT_NEAR(hero.dy, c.dy, 1e-12) << c.what;
        // Clearing the list ends the hero's life as well; the reference must not be used after
        // this.
        curr_objects->clear();
    }
}

TEST_F(tovix_player, slides_on_slippery_floor_until_the_motion_dies_away) {
    // The tilde cells are slippery floor. Six of them leave room for the whole slide, which ends
    // near x = 2.2.
    use_map({"~~~~~~", "~~~~~~"});
    Player& hero = add_hero(1.5, 0.5);
    Keys{.up = true, .run = true}.hold();
    hero.update();
    // On slippery floor a push gives a tenth of its usual motion: 0.15 becomes 0.015.
    EXPECT_NEAR(hero.dx, 0.015, 1e-15);
    EXPECT_NEAR(hero.x, 1.515, 1e-15);

    Keys{}.hold();
    double expected_x = hero.x, motion = 0.015;
    int updates = 0;
    while (true) {
        // The motion shrinks by 2 percent before it is applied, so the first slide covers 0.0147
        // and not 0.015.
        motion *= 0.98;
        // Leaves before the update in which the motion would fall below 0.001; that update is run
        // separately after the loop.
        if (motion < 0.001) break;
        expected_x += motion;
        hero.update();
        ++updates;
        ASSERT_NEAR(hero.dx, motion, 1e-12) << "update " << updates;
        ASSERT_NEAR(hero.x, expected_x, 1e-12) << "update " << updates;
    }
    // 0.015 * 0.98^134 is still just above 0.001, and one more factor brings it below.
    EXPECT_EQ(updates, 134);
    hero.update();
    EXPECT_EQ(hero.dx, 0);
    EXPECT_EQ(hero.dy, 0);
    EXPECT_NEAR(hero.x, expected_x, 1e-12) << "below 0.001 on both axes the player stops";

    // add_motion_xy gives a tenth of itself on slippery floor too.
    hero.add_motion_xy(0.5, -0.25);
    EXPECT_NEAR(hero.dx, 0.05, 1e-15);
    EXPECT_NEAR(hero.dy, -0.025, 1e-15);
}

TEST_F(tovix_player, marks_the_auto_map_around_its_new_cell) {
    use_map({".....", ".....", ".....", "....."});
    Player& hero = add_hero(3.3, 1.5);
    Keys{.up = true, .run = true}.hold();
    hero.update(); // into cell (3, 1)
    int seen = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            // The block of 3 by 3 cells around the player lies wholly inside the 5 by 4 map, so
            // nine cells are expected. The other eleven are checked to be still unseen.
            bool const near = std::abs(x - 3) <= 1 && std::abs(y - 1) <= 1;
            EXPECT_EQ(AutoMap::get(x, y), near) << x << ", " << y;
            seen += AutoMap::get(x, y);
        }
    EXPECT_EQ(seen, 9);
}

// Item 78, the medallion, protects under water and item 76, the amulet, in bright levels. The
// losses add up when a level has both flags, and each charm cancels just its own.
TEST_F(tovix_player, hazards_cost_a_hit_point_an_update_without_the_charms) {
    struct hazard_case {
        int flags;
        bool medallion, amulet;
        int loss;
    } const cases[] = {
        {0, false, false, 0},
        {under_water, false, false, 1},
        {under_water, true, false, 0},
        {under_water, false, true, 1},
        {bright, false, false, 1},
        {bright, false, true, 0},
        {bright, true, false, 1},
        {under_water | bright, false, false, 2},
        {under_water | bright, true, false, 1},
        {under_water | bright, true, true, 0},
    };
    for (auto const& c : cases) {
        use_map({"...."});
        level_info[0].flags = c.flags;
        Player& hero = add_hero(1.5, 0.5);
        if (c.medallion) shared::Inventory::add(78, 1);
        if (c.amulet) shared::Inventory::add(76, 1);
        hero.hit_points = 500;
        for (int i = 0; i < 3; ++i)
            hero.update();
        // Three updates, so a loss that was taken once on arrival would not pass: with both flags
        // and no charm 500 becomes 494.
        EXPECT_EQ(hero.hit_points, 500 - 3 * c.loss) << c.flags << " " << c.medallion << c.amulet;
        // take_damage sets this counter to 8, so hazards must take their hit points without going
        // through it. That also keeps them free of armour and difficulty.
        EXPECT_EQ(shared::player_hit_frames, 0) << "no flash";
        // With one hit point left, a loss of 2 would cross zero in the first update and a loss of
        // 1 in the second; both must stop at 0.
        hero.hit_points = 1;
        hero.update();
        hero.update();
        EXPECT_EQ(hero.hit_points, c.loss ? 0 : 1) << "never below 0";
        curr_objects->clear();
        // A charm left in the inventory would protect the next case too.
        shared::Inventory::clear();
    }
}

// Casting must leave the player alive: spell 3 at 3 hit points is refused, and at 4 it goes off
// and leaves 1.
TEST_F(tovix_player, a_spell_costs_its_number_and_needs_more_hit_points_than_that) {
    struct cast_case {
        int spell, hit_points;
        bool cast;
    } const cases[] = {
        {1, 3, true},
        {2, 3, true},
        {3, 3, false},
        {3, 4, true},
        {4, 4, false},
        {4, 5, true},
        {1, 1, false},
        // A damaged known-spell mask could select these.
        {0, 100, false},
        {5, 100, false},
        {-1, 100, false},
    };
    for (auto const& c : cases) {
        use_map({"......"});
        Player& hero = add_hero(1.5, 0.5);
        hero.spell = c.spell;
        hero.hit_points = c.hit_points;
        Keys{.fire = true}.hold();
        hero.update();
        // A refused cast costs nothing and makes no missile, also for spell numbers outside 1 to
        // 4.
        EXPECT_EQ(hero.hit_points, c.cast ? c.hit_points - c.spell : c.hit_points)
            << c.spell << "/" << c.hit_points;
        EXPECT_EQ(count_of<Missile>(), c.cast ? 1 : 0) << c.spell << "/" << c.hit_points;
        curr_objects->clear();
    }
}

TEST_F(tovix_player, each_spell_fires_its_missile_and_waits_its_cool_down) {
    struct spell_case {
        int spell, missile, cool_down;
    } const cases[] = {{1, 0, 20}, {2, 1, 10}, {3, 2, 30}, {4, 3, 15}};
    for (auto const& c : cases) {
        use_map({"..........", ".........."});
        Player& hero = add_hero(1.5, 1.5, pi / 2);
        hero.spell = c.spell;
        Keys{}.hold();
        // The left mouse button fires just as the key does; the keys are released above to show
        // that it is enough.
        shared::left_button_pressed = true;
        std::vector<int> casts;
        // Long enough for three casts: at update 0, after one full cool-down, and after two, in
        // the last update of the loop.
        for (int i = 0; i < 2 * c.cool_down + 1; ++i) {
            int const before = hero.hit_points;
            hero.update();
            // A cast is recognised by its cost, as nothing else on this map takes hit points.
            if (hero.hit_points < before) casts.push_back(i);
        }
        EXPECT_EQ(casts, (std::vector<int>{0, c.cool_down, 2 * c.cool_down})) << c.spell;
        // The update that casts already counts one down. Spell 1 sets 20, ends update 0 at 19,
        // reaches 0 at the end of update 19 and is cast again in update 20.
        EXPECT_EQ(hero.cool_down, c.cool_down - 1) << c.spell;
        // New objects are linked at the front, so this is the missile of the last update. Missiles
        // are not updated here, which is why it still has age 0 and its starting place.
        auto* missile = dynamic_cast<Missile*>(curr_objects->get_first());
        ASSERT_NE(missile, nullptr) << c.spell;
        EXPECT_EQ(missile->type, c.missile);
        EXPECT_EQ(missile->age, 0);
        EXPECT_NEAR(missile->x, 1.5, 1e-12) << "0.45 ahead, straight up";
        EXPECT_NEAR(missile->y, 1.05, 1e-12);
        // Letting go lets the cool-down run out.
        shared::left_button_pressed = false;
        // The counter starts at one less than the number of updates, so this also shows that it
        // stays at 0 and does not go negative.
        for (int i = 0; i < c.cool_down; ++i)
            hero.update();
        EXPECT_EQ(hero.cool_down, 0);
        curr_objects->clear();
    }
}

TEST_F(tovix_player, under_water_the_flame_bolt_fizzles_and_lightning_strikes_around) {
    use_map({".......", ".......", "......."});
    level_info[0].flags = under_water;
    Player& hero = add_hero(3.5, 1.5);
    shared::Inventory::add(78, 1); // no drowning to count
    hero.spell = 2;
    // The key stays held for the second caster below as well.
    Keys{.fire = true}.hold();
    hero.update();
    // The fizzled spell is still paid for: it costs its 2 hit points and starts its cool-down of
    // 10.
    EXPECT_EQ(hero.hit_points, 998);
    EXPECT_EQ(hero.cool_down, 9);
    EXPECT_EQ(count_of<Missile>(), 0);

    curr_objects->clear();
    Player& caster = add_hero(3.5, 1.5);
    shared::Inventory::add(78, 1);
    caster.spell = 3;
    // Reach: the player's 0.4 and the other's radius, by the distance measure.
    Thing& near = add_thing(3.5 + 0.85, 1.5);
    Thing& diagonal = add_thing(3.5 - 0.55, 1.5 + 0.5); // 0.55 + 0.25
    Thing& far = add_thing(3.5 + 0.86, 1.5);
    // With its radius of 0.1 the reach is 0.5, so 0.6 is too far although a usual Thing would be
    // hit there.
    Thing& small = add_thing(3.5, 1.5 + 0.6, 0.1);
    // Near enough to be struck, but an object marked as removed must be passed over.
    Thing& gone = add_thing(3.5, 1.5 - 0.5);
    gone.removed = true;
    caster.update();
    EXPECT_EQ(caster.hit_points, 997);
    EXPECT_EQ(caster.cool_down, 29);
    // The damage is a list, so this also checks that the bolt strikes once.
    EXPECT_EQ(near.damage, std::vector<int>{5});
    EXPECT_EQ(diagonal.damage, std::vector<int>{5});
    EXPECT_TRUE(far.damage.empty());
    EXPECT_TRUE(small.damage.empty());
    EXPECT_TRUE(gone.damage.empty());
    EXPECT_EQ(count_of<Missile>(), 0);

    std::vector<std::pair<double, double>> explosions;
    for (TovixObject& object : *curr_objects)
        if (auto* e = dynamic_cast<Explosion*>(&object)) {
            EXPECT_EQ(e->type, 1);
            EXPECT_EQ(e->frame, 0);
            explosions.emplace_back(e->x, e->y);
        }
    ASSERT_EQ(explosions.size(), 3u);
    // Linked at the front one after another: the last made comes first.
    double const headings[] = {-1, 1, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(explosions[i].first, 3.5 + std::cos(headings[i]), 1e-12);
        EXPECT_NEAR(explosions[i].second, 1.5 - std::sin(headings[i]), 1e-12);
    }
}

TEST_F(tovix_player, interacting_talks_to_whoever_is_ahead_or_presses_a_trigger) {
    struct probe_case {
        char const* what;
        std::vector<std::string> rows;
        double x, y, angle;
        bool character; // a solid character 0.5 ahead
        bool automatic; // level 0's trigger 0 fires by itself
        bool pressed;
        int tx, ty;
    } const cases[] = {
        {"a character ahead", {"....", "...."}, 1.5, 0.5, 0, true, false, false, 0, 0},
        {"a lever in the wall ahead", {"..!.", "...."}, 1.5, 0.5, 0, false, false, true, 2, 0},
        {"a lever behind", {"!...", "...."}, 1.5, 0.5, 0, false, false, false, 0, 0},
        {"a door with a switch ahead", {"....", ".D.."}, 1.5, 0.5, 3 * pi / 2, false, false, true, 1, 1},
        {"a trigger underfoot", {".^..", "...."}, 1.5, 0.5, 0, false, false, true, 1, 0},
        {"an automatic trigger underfoot", {".^..", "...."}, 1.5, 0.5, 0, false, true, false, 0, 0},
        {"an automatic lever ahead", {"..!.", "...."}, 1.5, 0.5, 0, false, true, false, 0, 0},
        {"the character comes before the trigger underfoot",
         {".^..", "...."},
         1.5,
         0.5,
         0,
         true,
         false,
         false,
         0,
         0},
        {"nothing", {"....", "...."}, 1.5, 0.5, 0, false, false, false, 0, 0},
    };
    for (auto const& c : cases) {
        use_map(c.rows);
        // The maps' levers, doors and floor triggers go by trigger 0 of level 0. One that fires on
        // contact must not answer to the interact key.
        level_info[0].triggers[0].flags = c.automatic ? fires_on_contact : 0;
        Player& hero = add_hero(c.x, c.y, c.angle);
        Thing* character = nullptr;
        if (c.character) {
            character = &add_thing(c.x + 0.5, c.y);
            character->solid = true;
        }
        // The flag is global and would otherwise carry the press of an earlier case into this one.
        shared::trigger_hit_flag = false;
        shared::interact_flag = true;
        hero.update();
        // The request is used up in every case, even when nothing was found to talk to or to
        // press.
        EXPECT_FALSE(shared::interact_flag) << c.what;
        if (character) {
            EXPECT_EQ(character->interactions, 1) << c.what;
        }
        EXPECT_EQ(shared::trigger_hit_flag, c.pressed) << c.what;
        if (c.pressed) {
            // The coordinates are checked just after a press, since otherwise they may be left
            // over from an earlier case.
            EXPECT_EQ(shared::trigger_x, c.tx) << c.what;
            EXPECT_EQ(shared::trigger_y, c.ty) << c.what;
        }
        curr_objects->clear();
    }

    // A character that is not solid, or just beyond its radius, is not spoken to; a dead player
    // leaves the request alone.
    use_map({"....", "...."});
    Player& hero = add_hero(1.5, 0.5);
    // Stands where the talking character stood in the table, but was not made solid.
    Thing& ghost = add_thing(2.0, 0.5);
    Thing& beyond = add_thing(2.55 + 0.01, 0.5);
    beyond.solid = true;
    shared::interact_flag = true;
    hero.update();
    EXPECT_EQ(ghost.interactions + beyond.interactions, 0);
    // The request set next must survive the update of a dead player.
    hero.hit_points = 0;
    shared::interact_flag = true;
    hero.update();
    EXPECT_TRUE(shared::interact_flag);
}

// Armour of +p leaves the larger of amount / (p + 1) and amount - 2p, and at least 1. The five
// difficulties then take a third and two thirds, both rounded up, the whole, one and a half times,
// rounded down, and double. For 10 against +1: 10 / 2 = 5 and 10 - 2 = 8, so 8 remains and the
// losses are 3, 6, 8, 12 and 16.
TEST_F(tovix_player, damage_is_softened_by_armour_and_scaled_by_difficulty) {
    struct damage_case {
        int amount, protection;
        int loss[5]; // very easy to very hard
    } const cases[] = {
        {10, 0, {4, 7, 10, 15, 20}},      {10, 1, {3, 6, 8, 12, 16}}, // 10 / 2 = 5 < 10 - 2
        {10, 2, {2, 4, 6, 9, 12}},                                    // 10 / 3 = 3 < 10 - 4
        {10, 3, {2, 3, 4, 6, 8}},                                     // 10 / 4 = 2 < 10 - 6
        {10, 4, {1, 2, 2, 3, 4}},                                     // 10 / 5 = 2 = 10 - 8
        {10, 5, {1, 1, 1, 1, 2}},                                     // 10 / 6 = 1 > 10 - 10
        {30, 5, {7, 14, 20, 30, 40}},                                 // 30 - 10
        {100, 3, {32, 63, 94, 141, 188}}, {0, 0, {1, 1, 1, 1, 2}},    // every hit costs at least 1
        {0, 5, {1, 1, 1, 1, 2}},          {-50, 2, {1, 1, 1, 1, 2}},
    };
    use_map({"...."});
    Player& hero = add_hero(1.5, 0.5);
    for (auto const& c : cases)
        for (int level = 0; level < 5; ++level) {
            shared::Inventory::clear();
            // The ring of +n is item 1 + n, so +1 to +5 are items 2 to 6.
            if (c.protection) shared::Inventory::add(1 + c.protection, 1);
            ASSERT_EQ(hero.get_protection(), c.protection);
            shared::difficulty = level;
            shared::player_hit_frames = 0;
            // Set anew for each hit, so that the difference below is the loss of this hit alone.
            hero.hit_points = 1000;
            hero.take_damage(c.amount);
            EXPECT_EQ(1000 - hero.hit_points, c.loss[level])
                << c.amount << " with +" << c.protection << " on difficulty " << level;
            EXPECT_EQ(shared::player_hit_frames, 8);
            EXPECT_EQ(shared::player_hit_color, 0x7C00);
        }
    shared::difficulty = 2;
    shared::Inventory::clear();
    hero.hit_points = 5;
    // Far more than the player has left; the result must be 0 and not a large negative number.
    hero.take_damage(2'000'000'000);
    EXPECT_EQ(hero.hit_points, 0);
}

TEST_F(tovix_player, the_best_ring_of_protection_counts) {
    struct ring_case {
        std::vector<int> rings; // +n
        int protection;
    } const cases[] = {
        {{}, 0},     {{1}, 1}, {{2}, 2},    {{1, 2}, 2},    {{2, 3}, 3},
        {{1, 3}, 3}, {{4}, 4}, {{5, 1}, 5}, {{3, 4, 5}, 5},
    };
    use_map({"...."});
    Player& hero = add_hero(1.5, 0.5);
    for (auto const& c : cases) {
        shared::Inventory::clear();
        // Rings do not add up: +1 and +2 together protect as +2, and +3, +4 and +5 as +5.
        for (int ring : c.rings)
            shared::Inventory::add(1 + ring, 1);
        EXPECT_EQ(hero.get_protection(), c.protection) << c.rings.size();
    }
}

// heal(0) fills up to 1000 and heal(n) gives 10 * n, stopped at 1000: 500 with 3 becomes 530, and
// 995 with 5 becomes 1000. At 1000 or more it returns false and changes nothing, so 1200 is not
// cut down.
TEST_F(tovix_player, heals_up_to_full_health) {
    struct heal_case {
        int before, n;
        bool healed;
        int after;
    } const cases[] = {
        {995, 5, true, 1000}, {10, 0, true, 1000},  {1000, 1, false, 1000}, {1000, 0, false, 1000},
        {500, 3, true, 530},  {990, 1, true, 1000}, {1200, 0, false, 1200},
    };
    use_map({"...."});
    Player& hero = add_hero(1.5, 0.5);
    for (auto const& c : cases) {
        hero.hit_points = c.before;
        EXPECT_EQ(hero.heal(c.n), c.healed) << c.before << " + " << c.n;
        EXPECT_EQ(hero.hit_points, c.after) << c.before << " + " << c.n;
    }
    // The healing potion heals the campaign's player in the same way.
    hero.hit_points = 10;
    EXPECT_TRUE(shared::heal_tovix_player());
    EXPECT_EQ(hero.hit_points, 1000);
    // Already full from the call before, so nothing is healed.
    EXPECT_FALSE(shared::heal_tovix_player());
    // The shared function finds its player through this global pointer and must cope with there
    // being none. The hero itself stays in the object list.
    player = nullptr;
    EXPECT_FALSE(shared::heal_tovix_player());
}

TEST_F(tovix_player, a_dead_player_still_turns_but_neither_moves_nor_casts) {
    use_map({"......"});
    Player& hero = add_hero(2.5, 0.5);
    hero.hit_points = 0;
    // All the held keys would act on a living player; just the turn, at the running rate of 0.06,
    // may show.
    Keys{.up = true, .left = true, .run = true, .fire = true}.hold();
    hero.update();
    EXPECT_EQ(hero.x, 2.5);
    EXPECT_NEAR(hero.angle, 0.06, 1e-15);
    EXPECT_EQ(count_of<Missile>(), 0);
    EXPECT_EQ(hero.hit_points, 0);
}

} // namespace

namespace {

using namespace tovix_test;

class tovix_player_view : public player_world {};

TEST_F(tovix_player_view, the_view_and_status_bar_read_the_player) {
    // Asked before a hero is added, so the global player pointer is still empty and the viewer has
    // to be too.
    EXPECT_FALSE(tavrenk::korvanthine::campaign_row(true).viewer()) << "no player";
    use_map({"...."});
    Player& hero = add_hero(2.5, 0.5, 1.5);
    hero.hit_points = 640;
    hero.known_spells = 0x06;
    hero.spell = 2;
    auto const v = tavrenk::korvanthine::campaign_row(true).viewer();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->x, 2.5);
    EXPECT_EQ(v->y, 0.5);
    EXPECT_EQ(v->angle, 1.5);
    EXPECT_EQ(v->hit_points, 640);
    EXPECT_EQ(v->known_spells, 0x06u);
    EXPECT_EQ(v->selected_spell, 2);
    // The row for the other campaign must not pick up the Tovix player, although one exists at
    // this point.
    EXPECT_FALSE(tavrenk::korvanthine::campaign_row(false).viewer())
        << "the main campaign has its own player";
}

} // namespace
