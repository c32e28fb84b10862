// What some species do beyond the shared state machine: the fire beetle's burst, the olive
// slime's puddle, the black slime's flight, the wraiths' wait, clouds and freezing.
#include "creatures/creature_world.hpp"
#include "game/creatures/melee.hpp"
#include "game/creatures/world_objects.hpp"
#include "support/draws.hpp"
#include "support/world_builder.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace world_test;
using namespace creature_test;
using namespace test_support;

namespace {

class special_behaviour : public world_fixture {
protected:
    void SetUp() override {
        add_level(0, {"############", "#..........#", "#..........#", "#..........#", "############"});
        hero = &add_player(8.5, 2.5);
    }

    Player* hero = nullptr;
};

TEST_F(special_behaviour, the_fire_beetle_bursts_on_the_twelfth_update_of_dying) {
    auto& beetle = make_creature<FireBeetle>(FireBeetle::type_code, 7.5, 2.5);
    auto& dwarf = make_creature(0, 7.5, 1.5);
    auto& far_dwarf = make_creature(0, 2.5, 2.5);
    beetle.take_damage(30, 0);
    ASSERT_EQ(beetle.state, MeleeCreature::dying);
    tick(beetle, 11);
    EXPECT_EQ(hero->pending_damage, 0);
    EXPECT_EQ(dwarf.hit_points, 80);
    draw_counter draws;
    tick(beetle);
    // One roll for each object in reach, in list order (the near dwarf, the beetle, the player), and
    // one for the near dwarf's flinch.
    EXPECT_EQ(draws.count(), 4);
    EXPECT_GE(hero->pending_damage, 100);
    EXPECT_LE(hero->pending_damage, 390);
    EXPECT_GE(dwarf.hit_points, 80 - 39);
    EXPECT_LE(dwarf.hit_points, 80 - 10);
    EXPECT_EQ(far_dwarf.hit_points, 80);
    EXPECT_EQ(beetle.hit_points, 0) << "it ignores its own blast";
    tick(beetle, 8);
    EXPECT_FALSE(beetle.removed);
    tick(beetle);
    EXPECT_TRUE(beetle.removed);
    EXPECT_EQ(curr_objects->get_first(), &far_dwarf) << "no body, no loot";
}

TEST_F(special_behaviour, the_olive_slime_sinks_into_a_puddle_and_rises) {
    auto& slime = make_creature<OliveSlime>(OliveSlime::type_code, 3.5, 2.5);
    EXPECT_FALSE(slime.try_to_bottle());
    EXPECT_FALSE(slime.removed);
    slime.take_damage(40, 0);
    tick(slime, 29);
    arrange_draw(roll([](int r) { return r % 4 != 0; }));
    tick(slime);
    EXPECT_EQ(slime.state, OliveSlime::dormant);
    EXPECT_FALSE(slime.removed);
    EXPECT_FALSE(slime.is_solid());
    EXPECT_EQ(slime.get_picture(), 324);
    EXPECT_EQ(slime.hit_points, 0);
    EXPECT_EQ(curr_objects->get_first(), &slime) << "no body";
    // Harmless and out of the way: hits do nothing and the player may stand on it.
    draw_counter draws;
    slime.take_damage(10, 0);
    EXPECT_EQ(draws.count(), 0);
    hero->x = 3.5;
    EXPECT_FALSE(hero->check_collisions());
    // After 200 updates it rises on the first one on which its square is free.
    tick(slime, 210);
    EXPECT_EQ(slime.state, OliveSlime::dormant);
    hero->x = 8.5;
    tick(slime);
    EXPECT_EQ(slime.state, OliveSlime::reviving);
    EXPECT_EQ(slime.get_picture(), 323);
    tick(slime, 10);
    EXPECT_EQ(slime.get_picture(), 322);
    tick(slime, 19);
    EXPECT_EQ(slime.state, OliveSlime::reviving);
    tick(slime);
    EXPECT_EQ(slime.state, OliveSlime::chase);
    EXPECT_EQ(slime.counter, 31);
    EXPECT_TRUE(slime.is_solid());
    // Still without hit points: the next hit of any size kills it.
    slime.take_damage(1, 0);
    EXPECT_EQ(slime.state, OliveSlime::dying);
    // The quarter of deaths that leave a body.
    tick(slime, 29);
    arrange_draw(roll([](int r) { return r % 4 == 0; }));
    tick(slime);
    EXPECT_TRUE(slime.removed);
    EXPECT_EQ(curr_objects->get_first()->get_picture(), 324);
}

TEST_F(special_behaviour, an_undisturbed_puddle_rises_after_two_hundred_updates_and_can_be_bottled) {
    auto& slime = make_creature<OliveSlime>(OliveSlime::type_code, 3.5, 2.5);
    slime.state = OliveSlime::dormant;
    slime.hit_points = 0;
    tick(slime, 199);
    EXPECT_EQ(slime.state, OliveSlime::dormant);
    tick(slime);
    EXPECT_EQ(slime.state, OliveSlime::reviving);
    slime.state = OliveSlime::dormant;
    EXPECT_TRUE(slime.try_to_bottle());
    EXPECT_TRUE(slime.removed);
}

TEST_F(special_behaviour, the_black_slime_dissolves_flees_and_reforms) {
    auto& slime = make_creature<BlackSlime>(BlackSlime::type_code, 5.5, 2.5);
    slime.state = MeleeCreature::chase;
    slime.counter = 4;
    // A hit it survives without flinching leaves the count alone.
    arrange_draw(roll([](int r) { return r % 2 == 1; }));
    slime.take_damage(5, 0);
    EXPECT_EQ(slime.state, MeleeCreature::chase);
    EXPECT_EQ(slime.counter, 4);
    arrange_draw(roll([](int r) { return r % 2 == 0; }));
    slime.take_damage(5, 0);
    EXPECT_EQ(slime.state, BlackSlime::dissolving);
    EXPECT_EQ(slime.counter, 0);
    EXPECT_EQ(slime.get_picture(), 613);
    slime.take_damage(50, 0);
    EXPECT_EQ(slime.hit_points, 30) << "no damage while dissolving";
    tick(slime, 29);
    EXPECT_EQ(slime.state, BlackSlime::dissolving);
    tick(slime);
    EXPECT_EQ(slime.state, BlackSlime::fleeing);
    EXPECT_FALSE(slime.is_solid());
    slime.take_damage(50, 0);
    EXPECT_EQ(slime.hit_points, 30) << "no damage while fleeing";
    // Its first update finds its target reached, so it looks for a tile away from the player
    // (east of it): on an odd draw one tile west.
    arrange_draw(roll([](int r) { return r % 2 == 1; }));
    tick(slime);
    EXPECT_EQ(slime.target_x, 4.5);
    EXPECT_EQ(slime.target_y, 2.5);
    EXPECT_LT(slime.x, 5.5);
    EXPECT_EQ(slime.get_picture(), 617);
    tick(slime, 98);
    EXPECT_EQ(slime.state, BlackSlime::fleeing);
    tick(slime);
    EXPECT_EQ(slime.state, BlackSlime::reforming);
    EXPECT_EQ(slime.get_picture(), 615);
    EXPECT_TRUE(slime.is_solid());
    // It can be hurt again while reforming.
    arrange_draw(roll([](int r) { return r % 2 == 1; }));
    slime.take_damage(5, 0);
    EXPECT_EQ(slime.hit_points, 25);
    tick(slime, 29);
    EXPECT_EQ(slime.state, BlackSlime::reforming);
    tick(slime);
    EXPECT_EQ(slime.state, MeleeCreature::chase);
}

TEST_F(special_behaviour, a_black_slime_overlapping_something_keeps_chasing) {
    hero->x = 30; // far outside, out of sight
    for (bool const overlapping : {true, false}) {
        auto& slime = make_creature<BlackSlime>(BlackSlime::type_code, 3.5, 2.5);
        slime.state = MeleeCreature::chase;
        slime.counter = 99;
        Thing& blocker = add_thing(3.5, 2.5);
        blocker.solid = overlapping;
        tick(slime);
        EXPECT_EQ(slime.state, overlapping ? MeleeCreature::chase : MeleeCreature::idle);
        EXPECT_EQ(slime.counter, overlapping ? 100 : 0);
        slime.removed = blocker.removed = true;
        curr_objects->clean_up();
    }
}

TEST_F(special_behaviour, wraiths_walk_ten_updates_before_they_swing) {
    for (int type : {20, 31, 1}) {
        auto& wraith = make_creature(type, hero->x - 0.9, 2.5);
        wraith.state = MeleeCreature::chase;
        // Kept close whatever way it tries to walk.
        auto const close_by = [&] {
            wraith.x = hero->x - 0.9;
            wraith.y = 2.5;
        };
        for (int update = 0; update < 10; ++update) {
            close_by();
            tick(wraith);
            EXPECT_EQ(wraith.state, MeleeCreature::chase) << type << " " << update;
        }
        close_by();
        tick(wraith);
        EXPECT_EQ(wraith.state, MeleeCreature::swing) << type;
        EXPECT_TRUE(wraith.is_half_shade());
        EXPECT_TRUE(wraith.is_flying());
        curr_frame = 5;
        EXPECT_DOUBLE_EQ(wraith.get_z(), 0.5 + 0.1 * std::sin(0.5));
        wraith.removed = true;
        curr_objects->clean_up();
    }
    // Others swing at once.
    auto& dwarf = make_creature(0, hero->x - 0.9, 2.5);
    dwarf.state = MeleeCreature::chase;
    tick(dwarf);
    EXPECT_EQ(dwarf.state, MeleeCreature::swing);
    EXPECT_EQ(dwarf.get_z(), 0.5);
    EXPECT_FALSE(dwarf.is_flying());
}

TEST_F(special_behaviour, a_hit_that_does_not_flinch_restarts_the_swing) {
    auto& dwarf = make_creature(0, hero->x - 0.9, 2.5);
    dwarf.state = MeleeCreature::swing;
    dwarf.counter = 12;
    arrange_draw(roll([](int r) { return r % 2 == 1; }));
    dwarf.take_damage(5, 0);
    EXPECT_EQ(dwarf.state, MeleeCreature::swing);
    EXPECT_EQ(dwarf.counter, 0);
    tick(dwarf, 14);
    EXPECT_EQ(hero->pending_damage, 0);
    tick(dwarf);
    EXPECT_EQ(hero->pending_damage, 250);
    // The same draw made even sends it to hurt, whatever the damage kind but gas.
    arrange_draw(roll([](int r) { return r % 2 == 0; }));
    dwarf.take_damage(5, 3);
    EXPECT_EQ(dwarf.state, MeleeCreature::swing);
    arrange_draw(roll([](int r) { return r % 2 == 0; }));
    dwarf.take_damage(5, 4);
    EXPECT_EQ(dwarf.state, MeleeCreature::hurt);
}

TEST_F(special_behaviour, clouds_hurt_once_an_update_and_never_make_a_creature_flinch) {
    auto& ray = make_creature(22, 3.5, 2.5);
    auto& wraith = make_creature(20, 3.5, 1.5);
    auto& swamp = make_creature(24, 3.5, 3.5);
    ray.state = MeleeCreature::swing;
    ray.counter = 3;
    auto& cloud = *new StinkingCloud;
    auto& second = *new StinkingCloud;
    for (auto* c : {&cloud, &second}) {
        curr_objects->add(c);
        c->x = 3.5;
        c->y = 2.5;
        c->timer = 100;
    }
    for (int update = 1; update <= 5; ++update) {
        for (Monster* m :
             {static_cast<Monster*>(&ray), static_cast<Monster*>(&wraith), static_cast<Monster*>(&swamp)})
            m->pre_update();
        cloud.update();
        second.update();
        EXPECT_EQ(ray.hit_points, 65 - update);
        EXPECT_EQ(ray.state, MeleeCreature::swing);
        EXPECT_EQ(ray.counter, 3) << "the count goes on only in its own update";
    }
    EXPECT_EQ(wraith.hit_points, 50);
    EXPECT_EQ(swamp.hit_points, 55);
}

TEST_F(special_behaviour, a_frozen_creature_waits_then_thaws_at_a_quarter_of_its_speed) {
    auto& dwarf = make_creature(0, 2.5, 2.5);
    dwarf.state = MeleeCreature::chase;
    dwarf.freeze = 33;
    tick(dwarf, 2);
    EXPECT_EQ(dwarf.counter, 0);
    EXPECT_EQ(dwarf.x, 2.5);
    // Blows bounce off while frozen solid; a cold hit thaws it.
    dwarf.take_damage(30, 0);
    EXPECT_EQ(dwarf.hit_points, 80);
    tick(dwarf);
    EXPECT_EQ(dwarf.freeze, 30);
    EXPECT_EQ(dwarf.counter, 1);
    EXPECT_DOUBLE_EQ(dwarf.x, 2.5 + 0.05 / 4);
}

} // namespace
