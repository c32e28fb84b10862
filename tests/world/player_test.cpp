/*
 * Checks the player by driving it the way the game does: a test sets the global input flags or the
 * player's own fields, runs update() or post_update(), and compares position, mana, pending damage
 * and the object list with worked-out values. Damage and healing collect in pending_damage during
 * these calls and reach hit_points in post_update(), so the two halves are checked apart. The
 * player, the current level and the inventory are globals, so tables that loop over cases remove
 * the player or the level before the next one. The last tests save a player to bytes, read it
 * back, and feed in damaged records.
 */
#include "core/exception.hpp"
#include "game/creatures/world_objects.hpp"
#include "game/shell/message.hpp"
#include "support/tools.hpp"
#include "support/world_builder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

using namespace world_test;

namespace {

using std::numbers::pi;

// The held-key flags and the mouse, all released before and after.
void release_input() {
    // These flags are globals shared by the tests in the program, so a key left set here would
    // move or fire the next test's player.
    for (bool* flag : {&up_pressed, &down_pressed, &left_pressed, &right_pressed, &strafe_left_pressed,
                       &strafe_right_pressed, &strafe_pressed, &run_pressed, &fire_pressed, &interact_pressed,
                       &left_button_pressed, &middle_button_pressed, &right_button_pressed})
        *flag = false;
    mouse_motion_x = 0;
}

// Releases the input in the constructor and again in the destructor, so a test that stops early on
// a failed ASSERT still leaves no key held.
class player_test : public world_fixture {
protected:
    player_test() { release_input(); }
    ~player_test() override { release_input(); }

    // A room of open floor inside a wall, 8 by 6.
    Level& room() {
        // The open floor runs from 1 to 7 in x and from 1 to 5 in y. A player of radius 0.4 can
        // therefore bring its centre no closer to the left wall than x = 1.4.
        return add_level(0, {"########", "#......#", "#......#", "#......#", "#......#", "########"});
    }

    // Runs update() without post_update(), so pending damage and healing pile up instead of
    // reaching hit_points.
    static void updates(Player& p, int n) {
        for (int i = 0; i < n; ++i)
            p.update();
    }
};

// The missile types of the current list, front to back.
std::vector<int> missile_types_in_list() {
    // Checks the type code before the cast, since the list may also hold the player and other
    // objects. Missiles are linked at the front, so the newest comes first in the result.
    std::vector<int> types;
    for (auto& object : *curr_objects)
        if (object.get_type() == Missile::type_code)
            types.push_back(static_cast<Missile const&>(object).type);
    return types;
}

// Stands in for a person and counts how often the player talked to it. Tests clear solid to make
// one that interaction passes over.
struct solid_person : Thing {
    solid_person() : Thing(40) { solid = true; }
    void interact() override { ++talks; }
    int talks = 0;
};

TEST_F(player_test, a_new_game) {
    room();
    add_level(3, {"..."});
    // Level, quest stage, item and zoom are all moved away from their starting values first, so
    // the checks below show that constructing a Player resets them.
    player_level = 3;
    quest_stages[4] = 7;
    Inventory::add(11, 5);
    zoom_flag = false;
    auto* hero = new Player;
    // Must follow the construction, because the constructor points curr_objects at level 0's list
    // and the player belongs there.
    curr_objects->add(hero);
    EXPECT_EQ(player, hero);
    EXPECT_EQ(hero->x, 2.5);
    EXPECT_EQ(hero->y, 2.5);
    EXPECT_EQ(hero->angle, 0);
    EXPECT_EQ(hero->hit_points, 1000);
    EXPECT_EQ(hero->mana, 100);
    EXPECT_EQ(hero->pending_damage, 0);
    EXPECT_EQ(hero->known_spells, 2);
    EXPECT_EQ(hero->selected_spell, 1);
    EXPECT_EQ(player_level, 0);
    EXPECT_EQ(curr_level, levels[0].get());
    EXPECT_EQ(curr_objects, &levels[0]->objects);
    EXPECT_TRUE(zoom_flag);
    EXPECT_EQ(quest_stages[4], 0);
    EXPECT_EQ(Inventory::get_num(11), 0);
    // The inventory is emptied and then given a single coin. Later tests that add item 0 have to
    // count that coin too.
    EXPECT_EQ(Inventory::count_money(), 1);
    EXPECT_EQ(hero->get_type(), -1);
    EXPECT_TRUE(hero->is_solid());
    EXPECT_EQ(hero->get_radius(), 0.4);
    ObjectList::remove_and_delete(hero);
    // Deleting the player also clears the global pointer, which lets a later test tell whether a
    // new one was registered.
    EXPECT_EQ(player, nullptr);
}

TEST_F(player_test, walking_running_turning_and_strafing) {
    struct move_case {
        char const* what;
        std::vector<bool*> keys;
        int mouse;
        double angle;
        double dx, dy, angle_after; // after one update
    };
    // Distance covered in one update when walking and when running. The run key doubles strafing
    // and turning as well: 0.03 radians becomes 0.06.
    double const w = 0.075, r = 0.15;
    // Angles grow counterclockwise while y grows downward, so walking north at pi / 2 lowers y.
    // One unit of mouse motion turns by 0.004: 100 units take 1 to 0.6. A motion of -5000 adds 20
    // radians, and a single subtraction of 2 pi leaves about 13.7, still more than a full turn.
    move_case const cases[] = {
        {"walk", {&up_pressed}, 0, 0, w, 0, 0},
        {"run", {&up_pressed, &run_pressed}, 0, 0, r, 0, 0},
        {"back", {&down_pressed}, 0, 0, -w, 0, 0},
        {"walk north", {&up_pressed}, 0, pi / 2, 0, -w, pi / 2},
        {"turn left", {&left_pressed}, 0, 1, 0, 0, 1.03},
        {"turn right past 0", {&right_pressed}, 0, 0.01, 0, 0, 2 * pi - 0.02},
        {"run and turn", {&left_pressed, &run_pressed}, 0, 1, 0, 0, 1.06},
        {"strafe left", {&strafe_left_pressed}, 0, 0, 0, -w, 0},
        {"strafe right", {&strafe_right_pressed}, 0, 0, 0, w, 0},
        {"alt and left strafe", {&strafe_pressed, &left_pressed}, 0, 0, 0, -w, 0},
        {"alt and right strafe", {&strafe_pressed, &right_pressed, &run_pressed}, 0, 0, 0, r, 0},
        {"the mouse turns", {}, 100, 1, 0, 0, 0.6},
        {"the mouse past 0", {}, 100, 0.1, 0, 0, 2 * pi - 0.3},
        {"a large motion is wrapped once only", {}, -5000, 0, 0, 0, 20 - 2 * pi},
        {"walk and turn: the turn comes first",
         {&up_pressed, &left_pressed},
         0,
         0,
         w * std::cos(0.03),
         -w * std::sin(0.03),
         0.03},
    };
    room();
    for (auto const& c : cases) {
        // Drops the keys of the previous case before this one sets its own.
        release_input();
        Player& hero = add_player(3.5, 3.5, c.angle);
        for (bool* key : c.keys)
            *key = true;
        mouse_motion_x = c.mouse;
        hero.update();
        EXPECT_NEAR(hero.x, 3.5 + c.dx, 1e-12) << c.what;
        EXPECT_NEAR(hero.y, 3.5 + c.dy, 1e-12) << c.what;
        EXPECT_NEAR(hero.angle, c.angle_after, 1e-12) << c.what;
        ObjectList::remove_and_delete(&hero);
    }
}

// Calls move() directly with a chosen motion, so neither input nor the slowing in update() takes
// part. The whole motion is tried first, then each component alone.
TEST_F(player_test, a_blocked_move_slides_along_the_wall) {
    struct slide_case {
        char const* what;
        double x, y, mx, my;
        bool moved;
        double x_after, y_after;
    };
    // With radius 0.4, x = 1.5 minus 0.2 puts the player's edge at 0.9, inside the wall, so that
    // component is dropped and y goes from 2.0 to 2.1 alone. Of two components the larger is tried
    // first, and y wins a tie. When neither fits, the motion is set to zero and move() returns
    // false.
    slide_case const cases[] = {
        {"free", 3.5, 3.5, 0.2, 0.1, true, 3.7, 3.6},
        {"x blocked, larger: y is tried next", 1.5, 2.0, -0.2, 0.1, true, 1.5, 2.1},
        {"y blocked, larger: x is tried next", 2.0, 1.5, 0.1, -0.2, true, 2.1, 1.5},
        {"equal components: y first", 1.5, 2.0, -0.15, -0.15, true, 1.5, 1.85},
        {"equal components, y blocked: x", 2.0, 1.5, 0.2, -0.2, true, 2.2, 1.5},
        {"a corner stops everything", 1.5, 1.5, -0.2, -0.2, false, 1.5, 1.5},
        {"too small to move", 3.5, 3.5, 0.0004, 0.0005, false, 3.5, 3.5},
        // Past the corner of the pillar either way is free: the order decides.
        {"pillar, equal components: y", 6.45, 3.45, -0.1, -0.1, true, 6.45, 3.35},
        {"pillar, larger x: x", 6.45, 3.45, -0.12, -0.1, true, 6.33, 3.45},
        {"pillar, larger y: y", 6.45, 3.45, -0.1, -0.12, true, 6.45, 3.33},
    };
    // The pillar fills x 5 to 6 and y 2 to 3. From (6.45, 3.45) a diagonal step of 0.1 would put
    // the player's edges at 5.95 and 2.95, inside it, while a step along one axis keeps clear.
    // Both flag words are set so that the tile is a wall in either frame.
    room().tile(5, 2)->flags = {wall_flags, wall_flags};
    for (auto const& c : cases) {
        Player& hero = add_player(c.x, c.y);
        hero.motion_x = c.mx;
        hero.motion_y = c.my;
        EXPECT_EQ(hero.move(), c.moved) << c.what;
        EXPECT_NEAR(hero.x, c.x_after, 1e-12) << c.what;
        EXPECT_NEAR(hero.y, c.y_after, 1e-12) << c.what;
        // The motion left is what was applied.
        EXPECT_NEAR(hero.motion_x, c.moved ? c.x_after - c.x : 0, 1e-12) << c.what;
        EXPECT_NEAR(hero.motion_y, c.moved ? c.y_after - c.y : 0, 1e-12) << c.what;
        ObjectList::remove_and_delete(&hero);
    }
    // With no hit points left the move is refused even though the floor ahead is open.
    Player& dead = add_player(3.5, 3.5);
    dead.hit_points = 0;
    dead.motion_x = 0.1;
    EXPECT_FALSE(dead.move());
    EXPECT_EQ(dead.x, 3.5);
}

// On ice the motion is multiplied by 0.98 at each update, or 0.9 when item 58 is carried, and a
// push adds a tenth or a fifth of its size. On other ground the motion left from before is
// dropped.
TEST_F(player_test, slippery_ground_keeps_the_motion_and_slows_it) {
    auto& level = add_level(0, {"..................................................."});
    for (int column = 0; column < level.width(); ++column)
        level.tile(column, 0)->flags = {Level::slippery, Level::slippery};
    for (bool boots : {false, true}) {
        Player& hero = add_player(1.5, 0.5);
        // Added after the player is made, because making a player resets the inventory.
        if (boots) Inventory::add(58, 1);
        double const keep = boots ? 0.9 : 0.98, grip = boots ? 0.2 : 0.1;
        // A push on ice counts for little.
        hero.add_motion_xy(0.1, 0);
        EXPECT_NEAR(hero.motion_x, 0.1 * grip, 1e-15);
        hero.motion_x = 0.1;
        double expected_x = 1.5, v = 0.1;
        int n = 0;
        for (; hero.motion_x != 0 || n == 0; ++n) {
            hero.update();
            // Follows the order inside update(): the motion is slowed first, cut to zero below
            // 0.001, and only then added to the position. Swapping these steps would put every
            // expected position one step off.
            v *= keep;
            if (v < 0.001) v = 0;
            expected_x += v;
            ASSERT_NEAR(hero.x, expected_x, 1e-9) << n;
            // Ends the test if the slide does not die out, since the loop otherwise runs until the
            // motion is exactly zero.
            ASSERT_LT(n, 1000);
        }
        // Starting at 0.1, the motion falls below 0.001 once the factor's power drops under 0.01:
        // 0.98 needs 228 updates and 0.9 needs 44.
        EXPECT_EQ(n, boots ? 44 : 228) << "updates until the slide stops";
        ObjectList::remove_and_delete(&hero);
    }
    // Off the ice nothing carries over.
    add_level(1, {"...."});
    // This destroys level 0, so both current pointers and player_level have to name level 1 before
    // a player is added through them.
    levels[0].reset();
    curr_level = levels[1].get();
    curr_objects = &curr_level->objects;
    player_level = 1;
    Player& walker = add_player(1.5, 0.5);
    walker.motion_x = 0.1;
    walker.update();
    // An exact comparison: the leftover 0.1 is discarded before the move, not merely reduced.
    EXPECT_EQ(walker.x, 1.5);
}

// Fire and the left mouse button both cast the selected spell. A cast needs a delay of zero,
// enough mana, a spell from 1 to 8 and a living player.
TEST_F(player_test, spells_wait_for_their_delay_and_mana) {
    room();
    Player& hero = add_player(3.5, 2.5);
    fire_pressed = true;
    hero.mana = 100;
    std::vector<int> casts;
    for (int u = 0; u < 45; ++u) {
        int const before = hero.mana;
        hero.update();
        // A fall in mana marks the updates in which a cast took place. Spell 1 has a delay of 20,
        // which gives casts at updates 0, 20 and 40.
        if (hero.mana < before) casts.push_back(u);
    }
    EXPECT_EQ(casts, (std::vector<int>{0, 20, 40}));
    // Letting go still counts the delay down.
    fire_pressed = false;
    // The cast at update 40 left 19 on the delay and updates 41 to 44 took it to 15, so exactly 15
    // more bring it to zero.
    updates(hero, 15);
    EXPECT_EQ(hero.cast_delay, 0);

    // Spells 8 and 2 every update while the mana lasts.
    left_button_pressed = true;
    hero.selected_spell = 8;
    hero.mana = 3;
    // A delay of 1 is counted down in the same update that sets it, so the spell is ready again at
    // once. Three casts use up the 3 mana and the last two updates do nothing.
    updates(hero, 5);
    EXPECT_EQ(hero.mana, 0);
    hero.selected_spell = 2;
    hero.mana = 10;
    hero.hit_points = 995;
    hero.update();
    // A healing cast is worth 10 points, but at 995 hit points just 5 are missing, so only those
    // are queued.
    EXPECT_EQ(hero.pending_damage, -5) << "not beyond full health";
    EXPECT_EQ(hero.mana, 9);
    // Pays the queued 5 points and brings the player to 1000, the state in which the next cast
    // must be refused.
    hero.post_update();
    hero.update();
    EXPECT_EQ(hero.pending_damage, 0) << "at full health the cast does nothing";
    EXPECT_EQ(hero.mana, 9) << "and costs nothing";
    hero.hit_points = 500;
    hero.update();
    hero.update();
    // Two casts of 10 add up because post_update() has not run between them. Each costs 1 mana,
    // taking 9 to 7.
    EXPECT_EQ(hero.pending_damage, -20);
    EXPECT_EQ(hero.mana, 7);

    // No spell outside 1 to 8, none for the dead.
    for (int spell : {0, 9}) {
        hero.selected_spell = spell;
        hero.update();
        EXPECT_EQ(hero.mana, 7);
    }
    hero.selected_spell = 8;
    hero.hit_points = 0;
    hero.update();
    EXPECT_EQ(hero.mana, 7);
}

// Runs every spell twice, first one mana short and then with the exact cost. The second run also
// shows that the refused cast started no delay, because a delay would have blocked it.
TEST_F(player_test, every_spell_costs_and_waits_its_own) {
    struct spell_case {
        int spell, cost, delay;
        std::vector<int> missiles;
    };
    // The missile lists read front to back, newest first. Spell 2 heals and spell 4 makes an
    // object of another type, so both lists are empty.
    spell_case const cases[] = {
        {1, 1, 20, {6}}, {2, 1, 1, {}},   {3, 2, 10, {0}},       {4, 7, 30, {}},
        {5, 4, 30, {2}}, {6, 6, 30, {7}}, {7, 8, 30, {0, 0, 8}}, {8, 1, 1, {6}},
    };
    room();
    fire_pressed = true;
    for (auto const& c : cases) {
        Player& hero = add_player(3.5, 2.5);
        hero.hit_points = 900; // room for the healing spell
        hero.selected_spell = c.spell;
        hero.mana = c.cost - 1;
        hero.update();
        EXPECT_EQ(hero.mana, c.cost - 1) << "spell " << c.spell << " one short";
        hero.mana = c.cost;
        hero.update();
        EXPECT_EQ(hero.mana, 0) << "spell " << c.spell;
        // The update that casts also counts the delay down once, so 20 is already 19 here.
        EXPECT_EQ(hero.cast_delay, c.delay - 1) << "spell " << c.spell;
        ObjectList::remove_and_delete(&hero);
        EXPECT_EQ(missile_types_in_list(), c.missiles) << "spell " << c.spell;
        // Empties the list so that the next case sees its own missiles alone. The player was
        // removed and deleted above and is not in it any more.
        curr_objects->clear();
    }
}

// Casts at heading 0.5 and expects missiles at 0.4, 0.5 and 0.6. With 7 mana the 8-point spell
// must leave both mana and delay untouched.
TEST_F(player_test, the_frost_blast_makes_three_missiles) {
    room();
    Player& hero = add_player(3.5, 2.5, 0.5);
    left_button_pressed = true;
    hero.selected_spell = 7;
    hero.mana = 7;
    hero.update();
    EXPECT_EQ(hero.mana, 7) << "one short";
    EXPECT_EQ(hero.cast_delay, 0);
    hero.mana = 8;
    hero.update();
    EXPECT_EQ(hero.mana, 0);
    EXPECT_EQ(hero.cast_delay, 29);
    // Only unlinks the player, and the unique_ptr below takes over deleting it. The loop further
    // down casts every object in the list to Missile, so the player must not be among them.
    ObjectList::remove(&hero);
    std::unique_ptr<Player> const owned(&hero);
    // Linked at the front as made: the burst missile straight ahead, then one to each side.
    EXPECT_EQ(missile_types_in_list(), (std::vector<int>{0, 0, 8}));
    std::vector<double> headings;
    for (auto& object : *curr_objects) {
        auto const& missile = static_cast<Missile const&>(object);
        // The sign of dy is turned because y grows downward while headings are measured
        // counterclockwise.
        double const heading = std::atan2(-missile.dy, missile.dx);
        headings.push_back(heading);
        // Each starts a quarter tile outside the player, along its own heading.
        EXPECT_NEAR(missile.x, 3.5 + 0.65 * std::cos(heading), 1e-12);
        EXPECT_NEAR(missile.y, 2.5 - 0.65 * std::sin(heading), 1e-12);
    }
    EXPECT_NEAR(headings[0], 0.6, 1e-12);
    EXPECT_NEAR(headings[1], 0.4, 1e-12);
    EXPECT_NEAR(headings[2], 0.5, 1e-12);
}

TEST_F(player_test, the_stinking_cloud_starts_half_a_tile_ahead) {
    room();
    Player& hero = add_player(3.5, 2.5, pi / 2);
    // The class table is global, so the entry is copied here and put back right after the one
    // update that needs the replacement, before any check runs.
    auto const saved = object_classes()[39];
    object_classes()[39].create = []() -> std::unique_ptr<Object> {
        return std::make_unique<Thing>(39, 0.05);
    };
    left_button_pressed = true;
    hero.selected_spell = 4;
    hero.mana = 7;
    hero.update();
    object_classes()[39] = saved;
    EXPECT_EQ(hero.mana, 0);
    // New objects go to the front, so the first entry is the cloud and not the player. The cast
    // depends on that.
    auto& cloud = static_cast<Thing&>(*curr_objects->get_first());
    EXPECT_EQ(cloud.type, 39);
    EXPECT_NEAR(cloud.x, 3.5, 1e-12);
    // The player faces north, so half a tile ahead means y falls from 2.5 to 2.0.
    EXPECT_NEAR(cloud.y, 2.0, 1e-12);
    EXPECT_EQ(cloud.relocations, 1);
}

// Damage is the amount less protection, at least 1, times 10, and then scaled by difficulty. Ghost
// mode brings the amount down to 1.
TEST_F(player_test, damage_by_protection_difficulty_and_kind) {
    struct damage_case {
        std::vector<int> rings;
        int difficulty;
        bool ghost;
        int amount, kind;
        int pending;
        unsigned short colour;
    };
    // Difficulties 0 to 4 scale by a quarter, a half, 1, 2 and 4, and other values count as 2: 20
    // gives 50 at 0, 800 at 4 and 200 at 7. Item 4 takes off 6 whether or not item 2 is carried
    // too, so 10 leaves 4 and then 40. An amount of 1 at difficulty 0 comes to 2.5 and is stored
    // as 3. Kinds 9 and -1 use the colour of kind 0.
    damage_case const cases[] = {
        {{6}, 2, false, 3, 0, 10, 0x7C00},     {{6}, 2, true, 3, 0, 10, 0x7C00},
        {{}, 2, true, 500, 1, 10, 0x03FF},     {{}, 0, false, 20, 1, 50, 0x03FF},
        {{}, 4, false, 20, 1, 800, 0x03FF},    {{}, 1, false, 20, 2, 100, 0x7E00},
        {{}, 3, false, 20, 3, 400, 0x03E0},    {{}, 7, false, 20, 4, 200, 0x0000},
        {{}, -1, false, 20, 5, 200, 0x7FE0},   {{2}, 2, false, 10, 6, 80, 0x7FFF},
        {{2, 4}, 2, false, 10, 0, 40, 0x7C00}, {{4}, 2, false, 30, 9, 240, 0x7C00},
        {{}, 2, false, 0, -1, 10, 0x7C00},     {{}, 2, false, -40, 0, 10, 0x7C00},
        {{}, 0, false, 1, 0, 3, 0x7C00},
    };
    room();
    for (auto const& c : cases) {
        Player& hero = add_player(3.5, 2.5);
        // Rings are added after the player is made, because making one resets the inventory.
        for (int ring : c.rings)
            Inventory::add(ring, 1);
        difficulty = c.difficulty;
        ghost_mode = c.ghost;
        player_hit_frames = 0;
        hero.take_damage(c.amount, c.kind);
        EXPECT_EQ(hero.pending_damage, c.pending) << c.amount << " at " << c.difficulty;
        EXPECT_EQ(player_hit_color, c.colour) << c.kind;
        EXPECT_EQ(player_hit_frames, 8);
        // None of the kinds in the table turns the player; kind 7, tested separately, does.
        EXPECT_EQ(hero.angle, 0);
        ObjectList::remove_and_delete(&hero);
        Inventory::clear();
    }
    difficulty = 2;
    ghost_mode = false;
    Player& hero = add_player(3.5, 2.5, 1);
    EXPECT_EQ(hero.get_protection(), 0);
    Inventory::add(5, 1);
    EXPECT_EQ(hero.get_protection(), 4);
}

// Predicts each jolt by looking ahead in the random sequence: an odd draw adds 0.1 to the heading
// and an even draw takes 0.1 away.
TEST_F(player_test, a_magenta_hit_jolts_the_heading_by_the_random_sequence) {
    room();
    Player& hero = add_player(3.5, 2.5, 0.05);
    for (int i = 0; i < 6; ++i) {
        // Rewinds the sequence and skips the i numbers used by earlier hits, so the draw that
        // follows is the one the next hit will make.
        reset_rand();
        for (int k = 0; k < i; ++k)
            rand(0);
        int const r = rand(100001);
        // Rewinds and skips once more, because looking ahead used the number up. Without this
        // take_damage() would draw the one after it.
        reset_rand();
        for (int k = 0; k < i; ++k)
            rand(0);
        double expected = hero.angle + (r % 2 ? 0.1 : -0.1);
        // Starting at 0.05, a step down would give -0.05, which is brought back into the range
        // from 0 to 2 pi.
        if (expected < 0) expected += 2 * pi;
        if (expected > 2 * pi) expected -= 2 * pi;
        hero.take_damage(1, 7);
        EXPECT_NEAR(hero.angle, expected, 1e-12) << i;
        EXPECT_EQ(player_hit_color, 0x7C1F);
    }
}

// Ten points of damage at the normal scale queue 100, which takes 20 calls of post_update() at 5
// points each.
TEST_F(player_test, pending_damage_is_paid_out_five_points_an_update) {
    room();
    Player& hero = add_player(3.5, 2.5);
    hero.take_damage(10, 0);
    EXPECT_EQ(hero.pending_damage, 100);
    for (int u = 1; u <= 20; ++u) {
        hero.post_update();
        EXPECT_EQ(hero.hit_points, 1000 - 5 * u);
    }
    EXPECT_EQ(hero.pending_damage, 0);
    hero.pending_damage = -13;
    hero.hit_points = 997;
    hero.post_update();
    EXPECT_EQ(hero.hit_points, 1000) << "never above full";
    // The full 5 points leave the queue even when the limit lets fewer count: 997 gains 3 while
    // the queue goes from -13 to -8. The limit at zero works the same way below.
    EXPECT_EQ(hero.pending_damage, -8);
    hero.hit_points = 2;
    hero.pending_damage = 100;
    hero.post_update();
    EXPECT_EQ(hero.hit_points, 0) << "never below 0";
    EXPECT_EQ(hero.pending_damage, 95);
}

// Healing points are worth 10 each and an amount of 0 means fill up. Both functions return false
// when there is nothing to restore.
TEST_F(player_test, healing_and_mana) {
    room();
    Player& hero = add_player(3.5, 2.5);
    EXPECT_FALSE(hero.heal(0));
    hero.hit_points = 600;
    hero.pending_damage = 30;
    EXPECT_TRUE(hero.heal(5));
    // 5 points of healing subtract 50 from the 30 still pending, which leaves -20.
    EXPECT_EQ(hero.pending_damage, -20);
    EXPECT_TRUE(hero.heal(0));
    // Sets the queue to exactly what is missing, 1000 - 600 = 400, whatever was pending before.
    // That already leads to full health, so the next heal is refused.
    EXPECT_EQ(hero.pending_damage, -400);
    EXPECT_FALSE(hero.heal(3));
    EXPECT_FALSE(hero.restore_mana(0));
    hero.mana = 95;
    EXPECT_TRUE(hero.restore_mana(3));
    EXPECT_EQ(hero.mana, 98);
    EXPECT_TRUE(hero.restore_mana(30));
    EXPECT_EQ(hero.mana, 100);
    // The rings stay in the inventory as the loop goes on, so the results show that the best one
    // counts and they do not add up: 49 and 50 together give 140, not 160.
    for (auto [ring, most] : {std::pair{49, 120}, {50, 140}, {51, 170}, {52, 200}, {53, 250}}) {
        Inventory::add(ring, 1);
        EXPECT_EQ(hero.get_max_mana(), most) << ring;
    }
}

// The probe point lies 0.6 ahead of the player. A person found there ends the search, then the
// player's own tile is tried, then the tile ahead.
TEST_F(player_test, interaction_picks_a_person_ahead_then_a_trigger_here_then_ahead) {
    struct probe_case {
        char const* what;
        bool person; // a solid person at (4.0, 2.5), 0.1 beyond the probe point
        std::uint16_t here, ahead;
        bool triggered;
        int column; // of the trigger set off
    };
    constexpr std::uint16_t wall = wall_flags;
    // A trigger ahead must be a wall or a door to be pressed, while the player's own tile needs
    // just the plain trigger flag. A touch trigger is refused in both places.
    probe_case const cases[] = {
        {"a person first", true, Level::trigger_flag, Level::trigger_flag | wall, false, 0},
        {"the own tile's plain trigger before the wall ahead", false, Level::trigger_flag,
         Level::trigger_flag | wall, true, 3},
        {"a trigger wall ahead", false, 0, Level::trigger_flag | wall, true, 4},
        {"a trigger door ahead", false, 0, Level::trigger_flag | Level::door, true, 4},
        {"a plain trigger floor ahead is not pressed", false, 0, Level::trigger_flag, false, 0},
        {"a touch trigger ahead is not pressed", false, 0, Level::touch_trigger | Level::trigger_flag | wall,
         false, 0},
        {"a touch trigger here is not pressed by hand", false, Level::touch_trigger | Level::trigger_flag, 0,
         false, 0},
    };
    for (auto const& c : cases) {
        auto& level = add_level(0, {"########", "#......#", "#......#", "########"});
        level.tile(3, 2)->flags = {c.here, c.here};
        level.tile(4, 2)->flags = {c.ahead, c.ahead};
        solid_person* person = nullptr;
        if (c.person) {
            person = new solid_person;
            person->x = 4.5;
            person->y = 2.5;
            curr_objects->add(person);
        }
        Player& hero = add_player(3.5, 2.5, 0); // the probe point is (4.1, 2.5)
        trigger_hit_flag = false;
        interact_flag = true;
        hero.update();
        // The request is used up by the update even when nothing was found to interact with.
        EXPECT_FALSE(interact_flag) << c.what;
        EXPECT_EQ(trigger_hit_flag, c.triggered) << c.what;
        if (c.triggered) {
            EXPECT_EQ(trigger_x, c.column) << c.what;
            EXPECT_EQ(trigger_y, 2) << c.what;
        }
        if (person) {
            EXPECT_EQ(person->talks, 1);
        }
        // Both pointers refer into level 0, so they are cleared before the level is destroyed and
        // the next case builds a new one.
        curr_level = nullptr;
        curr_objects = nullptr;
        levels[0].reset();
    }
}

TEST_F(player_test, interaction_needs_the_flag_and_a_living_player) {
    room();
    auto* person = new solid_person;
    person->x = 4.1;
    person->y = 2.5;
    curr_objects->add(person);
    auto* ghost = new solid_person;
    ghost->x = 4.1;
    ghost->y = 2.5;
    // Stands on the same spot as the first person, so position alone cannot explain why it is not
    // talked to.
    ghost->solid = false; // not solid: passed over
    curr_objects->add(ghost);
    Player& hero = add_player(3.5, 2.5);
    hero.update();
    EXPECT_EQ(person->talks, 0);
    interact_flag = true;
    hero.hit_points = 0;
    hero.update();
    EXPECT_TRUE(interact_flag) << "the dead leave the request standing";
    EXPECT_EQ(person->talks, 0);
    hero.hit_points = 1;
    // The request raised before the player died is still standing, so it is answered now without
    // being set again.
    hero.update();
    EXPECT_EQ(person->talks, 1);
    EXPECT_EQ(ghost->talks, 0);
}

// Shares one saved player among the record tests. The record names its level by slot only, so
// levels 0 and 3 stay in place for reading it back.
class player_record : public player_test {
protected:
    // A player in slot 3 with something in every field, and the bytes it saves.
    std::string saved_game() {
        room();
        add_level(3, {"......", "......"});
        player_level = 3;
        curr_level = levels[3].get();
        curr_objects = &curr_level->objects;
        Player& hero = add_player(4.25, 1.75, 1.5);
        hero.hit_points = 640;
        hero.mana = 33;
        hero.selected_spell = 5;
        hero.cast_delay = 12;
        hero.known_spells = 0x1A6;
        hero.motion_x = 0.03125;
        hero.motion_y = -0.5;
        hero.pending_damage = 37;
        // Gives every quest its own value, from -1 for quest 0 to 44 for quest 15, so a shifted or
        // swapped entry shows up.
        for (int q = 0; q < num_quests; ++q)
            quest_stages[q] = q * 3 - 1;
        Inventory::add(0, 44);
        Inventory::add(1, 2);
        Inventory::add(23, 1);
        Inventory::selected = 1;
        difficulty = 4;
        zoom_flag = false;
        std::ostringstream out;
        EXPECT_TRUE(hero.save(out));
        // Also clears the global player, which the refusal test relies on when it expects to find
        // none.
        ObjectList::remove_and_delete(&hero);
        return out.str();
    }
    // Clears what the record restores.
    static void forget() {
        quest_stages.fill(0);
        Inventory::clear();
        difficulty = 2;
        zoom_flag = true;
        player_level = 0;
        curr_level = levels[0].get();
        curr_objects = &curr_level->objects;
    }
};

// Decodes the bytes with a separate Python script, so an error made alike in saving and loading
// still shows. Doubles are big-endian and integers little-endian.
TEST_F(player_record, bytes_follow_the_layout) {
    std::string const bytes = saved_game();
    // The parts in order end at offsets 17, 18, 42, 58, 60, 76, 80, 144, 325, 581, 585, 586 and
    // 590, the same offsets the script slices at. The inventory's 181 bytes are one byte, 88
    // two-byte counts and the selected item.
    ASSERT_EQ(bytes.size(), 17u + 1 + 24 + 16 + 2 + 16 + 4 + 64 + 181 + 64 * 4 + 4 + 1 + 4);
    test_support::temp_dir dir;
    test_support::write_file(dir.path / "player", bytes);
    std::string const script =
        "import struct,sys\n"
        "d=open(sys.argv[1],'rb').read()\n"
        "print(d[0], struct.unpack('>dd',d[1:17]), d[17], struct.unpack('>ddd',d[18:42]))\n"
        "print(struct.unpack('<iiiiH',d[42:60]), struct.unpack('>dd',d[60:76]), "
        "struct.unpack('<i',d[76:80])[0])\n"
        "print(list(struct.unpack('<16i',d[80:144])))\n"
        "print(d[144], struct.unpack('<88H',d[145:321])[:2], struct.unpack('<88H',d[145:321])[23], "
        "struct.unpack('<i',d[321:325])[0])\n"
        "print(struct.unpack('<64i',d[325:581]) == (0,)*64, struct.unpack('<i',d[581:585])[0], d[585], "
        "struct.unpack('<i',d[586:590])[0])\n";
    test_support::write_file(dir.path / "read.py", script);
    EXPECT_EQ(test_support::run_command("python3 " + (dir.path / "read.py").string() + " " +
                                        (dir.path / "player").string()),
              "0 (4.25, 1.75) 4 (1.5, 4.25, 1.75)\n"
              "(640, 33, 5, 12, 422) (0.03125, -0.5) 3\n"
              "[-1, 2, 5, 8, 11, 14, 17, 20, 23, 26, 29, 32, 35, 38, 41, 44]\n"
              "0 (45, 2) 1 1\n"
              "True 4 0 37\n");
}

TEST_F(player_record, round_trip_for_each_version) {
    std::string const bytes = saved_game();
    struct version_case {
        int version;
        std::size_t length; // of the bytes given
        int pending;
    };
    // The last four bytes hold the pending damage and are read from version 104 on. Older records
    // end before them and start with zero pending.
    version_case const cases[] = {{106, bytes.size(), 37},
                                  {104, bytes.size(), 37},
                                  {103, bytes.size() - 4, 0},
                                  {100, bytes.size() - 4, 0}};
    for (auto const& c : cases) {
        forget();
        std::string const given = bytes.substr(0, c.length);
        RecordReader in(given, "saved0");
        auto hero = std::make_unique<Player>(in, c.version);
        EXPECT_TRUE(in.at_end()) << c.version;
        EXPECT_FALSE(in.truncated()) << c.version;
        EXPECT_EQ(player, hero.get());
        EXPECT_EQ(hero->pending_damage, c.pending);
        EXPECT_EQ(hero->x, 4.25);
        EXPECT_EQ(hero->y, 1.75);
        EXPECT_EQ(hero->angle, 1.5);
        EXPECT_EQ(hero->known_spells, 0x1A6);
        EXPECT_EQ(hero->motion_y, -0.5);
        EXPECT_EQ(player_level, 3);
        EXPECT_EQ(curr_level, levels[3].get());
        EXPECT_EQ(curr_objects, &levels[3]->objects);
        EXPECT_EQ(quest_stages[15], 44);
        // The saved count already includes the coin, so loading must replace the new game's
        // inventory; adding to it would give 46.
        EXPECT_EQ(Inventory::get_num(0), 45) << "the new game's coin and 44";
        EXPECT_EQ(Inventory::selected, 1);
        EXPECT_EQ(difficulty, 4);
        EXPECT_FALSE(zoom_flag);
        std::ostringstream again;
        // Saving writes the newest layout whatever version was read, so with the pending damage
        // filled in the bytes must match the original exactly.
        hero->pending_damage = 37;
        hero->save(again);
        EXPECT_EQ(again.str(), bytes) << c.version;
    }
    // A newer game read as an old one leaves the pending damage unread.
    forget();
    RecordReader in(bytes, "saved0");
    Player old(in, 103);
    EXPECT_EQ(old.pending_damage, 0);
    EXPECT_EQ(in.remaining(), 4u);
}

TEST_F(player_record, a_bad_level_or_position_is_refused_before_anything_changes) {
    std::string const bytes = saved_game();
    // Overwrites bytes in place and keeps the length, so a refusal comes from the value and not
    // from a short record.
    auto patched = [&](std::size_t offset, std::string const& value) {
        std::string b = bytes;
        b.replace(offset, value.size(), value);
        return b;
    };
    // Eight bytes of 0xFF read as a double are a NaN in either byte order.
    std::string const nan(8, '\xFF');
    struct refusal {
        char const* what;
        std::string bytes;
    };
    // The lengths are given because the literals contain zero bytes. Offset 76 is the level, 18
    // the heading, 26 the x position and 60 the x motion; at 325 a nonzero entry announces an
    // auto-map whose size follows as -1.
    refusal const cases[] = {
        {"level -1", patched(76, std::string("\xFF\xFF\xFF\xFF", 4))},
        {"level 64", patched(76, std::string("\x40\0\0\0", 4))},
        {"an empty slot", patched(76, std::string("\x05\0\0\0", 4))},
        {"a heading that is no number", patched(18, nan)},
        {"a position that is no number", patched(26, nan)},
        {"a motion that is no number", patched(60, nan)},
        {"an auto-map of negative size", patched(325, std::string("\x01\0\0\0\xFF\xFF\xFF\xFF", 8))},
    };
    for (auto const& c : cases) {
        forget();
        // Marks the quests and the inventory so that a reset to new-game values would be noticed
        // as well as a partial load.
        quest_stages[2] = 9;
        Inventory::add(11, 1);
        RecordReader in(c.bytes, "saved0");
        EXPECT_THROW(Player(in, 106), tavrenk::data_error) << c.what;
        EXPECT_EQ(player, nullptr) << c.what;
        EXPECT_EQ(player_level, 0) << c.what;
        EXPECT_EQ(curr_level, levels[0].get()) << c.what;
        // The auto-map comes after the quests and the inventory in the record, so everything has
        // to be read and checked before the first global is written.
        EXPECT_EQ(quest_stages[2], 9) << c.what;
        EXPECT_EQ(Inventory::get_num(11), 1) << c.what;
        EXPECT_EQ(Inventory::get_num(0), 0) << c.what;
        EXPECT_EQ(difficulty, 2) << c.what;
    }
}

} // namespace
