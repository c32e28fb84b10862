// The creature base: steps and steering, the damage filter and freezing, treasure, missiles and
// the creature record's versions.
#include "core/exception.hpp"
#include "core/save_load.hpp"
#include "game/creatures/melee.hpp"
#include "game/creatures/world_objects.hpp"
#include "support/draws.hpp"
#include "support/world_builder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace world_test;
using namespace test_support;

namespace {

// A creature that records what reaches it and walks at a chosen speed.
struct probe : Monster {
    int get_max_hit_points() const override { return 42; }
    double get_speed() const override { return speed; }
    int get_type() const override { return 0; }
    void do_update() override { ++updates; }
    // Only damage that gets through take_damage's filter arrives here, so hits shows what was let
    // through and in which order.
    void do_take_damage(int amount, int kind) override { hits.push_back({amount, kind}); }

    double speed = 0.05;
    int updates = 0;
    std::vector<std::pair<int, int>> hits;
};

class monster : public world_fixture {
protected:
    // The position has to be set before relocate(), which copies it into the target and fills hit
    // points that are still 0.
    probe& add_probe(double x, double y) {
        auto* p = new probe;
        p->x = x;
        p->y = y;
        curr_objects->add(p);
        p->relocate();
        return *p;
    }
    // The open floor has tile centres from 1.5 to 8.5 in x and from 1.5 to 3.5 in y.
    Level& open_room() {
        return add_level(0, {"##########", "#........#", "#........#", "#........#", "##########"});
    }
};

TEST_F(monster, relocation_fills_only_empty_hit_points) {
    open_room();
    probe& p = add_probe(2.5, 2.5);
    EXPECT_EQ(p.hit_points, 42);
    EXPECT_EQ(p.target_x, 2.5);
    p.hit_points = 17;
    p.x = 3.5;
    p.relocate();
    EXPECT_EQ(p.hit_points, 17);
    EXPECT_EQ(p.target_x, 3.5);
    // Unlike relocate(), entering a level resets hit points that are not empty: 17 goes back to
    // 42.
    p.on_enter_level();
    EXPECT_EQ(p.hit_points, 42);
}

TEST_F(monster, a_step_never_passes_the_target) {
    open_room();
    probe& p = add_probe(2.5, 2.5);
    // About 0.0007 away, which counts as already there: move() returns false and leaves x alone.
    p.set_target(2.5005, 2.5005);
    EXPECT_FALSE(p.move());
    EXPECT_EQ(p.x, 2.5);
    // 0.01 away with a speed of 0.05, so a full step would overshoot to 2.55.
    p.set_target(2.51, 2.5);
    EXPECT_TRUE(p.move());
    EXPECT_EQ(p.x, 2.51) << "lands exactly on the target";
    // Thawing: a quarter of the speed along the heading.
    p.speed = 0.04;
    // Low enough that the creature is no longer held still, but any freeze left still slows it:
    // 0.04 / 4 = 0.01 a step, from 2.51 to 2.52.
    p.freeze = 5;
    p.set_target(6.5, 2.5);
    EXPECT_NEAR(p.get_dx(), 0.01, 1e-15);
    EXPECT_TRUE(p.move());
    EXPECT_NEAR(p.x, 2.52, 1e-12);
    // Into a wall: back where it was.
    p.freeze = 0;
    // A step of 0.04 would put the centre at 1.42, still over open floor. It is the body's width
    // that meets the wall, which ends at x = 1.
    p.x = 1.46;
    p.set_target(0.5, 2.5);
    EXPECT_FALSE(p.move());
    EXPECT_EQ(p.x, 1.46);
}

TEST_F(monster, steering_tries_the_neighbouring_centres_in_order) {
    // Chasing (6.5, 3.5) from (3.5, 3.5): straight on, east, north (no rise gives the lower centre
    // as forward), west, south.
    struct steering_case {
        std::vector<std::string> rows;
        double target_x, target_y;
        bool moves;
    };
    // Rows run from the top, so row 3, column 3 is the start tile. The third map opens only
    // diagonal neighbours, which steering does not try. The fourth opens both west and south and
    // expects 2.5, 3.5, which proves that west is tried first.
    steering_case const cases[] = {
        {{"#######", "#######", "#######", "###..##", "#######"}, 6.5, 3.5, true},
        {{"#######", "#######", "###.###", "###.###", "#######"}, 3.5, 2.5, true},
        {{"#######", "#######", "##.#.##", "###.###", "##.#.##"}, 3.5, 4.5, false},
        {{"#######", "#######", "#######", "##..###", "###.###"}, 2.5, 3.5, true},
        {{"#######", "#######", "#######", "###.###", "###.###"}, 3.5, 4.5, true},
        {{"#######", "#######", "#######", "###.###", "#######"}, 3.5, 4.5, false},
    };
    for (auto const& c : cases) {
        // Each case needs a world of its own, because each adds its own level 0 and probe.
        world_builder world;
        add_level(0, c.rows);
        probe& p = add_probe(3.5, 3.5);
        // A step long enough to reach into every neighbouring tile.
        p.speed = 0.1;
        EXPECT_EQ(p.chase_target(6.5, 3.5), c.moves) << c.rows[2] << " / " << c.rows[3];
        // For a blocked case the targets in the table are not checked, only that the probe stayed
        // put.
        if (!c.moves) {
            EXPECT_EQ(p.x, 3.5);
            continue;
        }
        EXPECT_EQ(p.target_x, c.target_x) << c.rows[2] << " / " << c.rows[3];
        EXPECT_EQ(p.target_y, c.target_y) << c.rows[2] << " / " << c.rows[3];
    }
}

TEST_F(monster, the_filter_and_the_freeze_gate) {
    open_room();
    probe& p = add_probe(2.5, 2.5);
    p.freeze = 100;
    // Cold takes its amount off freeze before the gate is tested. 100 - 80 = 20 is thawed enough
    // for the hit to land, while 100 - 10 = 90 below is not.
    p.take_damage(80, Monster::cold);
    EXPECT_EQ(p.freeze, 20);
    ASSERT_EQ(p.hits.size(), 1u);
    p.freeze = 100;
    p.take_damage(10, Monster::cold);
    EXPECT_EQ(p.freeze, 90);
    EXPECT_EQ(p.hits.size(), 1u) << "ignored while frozen solid";
    p.take_damage(10, 0);
    EXPECT_EQ(p.hits.size(), 1u);
    // Gas counts once per update.
    p.freeze = 0;
    p.take_damage(1, Monster::gas);
    p.take_damage(1, Monster::gas);
    p.take_damage(2, 0);
    EXPECT_EQ(p.hits, (std::vector<std::pair<int, int>>{{80, 2}, {1, 3}, {2, 0}}));
    // pre_update() opens a new update, so gas counts again and becomes the fourth hit.
    p.pre_update();
    p.take_damage(1, Monster::gas);
    EXPECT_EQ(p.hits.size(), 4u);
    // A creature that starts with 35 lies still for 4 updates and acts in the fifth.
    p.freeze = 35;
    // Each round takes one off before the creature may act: 34, 33, 32 and 31 still hold it, and
    // 30 lets it go.
    for (int tick = 1; tick <= 5; ++tick) {
        p.pre_update();
        p.update();
        EXPECT_EQ(p.updates, tick < 5 ? 0 : 1) << tick;
        EXPECT_EQ(p.is_frozen(), tick < 5) << tick;
    }
}

TEST_F(monster, random_treasure) {
    open_room();
    struct treasure_case {
        bool ring, potions;
        int roll, kind;
    };
    // Several rolls appear with different flags to show what each flag changes. Roll 0 gives 2
    // without the ring and 49 with it; roll 15 gives 23 with potions and 27 without.
    treasure_case const cases[] = {
        {false, true, 0, 2},    {true, true, 0, 49},   {false, true, 21, 1}, {true, true, 15, 23},
        {false, false, 15, 27}, {true, false, 15, 27}, {false, true, 2, 11}, {false, true, 4, 17},
        {false, true, 8, 15},   {true, true, 24, 1},   {true, true, 32, 27}, {false, false, 21, 27},
        {false, false, 40, 0},  {true, true, 40, 0},   {true, false, 49, 0},
    };
    for (auto const& c : cases) {
        probe& p = add_probe(2.5, 2.5);
        arrange_draw(roll([&](int r) { return r % 50 == c.roll; }));
        // Counting starts once the draw is arranged, so only the draw made by the drop itself is
        // counted.
        draw_counter draws;
        p.drop_random_treasure(c.ring, c.potions);
        EXPECT_EQ(draws.count(), 1);
        // New objects go to the front of the list, so the first one is the drop and not the probe.
        // The cast is unchecked and relies on that order.
        auto const& item = static_cast<InventoryObject const&>(*curr_objects->get_first());
        EXPECT_EQ(item.item, c.kind) << c.roll << " ring " << c.ring << " potions " << c.potions;
        EXPECT_EQ(item.count, 1);
        EXPECT_EQ(item.x, 2.5);
        // The offset is 0.01 rounded to a float and widened to double; a plain 0.01 would fail
        // this exact comparison.
        EXPECT_EQ(item.y, 2.5 + 0.009999999776482582);
        curr_objects->clear();
    }
}

TEST_F(monster, a_missile_starts_a_quarter_tile_outside_the_shooter) {
    open_room();
    Player& hero = add_player(6.5, 2.5);
    probe& p = add_probe(2.5, 2.5);
    p.fire_missile(4);
    auto const& missile = static_cast<Missile const&>(*curr_objects->get_first());
    EXPECT_EQ(missile.type, 4);
    // The missile starts 0.7 from the shooter's centre towards the player, the target when none is
    // passed. The heading lies along x, so dx is the full speed of 0.4.
    EXPECT_NEAR(missile.x, 3.2, 1e-12);
    EXPECT_NEAR(missile.y, 2.5, 1e-12);
    EXPECT_NEAR(missile.dx, 0.4, 1e-12);
    EXPECT_EQ(missile.age, 0);
    // Turned by an offset, at another target.
    p.fire_missile(1, hero, std::acos(-1.0) / 2);
    auto const& turned = static_cast<Missile const&>(*curr_objects->get_first());
    EXPECT_NEAR(turned.x, 2.5, 1e-12);
    EXPECT_NEAR(turned.y, 1.8, 1e-12);
    EXPECT_NEAR(turned.dy, -0.3, 1e-12);
}

TEST_F(monster, record_versions) {
    open_room();
    auto dwarf = Object::create(0);
    auto& m = dynamic_cast<MeleeCreature&>(*dwarf);
    m.x = 2.5;
    m.y = 3.5;
    m.set_target(4.5, 3.5);
    // Values unlike a fresh creature's, so that a field the loader skipped or misplaced would show
    // up below.
    m.hit_points = 61;
    m.freeze = 9;
    m.gassed = true;
    m.counter = 3;
    m.state = 1;
    std::ostringstream out;
    m.save(out);
    std::string const full = out.str();
    ASSERT_EQ(full.size(), 60u);
    EXPECT_EQ(full[17], 1) << "record version";
    // Version 0 has no freeze; a file before 103 no gassed byte.
    std::string old = full.substr(0, 17) + '\0' + full.substr(18, 28) + full.substr(51);
    // The splice dropped bytes 46 to 50, the five that hold freeze and gassed, leaving 55. save()
    // does not write the type, but load() reads it first to pick the class, so a 0 for the dwarf
    // goes in front.
    std::string const typed = std::string(1, '\0') + old;
    RecordReader in(typed, "old record");
    auto read = Object::load(in, 102);
    ASSERT_TRUE(read);
    auto const& back = dynamic_cast<MeleeCreature const&>(*read);
    EXPECT_EQ(back.hit_points, 61);
    EXPECT_EQ(back.freeze, 0);
    EXPECT_FALSE(back.gassed);
    EXPECT_EQ(back.counter, 3);
    EXPECT_EQ(back.state, 1);
    // Nothing may be left over: a loader that misjudged which fields an old record has would stop
    // at the wrong byte.
    EXPECT_TRUE(in.at_end());
    std::ostringstream again;
    back.save(again);
    EXPECT_EQ(again.str().size(), 60u) << "written in full";
}

TEST_F(monster, impossible_positions_and_headings_are_refused) {
    open_room();
    auto dwarf = Object::create(0);
    std::ostringstream out;
    dwarf->save(out);
    std::string const good = std::string(1, '\0') + out.str();
    // Target x, target y and the heading, each replaced by a NaN or a huge value.
    for (int offset : {1 + 18, 1 + 26, 1 + 34}) {
        // The 1 in each offset is the type byte in front of the record. Of the six combinations,
        // five must throw.
        for (double bad : {std::nan(""), 1e300}) {
            std::ostringstream value;
            // Written with the same routine as the record's own doubles, so the 8 bytes replaced
            // keep the layout and only the value is wrong.
            tavrenk::save(value, bad);
            std::string bytes = good;
            bytes.replace(offset, 8, value.str());
            RecordReader in(bytes, "bad record");
            // A NaN heading is not equal to 1e300, so it passes by this branch and must throw
            // below.
            if (offset == 1 + 34 && bad == 1e300) {
                EXPECT_NO_THROW(Object::load(in, 106)) << "a large heading is still a heading";
                continue;
            }
            EXPECT_THROW(Object::load(in, 106), tavrenk::data_error) << offset << " " << bad;
        }
    }
}

} // namespace
