/*
 * Checks missiles, explosions, items lying about and unloaded sounds by calling the objects' own
 * update, without the world's update around them. Missiles and items still need the shared
 * globals: a missile finds what it hits in curr_objects and leaves its explosion there, and an
 * item looks for player and fills the inventory. Several tests run a table of cases through one
 * loop, so each round has to clear what it put into those globals. Expected damage is computed by
 * replaying the game's own random sequence.
 */
#include "game/tovix/objects/world_objects.hpp"
#include "game/tovix/sounds.hpp"
#include "tovix/object_world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace tovix_test;
namespace shared = tavrenk::korvanthine;

class world_objects : public object_world {};

TEST_F(world_objects, a_missile_starts_beyond_its_shooter_and_flies_at_its_speed) {
    use_map({"........", "........", "........"});
    Missile right(1, 2.0, 1.5, 0, 0.4);
    // The start lies the last argument plus the missile's radius away from the shooter: 2.0 + 0.4
    // + 0.05 = 2.45. Upwards it is 1.5 - (0.45 + 0.05) = 1.0, as y grows downwards.
    EXPECT_DOUBLE_EQ(right.x, 2.45);
    EXPECT_DOUBLE_EQ(right.y, 1.5);
    EXPECT_DOUBLE_EQ(right.dx, 0.3);
    EXPECT_NEAR(right.dy, 0, 1e-15);
    Missile up(0, 2.0, 1.5, std::numbers::pi / 2, 0.45);
    EXPECT_NEAR(up.x, 2.0, 1e-15);
    EXPECT_DOUBLE_EQ(up.y, 1.0);
    EXPECT_DOUBLE_EQ(up.dy, -0.4);
    EXPECT_EQ(up.age, 0);
    EXPECT_TRUE(up.is_flying());
    EXPECT_EQ(up.get_radius(), 0.05);

    // Type 1 shows pictures 130 to 132, two updates each, over and over.
    auto* m = new Missile(1, 0.5, 1.5, 0, 0);
    curr_objects->add(m);
    int const pictures[] = {130, 130, 131, 131, 132, 132, 130};
    // The picture is read before each update, so the ages seen are 0 to 6; age 6 begins the cycle
    // again with 130.
    for (int expected : pictures) {
        EXPECT_EQ(m->get_picture(), expected) << "age " << m->age;
        m->update();
    }
    EXPECT_FALSE(m->removed);
    // Starts at 0.5 + 0.05 and makes seven steps of 0.3, to 2.65, well short of the map's edge.
    EXPECT_NEAR(m->x, 0.55 + 7 * 0.3, 1e-12);
}

// Each type flown into a wall: its damage range, what it leaves and where.
TEST_F(world_objects, a_missile_hits_once_and_leaves_the_explosion_of_its_type) {
    struct missile_case {
        int type;
        int least, most; // damage
        int explosion;   // -1 for none
        double size;
    } const cases[] = {
        {0, 3, 7, 2, 0.1},   {1, 4, 10, 0, 0.1},  {2, 8, 22, 1, 0.5},
        {3, 9, 26, 3, 0.25}, {4, 10, 29, 4, 0.1}, {5, 25, 74, -1, 0.1},
    };
    ASSERT_EQ(std::size(cases), Missile::missile_types.size());
    for (auto const& c : cases) {
        use_map({"..#.", "...."});
        shared::reset_rand();
        // Foretells the damage: type 0 spans 7 - 3 + 1 = 5 values from 3 up. The draw after it is
        // kept as well, then the sequence is reset so that the missile meets the same numbers.
        int const expected = shared::rand(100001) % (c.most - c.least + 1) + c.least;
        int const next = shared::rand(0);
        shared::reset_rand();

        // The wall at column 2 is reached when the centre comes to 2.0.
        Thing& touching = add_thing(1.5, 0.5); // exactly 0.05 + 0.45 from 2.0: hit
        Thing& beyond = add_thing(1.49, 0.5);  // just out of reach
        Thing& gone = add_thing(2.0, 0.5);     // removed: left alone
        gone.removed = true;
        auto* m = new Missile(c.type, 1.25, 0.5, 0, 0);
        // Quarters are exact in binary, so 1.75 + 0.25 is exactly 2.0, the wall's edge.
        m->dx = 0.25;
        m->dy = 0;
        m->x = 1.75;
        curr_objects->add(m);
        EXPECT_EQ(m->get_draw_size(), c.size);
        // Hits are measured from 2.0, before the step back. From 1.75 the thing at 1.49 would be
        // only 0.26 away and would be hit too.
        m->update();

        EXPECT_TRUE(m->removed) << c.type;
        EXPECT_EQ(m->x, 1.75) << "stepped back";
        EXPECT_EQ(touching.damage, std::vector<int>{expected}) << c.type;
        EXPECT_GE(expected, c.least);
        EXPECT_LE(expected, c.most);
        EXPECT_TRUE(beyond.damage.empty());
        EXPECT_TRUE(gone.damage.empty());
        // The explosion is added last and found at the front of the list. Where a type leaves
        // none, something else stands there and the cast gives null.
        auto* front = dynamic_cast<Explosion*>(curr_objects->next->get_object());
        if (c.explosion < 0) {
            EXPECT_EQ(front, nullptr) << c.type;
        } else {
            ASSERT_NE(front, nullptr) << c.type;
            EXPECT_EQ(front->type, c.explosion);
            EXPECT_EQ(front->x, 1.75);
            EXPECT_EQ(front->y, 0.5);
            EXPECT_EQ(front->frame, 0);
        }
        EXPECT_EQ(shared::rand(0), next) << "one draw for the damage and none else";
        // Otherwise this round's things would still be there for the next missile to hit.
        curr_objects->clear();
    }
}

TEST_F(world_objects, an_explosion_shows_its_frames_and_ends) {
    struct explosion_case {
        int type;
        std::vector<int> pictures; // one per update, until it is removed
        double size;
        bool half_shade;
    } const cases[] = {
        {0, {133, 133, 133, 134, 134, 134, 135, 135, 135}, 0.1, false},
        {1, {154, 154, 154, 154, 154, 155, 155, 155, 155, 155, 156, 156, 156, 156, 156}, 0.5, false},
        {2, {171, 171, 171, 171, 171, 172, 172, 172, 172, 172, 173, 173, 173, 173, 173}, 0.1, false},
        {3, {216, 216, 216, 216, 216, 217, 217, 217, 217, 217}, 0.25, false},
        {4, {209, 209, 209, 209, 209}, 0.1, true},
    };
    ASSERT_EQ(std::size(cases), Explosion::explosion_types.size());
    for (auto const& c : cases) {
        Explosion e(c.type);
        EXPECT_EQ(e.get_radius(), c.size);
        EXPECT_EQ(e.get_draw_size(), c.size);
        EXPECT_EQ(e.is_half_shade(), c.half_shade);
        EXPECT_FALSE(e.is_solid());
        // The table's length is the lifetime: type 0 shows three pictures for three updates each,
        // so the ninth update, and none before it, removes it.
        for (std::size_t i = 0; i < c.pictures.size(); ++i) {
            EXPECT_FALSE(e.removed) << c.type << " update " << i;
            EXPECT_EQ(e.get_picture(), c.pictures[i]) << c.type << " update " << i;
            e.update();
        }
        EXPECT_TRUE(e.removed) << c.type;
    }
    // A stored frame beyond the end ends it at once.
    Explosion late(0);
    // The largest int: adding one to it would overflow, so the end must be found without relying
    // on a further count.
    late.frame = std::numeric_limits<int>::max();
    late.update();
    EXPECT_TRUE(late.removed);
}

TEST_F(world_objects, an_item_is_picked_up_within_reach_of_the_player) {
    use_map({"........", "........", "........"});
    shared::start_sound();
    struct pickup_case {
        double dx, dy;
        bool taken;
    } const cases[] = {
        // Reach: the item's radius 0.1, the player's 0.4 and 0.2 more, by the distance measure.
        {0.69, 0, true},      {0.71, 0, false},      {0, -0.69, true},
        {0.625, 0.125, true}, {0.625, -0.25, false}, {3, 0, false},
    };
    // The reach is 0.7, but not as the crow flies: (0.625, -0.25) is about 0.67 away in a straight
    // line and is still refused. Nor are both parts simply added, since (0.625, 0.125) would make
    // 0.75 and is taken.
    for (auto const& c : cases) {
        Thing& p = add_player(4.0 + c.dx, 1.5 + c.dy);
        auto* item = new InventoryObject(85, 2);
        item->x = 4.0;
        item->y = 1.5;
        curr_objects->add(item);
        item->update();
        EXPECT_EQ(item->removed, c.taken) << c.dx << ", " << c.dy;
        EXPECT_EQ(shared::Inventory::get_num(85), c.taken ? 2 : 0);
        // Each case expects exactly 2 or 0, so nothing may carry over from the one before.
        shared::Inventory::clear();
        curr_objects->clear();
        (void)p;
        // The list that held this player has been cleared, so the global must not go on pointing
        // to it. The check after the loop also relies on there being no player.
        player = nullptr;
    }
    shared::stop_sound();
    // Without a player nothing happens.
    InventoryObject alone(1, 1);
    alone.update();
    EXPECT_FALSE(alone.removed);
}

TEST_F(world_objects, items_corpses_and_spheres_show_their_pictures) {
    InventoryObject coin(0, 5);
    EXPECT_EQ(coin.get_korvanthine_picture(), shared::item_types[0].picture) << "not a campaign picture";
    EXPECT_EQ(coin.get_radius(), 0.1);
    EXPECT_EQ(coin.get_z(), 0.9);
    Corpse corpse(400);
    EXPECT_EQ(corpse.get_picture(), 400);
    // A corpse's number is itself the picture, and -1 says that it has no counterpart. Both sides
    // are tried, 400 past the end and -3 below the start.
    EXPECT_EQ(corpse.get_korvanthine_picture(), -1) << "beyond the mapping";
    EXPECT_EQ(Corpse(-3).get_korvanthine_picture(), -1);
    LightSphere sphere;
    EXPECT_EQ(sphere.get_picture(), 209);
    EXPECT_EQ(sphere.get_z(), 0.5);
}

TEST_F(world_objects, sounds_that_were_not_loaded_play_as_silence) {
    shared::start_sound();
    // -1 and num_sounds lie just outside the table, while 0 and congrats_sound are valid numbers
    // with nothing loaded.
    for (int sound : {-1, 0, congrats_sound, num_sounds})
        EXPECT_NO_FATAL_FAILURE(play_sound(sound, 1.5, 2.5)) << sound;
    EXPECT_NO_FATAL_FAILURE(play_sound(congrats_sound));
    shared::stop_sound();
}

} // namespace
