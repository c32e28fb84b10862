/*
 * Tests what Monster does for its species: chasing with detours, stepping to a target, starting
 * hit points, missiles and remains, reach and sight, and the saved record. Probe supplies the
 * numbers Monster asks a species for, and its get_speed notes the target at that moment, which
 * makes the order of tries visible. The fixture adds probes and solid blocks to the world that
 * steps are checked against. The global difficulty is changed by one test and put back by the
 * fixture's destructor.
 */
#include "core/exception.hpp"
#include "core/save_load.hpp"
#include "game/tovix/creatures/monster.hpp"
#include "game/tovix/objects/world_objects.hpp"
#include "tovix/object_world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using namespace tovix_test;
namespace shared = tavrenk::korvanthine;
using Point = std::pair<double, double>;

// A species of numbers, which notes every target its steps are taken toward.
struct Probe : Monster {
    explicit Probe(int max_hit_points = 40, double speed = 0.02)
        : max_hit_points(max_hit_points), speed(speed) {}
    explicit Probe(std::istream& in) : Monster(in) {}

    int get_max_hit_points() const override { return max_hit_points; }
    double get_speed() const override {
        // Repeated calls for one target add one entry, however often a step asks for the speed.
        // The list is mutable because this override has to be const.
        if (tried.empty() || tried.back() != Point{target_x, target_y})
            tried.emplace_back(target_x, target_y);
        return speed;
    }
    int get_type() const override { return 0; }

    int max_hit_points = 40;
    double speed = 0.02;
    mutable std::vector<Point> tried;
};

class monster : public object_world {
protected:
    ~monster() override { shared::difficulty = 2; }

    Probe& add_probe(double x, double y, double speed = 0.02) {
        auto* probe = new Probe(40, speed);
        probe->x = x;
        probe->y = y;
        curr_objects->add(probe);
        return *probe;
    }
    // Solid blocks around (x, y) that stop any step to the sides, not along them.
    void box_in(double x, double y) {
        for (auto [ox, oy] : {Point{0.95, 0}, Point{-0.95, 0}, Point{0, 0.95}, Point{0, -0.95}})
            add_thing(x + ox, y + oy, 0.5).solid = true;
    }
};

TEST_F(monster, chasing_tries_the_target_then_the_neighbouring_cell_centres) {
    // After the target itself come four detours: toward the target along the axis with the greater
    // distance, toward it along the other, then away along the first and away along the second. A
    // detour changes one coordinate and keeps the other, as {3.7, 3.5} does from {3.7, 4.5}.
    struct chase_case {
        char const* what;
        Point from, to;
        std::vector<Point> tried;
    } const cases[] = {
        {"mostly across",
         {3.5, 4.5},
         {10.5, 4.6},
         {{10.5, 4.6}, {4.5, 4.5}, {3.5, 5.5}, {2.5, 4.5}, {3.5, 3.5}}},
        {"mostly along",
         {3.5, 4.5},
         {3.6, 9.5},
         {{3.6, 9.5}, {3.5, 5.5}, {4.5, 4.5}, {3.5, 3.5}, {2.5, 4.5}}},
        // Off centre the own cell's centre stands on the side where it lies; level ties count up.
        {"off centre at x = 3.7",
         {3.7, 4.5},
         {10.5, 4.5},
         {{10.5, 4.5}, {4.5, 4.5}, {3.7, 3.5}, {3.5, 4.5}, {3.7, 5.5}}},
        {"on a tie, across first and left first",
         {3.5, 4.5},
         {1.5, 6.5},
         {{1.5, 6.5}, {2.5, 4.5}, {3.5, 5.5}, {4.5, 4.5}, {3.5, 3.5}}},
        {"straight up counts left as toward",
         {3.5, 4.5},
         {3.5, 1.5},
         {{3.5, 1.5}, {3.5, 3.5}, {2.5, 4.5}, {3.5, 5.5}, {4.5, 4.5}}},
    };
    for (auto const& c : cases) {
        use_map({"..........", "..........", "..........", "..........", "..........", "..........",
                 "..........", "..........", "..........", ".........."});
        Probe& m = add_probe(c.from.first, c.from.second);
        // With the probe shut in, each try fails and chase_target goes through its whole list of
        // candidates.
        box_in(c.from.first, c.from.second);
        EXPECT_FALSE(m.chase_target(c.to.first, c.to.second)) << c.what;
        EXPECT_EQ(m.tried, c.tried) << c.what;
        EXPECT_EQ(m.x, c.from.first) << c.what;
        EXPECT_EQ(m.y, c.from.second) << c.what;
        EXPECT_EQ(Point(m.target_x, m.target_y), c.tried.back()) << c.what << ": left on the last candidate";
        // The blocks must go before the next case places its own, and m is not to be used after
        // this.
        curr_objects->clear();
    }
}

TEST_F(monster, a_blocked_chase_takes_the_first_free_detour) {
    use_map({".....", ".....", "....."});
    Probe& m = add_probe(1.5, 1.5);
    add_thing(1.5 + 0.95, 1.5, 0.5).solid = true; // blocks the way east
    // The direct way is blocked, and so is the first detour to (2.5, 1.5); the next, (1.5, 2.5),
    // is free. The call makes the first step itself, 0.02 down.
    EXPECT_TRUE(m.chase_target(4.5, 1.6));
    EXPECT_EQ(m.target_x, 1.5);
    EXPECT_EQ(m.target_y, 2.5) << "the cell below, toward the target";
    EXPECT_NEAR(m.y, 1.52, 1e-12);
    // y grows downward while angles count counterclockwise, so heading down is -pi/2.
    EXPECT_NEAR(m.angle, -std::numbers::pi / 2, 1e-12);
    // The walk goes on to the detour's centre with move.
    for (int i = 0; i < 100 && m.move(); ++i) {
    }
    // At 0.02 a step the remaining 0.98 takes about 49 moves, so the bound of 100 just stops a
    // walk that never arrives. The last step is cut short to land on the target, hence the exact
    // comparison.
    EXPECT_EQ(m.y, 2.5);

    // Toward its own position nothing changes.
    m.set_target(3.0, 0.5);
    double const heading = m.angle;
    // Both axes are 0.0005 off, which counts as being there: the old target and heading stay.
    EXPECT_FALSE(m.chase_target(m.x + 0.0005, m.y - 0.0005));
    EXPECT_EQ(m.target_x, 3.0);
    EXPECT_EQ(m.angle, heading);
}

TEST_F(monster, arrives_exactly_at_its_target) {
    use_map({".....", "....."});
    Probe& m = add_probe(1.5, 0.5, 0.05);
    m.set_target(1.53, 0.5);
    EXPECT_EQ(m.angle, 0);
    EXPECT_EQ(m.get_dx(), 1.53 - 1.5);
    EXPECT_TRUE(m.move());
    EXPECT_EQ(m.x, 1.53);
    EXPECT_EQ(m.y, 0.5);
    EXPECT_FALSE(m.move());
    EXPECT_EQ(m.x, 1.53);

    // Each axis is cut short on its own, even when the heading no longer points at the target.
    m.set_target(3.0, 0.5);
    // Writing target_y directly leaves the angle at 0, where set_target would have turned it. So
    // dx takes the full 0.05 and dy is 0, though 0.01 is still to go.
    m.target_y = 0.51;
    EXPECT_DOUBLE_EQ(m.get_dx(), 0.05);
    EXPECT_NEAR(m.get_dy(), 0.0, 1e-15);
    // At this heading a full step would go 0.05 * 0.707 = 0.035 down, so it is cut to the 0.01
    // left.
    m.angle = -std::numbers::pi / 4;
    EXPECT_NEAR(m.get_dy(), 0.01, 1e-12);
}

TEST_F(monster, starts_with_hit_points_by_difficulty) {
    // The factors are 1/3, 2/3, 1, 3/2 and 2. Thirds are rounded up (40 / 3 to 14, 80 / 3 to 27)
    // and the half is rounded down, so a maximum of 1 stays 1 at difficulty 3. The unknown
    // difficulty, 7 below, gives the plain maximum.
    struct hit_point_case {
        int max;
        int by_difficulty[6]; // very easy to very hard, then an unknown difficulty
    } const cases[] = {
        {40, {14, 27, 40, 60, 80, 40}},
        {1000, {334, 667, 1000, 1500, 2000, 1000}},
        {1, {1, 1, 1, 1, 2, 1}},
    };
    for (auto const& c : cases)
        for (int level = 0; level < 6; ++level) {
            shared::difficulty = level < 5 ? level : 7;
            Probe m(c.max);
            m.x = 2.5;
            m.y = 3.5;
            m.relocate();
            EXPECT_EQ(m.hit_points, c.by_difficulty[level]) << c.max << " on " << shared::difficulty;
            EXPECT_EQ(m.target_x, 2.5);
            EXPECT_EQ(m.target_y, 3.5);
        }
    // Hit points it has already are kept.
    shared::difficulty = 4;
    // At difficulty 4 a fresh probe of this kind would get 80.
    Probe wounded(40);
    wounded.hit_points = 3;
    wounded.relocate();
    EXPECT_EQ(wounded.hit_points, 3);
}

TEST_F(monster, leaves_a_corpse_a_missile_or_an_item) {
    use_map({"......", "......", "......"});
    Thing& hero = add_player(4.5, 0.5);
    Probe& m = add_probe(1.5, 1.5);
    m.fire_missile(3, 0);
    // get_first is expected to hand out the object added last, and the checks below build on that.
    auto* missile = dynamic_cast<Missile*>(curr_objects->get_first());
    ASSERT_NE(missile, nullptr);
    // The hero is 3 to the right and 1 up. With y counting downward, the angle is positive and the
    // sine is subtracted from y.
    double const a = std::atan2(1.0, 3.0);
    EXPECT_EQ(missile->type, 3);
    EXPECT_NEAR(missile->x, 1.5 + 0.5 * std::cos(a), 1e-12);
    EXPECT_NEAR(missile->y, 1.5 - 0.5 * std::sin(a), 1e-12);
    EXPECT_NEAR(missile->dx, 0.2 * std::cos(a), 1e-12);
    m.fire_missile(0, 0.25);
    missile = dynamic_cast<Missile*>(curr_objects->get_first());
    ASSERT_NE(missile, nullptr);
    EXPECT_NEAR(std::atan2(-missile->dy, missile->dx), a + 0.25, 1e-12);

    for (double const offset : {Monster::drop_offset, Monster::drop_offset_single}) {
        m.drop_item(85, offset);
        auto* item = dynamic_cast<InventoryObject*>(curr_objects->get_first());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->item, 85);
        EXPECT_EQ(item->count, 1);
        EXPECT_EQ(item->x, 1.5 + offset);
        EXPECT_EQ(item->y, 1.5);
    }
    EXPECT_EQ(Monster::drop_offset_single, 0.009999999776482582);

    m.die_leaving_corpse(77);
    EXPECT_TRUE(m.removed);
    auto* corpse = dynamic_cast<Corpse*>(curr_objects->get_first());
    ASSERT_NE(corpse, nullptr);
    EXPECT_EQ(corpse->get_picture(), 77);
    EXPECT_EQ(corpse->x, 1.5);
    EXPECT_EQ(corpse->y, 1.5);
    (void)hero;
}

TEST_F(monster, reaches_and_sees_the_player) {
    use_map({"......", "...#..", "......"});
    Probe& m = add_probe(1.5, 0.5);
    EXPECT_FALSE(m.player_in_reach(100)) << "no player";
    Thing& hero = add_player(2.5, 0.5);
    // Straight along an axis the limit of 0.85 lies between 0.84 and 0.86. The diagonal rows
    // exclude simpler measures: the sum of the axes would refuse 0.5 + 0.5, and the larger axis
    // alone would accept 0.7.
    struct reach_case {
        double px, py, m;
        bool in_reach;
    } const cases[] = {
        // 0.45 + 0.4 + m by the distance measure.
        {2.34, 0.5, 0, true}, {2.36, 0.5, 0, false}, {2.84, 0.5, 0.5, true}, {2.86, 0.5, 0.5, false},
        {2.0, 1.0, 0, true},  {2.2, 1.0, 0, false},  {1.5, 1.34, 0, true},   {1.5, 1.36, 0, false},
    };
    for (auto const& c : cases) {
        hero.x = c.px;
        hero.y = c.py;
        EXPECT_EQ(m.player_in_reach(c.m), c.in_reach) << c.px << ", " << c.py << " within " << c.m;
    }
    hero.x = 5.5;
    hero.y = 0.5;
    EXPECT_TRUE(m.sees_player());
    // The line from (1.5, 0.5) to (5.5, 2.5) passes through (3.5, 1.5), the middle of the wall
    // cell.
    hero.y = 2.5;
    EXPECT_FALSE(m.sees_player()) << "the wall at (3, 1)";
}

TEST_F(monster, its_record_is_46_bytes_with_two_format_bytes) {
    Probe m;
    m.x = 3.25;
    m.y = -1.5;
    m.target_x = 4.5;
    m.target_y = 5.5;
    m.angle = -0.75;
    m.hit_points = -3;
    std::ostringstream out;
    EXPECT_TRUE(m.save(out));
    std::string const record = out.str();
    // A format byte, x and y as doubles, the second format byte at 17, then target x, target y and
    // angle at 18, 26 and 34, and the hit points as 4 bytes from 42.
    ASSERT_EQ(record.size(), 46u);
    EXPECT_EQ(record[0], 0);
    EXPECT_EQ(record[17], 0);
    EXPECT_EQ(record.substr(42), std::string("\xFD\xFF\xFF\xFF", 4));

    std::string stored = record;
    stored[17] = 9; // the format byte is not looked at
    std::istringstream in(stored);
    Probe copy(in);
    EXPECT_EQ(copy.x, 3.25);
    EXPECT_EQ(copy.y, -1.5);
    EXPECT_EQ(copy.target_x, 4.5);
    EXPECT_EQ(copy.target_y, 5.5);
    EXPECT_EQ(copy.angle, -0.75);
    EXPECT_EQ(copy.hit_points, -3);
    EXPECT_EQ(in.peek(), std::char_traits<char>::eof());

    // A target or heading that is no number, and a record cut short, are damage.
    std::string const nan(8, '\xFF');
    // Eight bytes of 0xFF make a double that is NaN; the offsets are those of target x, target y
    // and angle.
    for (std::size_t at : {std::size_t{18}, std::size_t{26}, std::size_t{34}}) {
        std::string damaged = record;
        damaged.replace(at, 8, nan);
        std::istringstream bad(damaged);
        EXPECT_THROW(Probe{bad}, tavrenk::data_error) << at;
    }
    // One byte of the hit points is missing here.
    std::istringstream short_record(record.substr(0, 45));
    EXPECT_THROW(Probe{short_record}, tavrenk::data_error);
}

} // namespace
