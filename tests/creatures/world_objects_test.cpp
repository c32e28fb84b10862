// Missiles, explosions, clouds, spawners, lying items, bodies and statues: their updates, their
// records and the factory by type code.
#include "core/exception.hpp"
#include "core/save_load.hpp"
#include "creatures/creature_world.hpp"
#include "game/creatures/melee.hpp"
#include "game/creatures/world_objects.hpp"
#include "support/draws.hpp"
#include "support/world_builder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace world_test;
using namespace creature_test;
using namespace test_support;

namespace {

// A plain object that records the hits it takes.
struct target : Thing {
    // Type 8 is just a code for the base class. The tests choose the radius to place a target just
    // inside or just outside a blast, so changing the default shifts those cases.
    explicit target(double radius_ = 0.45) : Thing(8, radius_) {}
    void take_damage(int amount, int kind) override { hits.push_back({amount, kind}); }
    // Amount first, then kind, in the order the hits arrive; the tests compare whole lists to show
    // that two victims took the same hit.
    std::vector<std::pair<int, int>> hits;
};

class world_objects : public world_fixture {
protected:
    void SetUp() override {
        // Ten tiles by five with a solid rim. The right-hand wall begins at x = 9, and the missile
        // tests put their missiles just short of it so that the next update strikes.
        add_level(0, {"##########", "#........#", "#........#", "#........#", "##########"});
    }

    // The position is set after the object joins the list and replaces the one its constructor
    // worked out, so a missile made at 6.5 can be put at 8.94 and strike at once. The tests pass a
    // fresh pointer and don't delete it themselves.
    template <class T> T& put(T* object, double x, double y) {
        curr_objects->add(object);
        object->x = x;
        object->y = y;
        return *object;
    }

    // The stored list of one object, type byte and record, read back.
    static std::unique_ptr<Object> round_trip(Object const& object, std::string& bytes, int version = 106) {
        std::ostringstream out;
        tavrenk::save(out, static_cast<unsigned char>(object.get_type()));
        EXPECT_TRUE(object.save(out));
        // The bytes go back to the caller, which measures them, damages them or cuts them short.
        bytes = out.str();
        RecordReader in(bytes, "record");
        auto read = Object::load(in, version);
        EXPECT_TRUE(in.at_end());
        return read;
    }
};

TEST_F(world_objects, every_record_round_trips) {
    struct record_case {
        std::function<std::unique_ptr<Object>()> make;
        // The size counts the type byte, a header of 17 bytes and the object's own fields. An item
        // with two four-byte numbers takes 1 + 17 + 8 = 26, a corpse with one takes 22.
        std::size_t size;
    };
    auto with_position = [](std::unique_ptr<Object> object) {
        object->x = 3.25;
        object->y = -1.5;
        return object;
    };
    record_case const cases[] = {
        {[&] { return with_position(std::make_unique<InventoryObject>(61, 3)); }, 26},
        {[&] { return with_position(std::make_unique<Corpse>(824)); }, 22},
        {[&] {
             auto statue = std::make_unique<AngelStatue>();
             // Fields are set away from their starting values, so that a record which dropped them
             // could not pass by chance.
             statue->state = 17;
             return with_position(std::move(statue));
         },
         22},
        {[&] {
             auto cloud = std::make_unique<StinkingCloud>();
             cloud->timer = 99;
             return with_position(std::move(cloud));
         },
         22},
        {[&] {
             auto spawner = std::make_unique<CreatedMonster>(28);
             spawner->counter = 12;
             return with_position(std::move(spawner));
         },
         26},
        {[&] {
             // A missile gets its position from the constructor, so with_position is not applied.
             auto missile = std::make_unique<Missile>(9, 1, 2, 0.7, 0.45);
             missile->age = 5;
             return missile;
         },
         43},
        {[&] {
             auto explosion = std::make_unique<Explosion>(6);
             explosion->age = 4;
             return with_position(std::move(explosion));
         },
         26},
    };
    for (auto const& c : cases) {
        auto const made = c.make();
        std::string bytes;
        auto const read = round_trip(*made, bytes);
        ASSERT_TRUE(read) << made->get_type();
        EXPECT_EQ(bytes.size(), c.size) << made->get_type();
        EXPECT_EQ(read->get_type(), made->get_type());
        EXPECT_EQ(read->x, made->x);
        EXPECT_EQ(read->get_picture(), made->get_picture()) << made->get_type();
        // Saving the copy again and comparing all bytes covers the fields that the checks above
        // don't read, such as y, the spawner's counter or a missile's heading.
        std::ostringstream again;
        tavrenk::save(again, static_cast<unsigned char>(read->get_type()));
        read->save(again);
        EXPECT_EQ(again.str(), bytes) << made->get_type();
    }
}

TEST_F(world_objects, out_of_range_records_are_refused) {
    struct refused_case {
        std::unique_ptr<Object> object;
        // Where the index lies in the stored bytes, type byte included.
        std::size_t offset;
    };
    std::vector<refused_case> cases;
    // A missile stores 17 more bytes between the header and its type, so the index starts at byte
    // 35; with the age after it the record ends at 43, the size expected in the round trip test.
    cases.push_back({std::make_unique<Missile>(0, 1, 1, 0, 0), 1 + 17 + 17});
    cases.push_back({std::make_unique<Explosion>(0), 1 + 17});
    cases.push_back({std::make_unique<InventoryObject>(0, 1), 1 + 17});
    for (auto const& c : cases) {
        // The limit is the first index outside the table: missile types run from 0 to 10,
        // explosion types from 0 to 6 and items from 0 to 87.
        int const limit = c.object->get_type() == Missile::type_code     ? 11
                          : c.object->get_type() == Explosion::type_code ? 7
                                                                         : 88;
        std::string good;
        // The undamaged record has to load first; otherwise a refusal further down could have some
        // other cause than the index.
        EXPECT_TRUE(round_trip(*c.object, good));
        // Just past the end, just below the start and far outside: a check of one bound alone
        // would let one of these through.
        for (int bad : {limit, -1, 1000000}) {
            std::ostringstream value;
            tavrenk::save(value, bad);
            std::string bytes = good;
            // Four bytes replace four, so the length and all other fields stay as they were and
            // the index alone can cause the exception.
            bytes.replace(c.offset, 4, value.str());
            RecordReader in(bytes, "damaged record");
            EXPECT_THROW(Object::load(in, 106), tavrenk::data_error) << c.object->get_type() << " " << bad;
        }
        // The last value inside the table is read.
        std::ostringstream value;
        tavrenk::save(value, limit - 1);
        std::string bytes = good;
        bytes.replace(c.offset, 4, value.str());
        RecordReader in(bytes, "record");
        EXPECT_TRUE(Object::load(in, 106)) << c.object->get_type();
    }
}

TEST_F(world_objects, the_factory_by_type_code) {
    // Both ends of the loop lie outside the valid codes, so -1 and num_object_types have to give
    // null instead of reaching past a table.
    for (int type = -1; type <= num_object_types; ++type) {
        auto const made = Object::create(type);
        bool const melee = detail::find_species(type) != nullptr;
        bool const caster =
            std::set<int>{3, 6, 7, 11, 12, 13, 17, 25, 26, 30, 34, 35, 36, 37, 41, 42, 43, 44}.count(type);
        // A code outside these groups has to give null, even where a class for it exists, unless a
        // creature shares the code.
        bool const expected =
            melee || caster || type == AngelStatue::type_code || type == StinkingCloud::type_code;
        EXPECT_EQ(made != nullptr, expected) << type;
        if (!made) continue;
        EXPECT_EQ(made->get_type(), type);
        EXPECT_EQ(made->x, 0);
        // The factory makes a bare creature with no hit points. The spawner test below shows the
        // contrast: a creature brought forth in play starts with 80.
        if (auto const* m = dynamic_cast<MeleeCreature const*>(made.get())) {
            EXPECT_EQ(m->hit_points, 0);
            EXPECT_EQ(m->state, 0);
        }
    }
    // Casting to a reference throws if the factory returns another class, so these lines check the
    // class as well as the starting value.
    EXPECT_EQ(dynamic_cast<StinkingCloud&>(*Object::create(39)).timer, 150);
    EXPECT_EQ(dynamic_cast<AngelStatue&>(*Object::create(38)).state, 0);
}

TEST_F(world_objects, a_missile_flies_in_quarter_steps_and_strikes_where_one_is_blocked) {
    auto& missile = put(new Missile(4, 2.5, 2.5, 0, 0), 2.5, 2.5);
    missile.update();
    // One update covers 0.4, in four steps of 0.1; at heading 0 all of it goes along x.
    EXPECT_NEAR(missile.x, 2.9, 1e-12);
    EXPECT_EQ(missile.age, 1);
    EXPECT_FALSE(missile.removed);
    // 8.95 is the last free centre for a radius of 0.05: the first quarter step from there hits the
    // wall, so the missile ends where the update began.
    missile.x = 8.94;
    // Seen from 8.94, near is 0.34 away and far 0.44. Far is missed although the missile lies
    // inside its radius of 0.45, so the reach of the strike is not simply the sum of the two
    // radii.
    auto& near = put(new target(0.45), 8.6, 2.5);
    auto& also_near = put(new target(0.1), 8.9, 2.6);
    auto& far = put(new target(0.45), 8.5, 2.5);
    // Counting starts here, after the first update and the set-up, so the count belongs to the
    // strike alone.
    draw_counter draws;
    missile.update();
    EXPECT_EQ(draws.count(), 1) << "one roll for every victim";
    EXPECT_TRUE(missile.removed);
    EXPECT_NEAR(missile.x, 8.94, 1e-12);
    ASSERT_EQ(near.hits.size(), 1u);
    // Equal lists follow from the shared roll: a roll for each victim would usually give different
    // amounts.
    EXPECT_EQ(also_near.hits, near.hits);
    EXPECT_TRUE(far.hits.empty());
    EXPECT_EQ(near.hits[0].second, 6);
    // Damage of 10 gives a roll of 0 to 9 plus (10 + 1) / 2 = 5, hence 5 to 14.
    EXPECT_GE(near.hits[0].first, 5);
    EXPECT_LE(near.hits[0].first, 14);
    auto const explosions = all_of(Explosion::type_code);
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_EQ(static_cast<Explosion*>(explosions[0])->type, 4);
    EXPECT_NEAR(explosions[0]->x, 8.94, 1e-12);
    EXPECT_TRUE(explosions[0]->is_half_shade());
}

TEST_F(world_objects, missile_damage_rolls) {
    // rand mod damage + (damage + 1) / 2, for the smallest and the largest roll.
    struct roll_case {
        int type, roll, amount;
    };
    // The halving is integer division. Damage 7 adds 4 and gives 4 to 10, damage 50 adds 25 and
    // gives 25 to 74, and damage 3 with the largest roll gives 2 + 2 = 4.
    roll_case const cases[] = {{0, 0, 4}, {0, 6, 10}, {9, 0, 25}, {9, 49, 74}, {10, 2, 4}};
    for (auto const& c : cases) {
        auto& victim = put(new target, 8.6, 2.5);
        auto& missile = put(new Missile(c.type, 6.5, 2.5, 0, 0), 8.94, 2.5);
        int const damage = c.type == 9 ? 50 : c.type == 10 ? 3 : 7;
        // The draw is chosen by its remainder modulo the damage, as the damage formula uses it, so
        // the test doesn't depend on the raw random value.
        arrange_draw(roll([&](int r) { return r % damage == c.roll; }));
        missile.update();
        ASSERT_EQ(victim.hits.size(), 1u) << c.type;
        EXPECT_EQ(victim.hits[0].first, c.amount) << c.type;
        // Without this the last case's victim and explosion would still stand beside the wall when
        // the next missile strikes. The references above must not be used afterwards.
        curr_objects->clear();
    }
}

TEST_F(world_objects, the_wide_missile_hurts_its_shooter_too) {
    auto& shooter = put(new target, 7.0, 2.5);
    auto& victim = put(new target, 8.5, 2.5);
    // The shooter stands 1.8 behind the missile and is still hit, while this one, more than five
    // tiles back, is out of reach. That brackets the size of the wide blast.
    auto& beyond = put(new target(0.1), 3.5, 2.5);
    auto& missile = put(new Missile(7, 7.0, 2.5, 0, 0.45), 8.8, 2.5);
    missile.update();
    ASSERT_EQ(shooter.hits.size(), 1u);
    // The amounts are equal although the distances are not: this damage doesn't fall off towards
    // the edge.
    EXPECT_EQ(shooter.hits, victim.hits);
    EXPECT_EQ(shooter.hits[0].second, 2);
    EXPECT_TRUE(beyond.hits.empty());
    EXPECT_EQ(static_cast<Explosion*>(all_of(Explosion::type_code)[0])->type, 5);
}

TEST_F(world_objects, the_ice_ball_bursts_into_eight) {
    auto& missile = put(new Missile(8, 6.5, 2.5, 0, 0), 8.94, 2.5);
    draw_counter draws;
    missile.update();
    EXPECT_EQ(draws.count(), 9) << "eight headings, then the damage";
    // The first step, to 9.04, is blocked. One step back is 8.94, the centre of the ring of
    // pieces, and two steps back is 8.84, where the ice ball itself ends.
    EXPECT_NEAR(missile.x, 8.94 - 0.1, 1e-12) << "two quarter steps back from where it struck";
    auto const pieces = all_of(Missile::type_code);
    // The ice ball shares the type code of its pieces, so a count of eight also shows that the
    // spent ball is no longer listed.
    ASSERT_EQ(pieces.size(), 8u);
    for (Object* piece : pieces) {
        auto const& m = static_cast<Missile const&>(*piece);
        EXPECT_EQ(m.type, 0);
        EXPECT_EQ(m.age, 0);
        EXPECT_NEAR(std::hypot(m.dx, m.dy), 0.4, 1e-12);
        EXPECT_NEAR(std::hypot(m.x - 8.94, m.y - 2.5), 0.35, 1e-12) << "around the point one step back";
    }
    EXPECT_EQ(static_cast<Explosion*>(all_of(Explosion::type_code)[0])->type, 2);
    // Missiles leaving no explosion.
    for (int type : {5, 10}) {
        // The burst above left an explosion behind, which would spoil the check that these types
        // leave none.
        curr_objects->clear();
        put(new Missile(type, 6.5, 2.5, 0, 0), 8.94, 2.5).update();
        EXPECT_TRUE(all_of(Explosion::type_code).empty()) << type;
    }
}

TEST_F(world_objects, explosions_age_through_their_pictures) {
    struct explosion_case {
        int type;
        std::vector<int> pictures;
    };
    // The length of each list is the explosion's lifetime in updates: type 0 shows three pictures
    // for three updates each, type 3 two for five each, and type 4 a single one for five.
    explosion_case const cases[] = {
        {0, {133, 133, 133, 134, 134, 134, 135, 135, 135}},
        {3, {216, 216, 216, 216, 216, 217, 217, 217, 217, 217}},
        {4, {209, 209, 209, 209, 209}},
    };
    for (auto const& c : cases) {
        auto& explosion = put(new Explosion(c.type), 2.5, 2.5);
        // The picture is read before the update, and the explosion has to last through its final
        // picture and go with the update after it.
        for (int picture : c.pictures) {
            EXPECT_FALSE(explosion.removed);
            EXPECT_EQ(explosion.get_picture(), picture) << c.type << " at " << explosion.age;
            explosion.update();
        }
        EXPECT_TRUE(explosion.removed) << c.type;
    }
    EXPECT_EQ(Explosion(1).get_radius(), 0.5);
    EXPECT_FALSE(Explosion(1).is_half_shade());
}

TEST_F(world_objects, missile_pictures_change_every_two_updates) {
    // The missile joins no list and isn't updated; setting its age by hand is enough, since the
    // picture depends on the type and the age.
    Missile missile(1, 0, 0, 0, 0);
    std::vector<int> seen;
    for (int age = 0; age < 8; ++age) {
        missile.age = age;
        seen.push_back(missile.get_picture());
    }
    // Three pictures of two updates each make a cycle of six: age 5 gives 130 + 2, and age 6 wraps
    // round to 130.
    EXPECT_EQ(seen, (std::vector<int>{130, 130, 131, 131, 132, 132, 130, 130}));
    EXPECT_EQ(missile.get_draw_size(), 0.1);
    EXPECT_EQ(missile.get_radius(), 0.05);
    EXPECT_TRUE(missile.is_flying());
    EXPECT_FALSE(missile.get_sprite_flag());
}

TEST_F(world_objects, a_cloud_forms_poisons_and_fades) {
    auto& cloud = put(new StinkingCloud, 4.5, 2.5);
    // The two targets stand 0.89 and 0.91 from the cloud's centre, on either side of a reach of
    // 0.9 for this radius.
    auto& inside = put(new target, 5.39, 2.5);
    auto& outside = put(new target, 5.41, 2.5);
    std::vector<int> damaging;
    std::vector<int> pictures;
    // Updates count from 1 but pictures from 0, and each picture is taken before its update. So
    // pictures[n] belongs to a timer of 150 - n.
    for (int update = 1; !cloud.removed; ++update) {
        pictures.push_back(cloud.get_picture());
        cloud.update();
        if (!inside.hits.empty()) {
            damaging.push_back(update);
            EXPECT_EQ(inside.hits, (std::vector<std::pair<int, int>>{{1, 3}}));
            // Emptied after each hit, so that the next update shows whether it did damage of its
            // own.
            inside.hits.clear();
        }
    }
    // Updates 16 to 150 make 135: the cloud is harmless for the first 15 while it forms, but goes
    // on hurting while it fades.
    ASSERT_EQ(damaging.size(), 135u);
    EXPECT_EQ(damaging.front(), 16);
    EXPECT_EQ(damaging.back(), 150);
    EXPECT_TRUE(outside.hits.empty());
    // Forming: 379 to 382 by fours; drifting 373 to 376 by the timer; fading 379 onwards again.
    EXPECT_EQ(pictures[0], 379);
    EXPECT_EQ(pictures[4], 380);
    EXPECT_EQ(pictures[15], 382);
    // The timer stands at 134 here, and 134 / 4 = 33 leaves 1, so the picture is 374. At index 135
    // the timer is 15, which gives 3 and picture 382.
    EXPECT_EQ(pictures[16], 373 + (134 / 4) % 4);
    EXPECT_EQ(pictures[134], 373 + (16 / 4) % 4);
    EXPECT_EQ(pictures[135], 379 + (15 / 4) % 4);
    EXPECT_EQ(pictures[149], 379);
}

TEST_F(world_objects, a_spent_cloud_from_a_record_goes_at_once) {
    auto& cloud = put(new StinkingCloud, 4.5, 2.5);
    // A countdown that looked for exactly zero would pass this value by and keep the cloud for
    // ever.
    cloud.timer = -5;
    cloud.update();
    EXPECT_TRUE(cloud.removed);
}

TEST_F(world_objects, a_spawner_brings_forth_its_creature_on_the_twentieth_update) {
    for (bool const blocked : {false, true}) {
        curr_objects->clear();
        auto& spawner = put(new CreatedMonster(0), 4.5, 2.5);
        std::vector<int> pictures;
        for (int update = 1; update <= 40; ++update) {
            // The spawner blocks its tile until the creature is due and then stops being solid, so
            // that it isn't in the creature's way itself.
            EXPECT_EQ(spawner.is_solid(), update <= 20) << update;
            pictures.push_back(spawner.get_picture());
            // The obstacle arrives just before the deciding update, so both runs are the same up
            // to there. A blocked spawner gives up its creature but still lives out its forty
            // updates.
            if (blocked && update == 20) put(new Thing, 4.5, 2.5).solid = true;
            spawner.update();
            auto const dwarves = all_of(0);
            EXPECT_EQ(dwarves.size(), update >= 20 && !blocked ? 1u : 0u) << update;
            EXPECT_EQ(spawner.removed, update == 40) << update;
            if (update == 20 && !blocked) {
                auto const& dwarf = dynamic_cast<Monster const&>(*dwarves[0]);
                EXPECT_EQ(dwarf.x, 4.5);
                EXPECT_EQ(dwarf.hit_points, 80);
                // The creature's target is its own place, so it doesn't set off towards a point
                // left at zero.
                EXPECT_EQ(dwarf.target_x, 4.5);
            }
        }
        // The pictures climb from 663 to 666 in the first twenty updates and run back down in the
        // second twenty.
        EXPECT_EQ(pictures[0], 663);
        EXPECT_EQ(pictures[19], 666);
        EXPECT_EQ(pictures[20], 666);
        EXPECT_EQ(pictures[39], 663);
    }
    // A type code without a creature makes nothing.
    curr_objects->clear();
    // Twenty updates reach the moment when a creature would appear, so an unknown code must pass
    // through it without a failure.
    auto& empty = put(new CreatedMonster(2), 4.5, 2.5);
    for (int update = 0; update < 20; ++update)
        empty.update();
    EXPECT_EQ(curr_objects->get_first(), &empty);
}

TEST_F(world_objects, items_are_picked_up_within_reach_by_the_game_distance) {
    Player& hero = add_player(4.5, 2.5);
    // Reach: 0.1 + 0.4 + 0.2 = 0.7. Diagonally at (0.5, 0.4) the game's distance is 0.7 (not
    // taken) although the true one is 0.64; at (0.5, 0.38) it is 0.69 (taken).
    auto& item = put(new InventoryObject(15, 3), 5.0, 2.9);
    item.update();
    EXPECT_FALSE(item.removed);
    // The count belongs to Inventory and not to the hero object, so a zero here also shows that
    // nothing was carried in from elsewhere.
    EXPECT_EQ(Inventory::get_num(15), 0);
    item.y = 2.88;
    item.update();
    EXPECT_TRUE(item.removed);
    // The whole pile of three is taken at once.
    EXPECT_EQ(Inventory::get_num(15), 3);
    EXPECT_EQ(item.get_picture(), Inventory::get_pic(15));
    EXPECT_EQ(item.get_radius(), 0.1);
    EXPECT_EQ(item.get_z(), 0.9);
    (void)hero;
}

TEST_F(world_objects, a_statue_slides_one_tile_and_keeps_its_state_in_new_files) {
    auto& statue = put(new AngelStatue, 4.5, 2.5);
    // State 1 sets the statue in motion; a new one rests at 0.
    statue.state = 1;
    for (int update = 0; update < 40; ++update) {
        EXPECT_TRUE(statue.is_solid());
        statue.update();
    }
    EXPECT_EQ(statue.state, AngelStatue::open);
    // The comparison is exact, so rounding from the many small moves must not show in the final
    // position.
    EXPECT_EQ(statue.y, 1.5);
    EXPECT_EQ(statue.get_picture(), 364);
    std::string bytes;
    EXPECT_EQ(dynamic_cast<AngelStatue&>(*round_trip(statue, bytes)).state, AngelStatue::open);
    // A file of version 104 holds the header only; the statue is closed.
    std::string const old = bytes.substr(0, 18);
    RecordReader in(old, "old level");
    auto read = Object::load(in, 104);
    EXPECT_TRUE(in.at_end());
    EXPECT_EQ(dynamic_cast<AngelStatue&>(*read).state, AngelStatue::closed);
    EXPECT_EQ(read->y, 1.5);
}

} // namespace
