// The air elemental, the priest, the gnome and the seraph: their casting, wandering, vanishing and
// volleys.
#include "support/log_lines.hpp"
#include "tovix/species_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using namespace tovix_test;
using namespace test_support;
namespace shared = tavrenk::korvanthine;

// Steps four casting monsters update by update and checks what each step leaves behind: state,
// counter, hit points, target, sounds, missiles and the number of random draws. Tests often set
// state and counter just short of the moment they want, so that one update() brings it about.
// Draws are arranged before a draw_counter is made, so the count covers what the monster itself
// takes. The current object list, the player pointer and the heard sounds are shared, which is why
// the loops clear them between cases.
class tovix_casters : public species_world {
protected:
    // The pointers are borrowed from the current list, in its order; read them before the list is
    // cleared.
    static std::vector<Missile*> missiles() {
        std::vector<Missile*> found;
        for (TovixObject& object : *curr_objects)
            if (auto* missile = dynamic_cast<Missile*>(&object)) found.push_back(missile);
        return found;
    }
};

TEST_F(tovix_casters, an_air_elemental_wakes_unseen_and_throws_lightning_every_fiftieth_update) {
    use_map({"..........", ".....#....", ".........."});
    add_player(8.5, 1.5);
    auto& air = spawn<AirElemental>(17, 2.5, 1.5);
    // The wall at (5, 1) lies on the straight line from (2.5, 1.5) to (8.5, 1.5), so waking cannot
    // depend on sight.
    ASSERT_FALSE(air.sees_player());
    air.update();
    EXPECT_EQ(std::make_tuple(air.state, air.counter), std::make_tuple(1, 0));
    curr_objects->clear();
    add_player(8.5, 1.5);
    auto& seen = spawn<AirElemental>(17, 2.5, 1.5);
    seen.update();
    heard().clear();
    EXPECT_EQ(updates_until(
                  seen, [&] { return !missiles().empty(); }, 100),
              50);
    EXPECT_EQ(missiles().size(), 1u);
    EXPECT_EQ(missiles().front()->type, 2);
    EXPECT_NE(std::find(heard().begin(), heard().end(), Heard{lightnin, true}), heard().end());
}

TEST_F(tovix_casters, an_air_elemental_within_five_tiles_wanders_with_a_gust_and_closes_in_from_farther) {
    struct distance_case {
        double distance;
        bool wanders;
    } const cases[] = {{4.9, true}, {5.0, false}};
    // The bound is strict: 4.9 tiles wanders at the cost of one draw and one gust, while exactly
    // 5.0 heads for the player with neither.
    for (auto const& c : cases) {
        add_player(5.5 + c.distance, 5.5);
        auto& air = spawn<AirElemental>(17, 5.5, 5.5);
        air.state = SpeciesMonster::chase;
        air.counter = 29; // the next update picks a way
        heard().clear();
        draw_counter draws;
        air.update();
        EXPECT_EQ(draws.count(), c.wanders ? 1 : 0) << c.distance;
        std::vector<Heard> const gust{{wind1, true}};
        EXPECT_EQ(heard(), c.wanders ? gust : std::vector<Heard>{}) << c.distance;
        if (!c.wanders) {
            EXPECT_EQ(air.target_x, 5.5 + c.distance) << "toward the player";
        }
        curr_objects->clear();
        player = nullptr;
    }
}

TEST_F(tovix_casters, an_air_elemental_never_flinches_and_keeps_losing_hit_points_while_dying) {
    auto& air = spawn<AirElemental>(17, 5.5, 5.5);
    air.state = SpeciesMonster::chase;
    air.counter = 7;
    draw_counter draws;
    // From 20 hit points the first hit leaves 15 and touches neither state nor counter. The second
    // goes to -5 and starts the dying at counter 0; the third reaches -10 but keeps counter 3, so
    // a hit does not start the death over.
    air.take_damage(5);
    EXPECT_EQ(std::make_tuple(air.hit_points, air.state, air.counter), std::make_tuple(15, 1, 7));
    air.take_damage(20);
    EXPECT_EQ(std::make_tuple(air.hit_points, air.state, air.counter), std::make_tuple(-5, 4, 0));
    air.counter = 3;
    air.take_damage(5);
    EXPECT_EQ(std::make_tuple(air.hit_points, air.state, air.counter), std::make_tuple(-10, 4, 3));
    EXPECT_EQ(draws.count(), 0);
}

TEST_F(tovix_casters, a_priest_casts_on_the_fiftieth_chase_update_and_keeps_its_distance) {
    add_player(15.5, 5.5);
    auto& priest = spawn<Priest>(26, 5.5, 5.5);
    priest.state = SpeciesMonster::chase;
    // One full cycle is 65 updates: 50 in chase, 10 in attack until the missile, 5 more until the
    // chase resumes. The second wait of 50 shows that the chase count starts afresh after an
    // attack.
    EXPECT_EQ(updates_until(priest, [&] { return priest.state == SpeciesMonster::attack; }), 50);
    EXPECT_EQ(updates_until(priest, [&] { return !missiles().empty(); }), 10);
    EXPECT_EQ(missiles().front()->type, 4);
    EXPECT_EQ(updates_until(priest, [&] { return priest.state == SpeciesMonster::chase; }), 5);
    EXPECT_EQ(updates_until(priest, [&] { return priest.state == SpeciesMonster::attack; }), 50);
    curr_objects->clear();

    struct distance_case {
        double distance;
        bool wanders;
    } const cases[] = {{5.0, true}, {5.01, false}};
    // Unlike the air elemental's, this bound is inclusive: exactly 5.0 tiles still wanders, 5.01
    // does not. The wandering takes one draw but makes no sound.
    for (auto const& c : cases) {
        add_player(5.5 + c.distance, 5.5);
        auto& p = spawn<Priest>(26, 5.5, 5.5);
        p.state = SpeciesMonster::chase;
        p.counter = 9; // the next update plans
        heard().clear();
        draw_counter draws;
        p.update();
        EXPECT_EQ(draws.count(), c.wanders ? 1 : 0) << c.distance;
        EXPECT_TRUE(heard().empty());
        curr_objects->clear();
        player = nullptr;
    }
}

TEST_F(tovix_casters, a_gnome_acts_within_reach_at_once_and_farther_only_on_a_twentieth_update) {
    // The gnome stands at x = 0.5, so that the player's x less 0.5 is the distance exactly.
    struct act_case {
        double player_x;
        int counter;
        // Conditions for the draws of one update, in the order they are taken; draw_count equals
        // their number.
        std::vector<Draw> draws;
        int state;
        int draw_count;
    } const cases[] = {
        {3.34, 1, {roll([](int v) { return v % 5 != 0; })}, 2, 1},
        {3.35, 1, {}, 1, 0},
        {3.35, 20, {roll([](int v) { return v % 3 == 0; }), roll([](int v) { return v % 5 != 0; })}, 2, 2},
        {3.35, 20, {roll([](int v) { return v % 3 != 0; })}, 1, 1},
        // Vanishing laughs: a fifth draw of 0, then the laugh's.
        {2.5, 3, {roll([](int v) { return v % 5 == 0; }), roll([](int v) { return v % 2 == 0; })}, 5, 2},
    };
    // Reach ends between 2.84 (3.34 - 0.5) and 2.85. Within it one draw decides: a multiple of 5
    // vanishes, anything else attacks. Beyond it nothing is drawn at counter 1, while at counter
    // 20 a first draw must be a multiple of 3 before that same decision is taken; otherwise the
    // chase goes on.
    for (auto const& c : cases) {
        add_player(c.player_x, 5.5);
        auto& gnome = spawn<Gnome>(6, 0.5, 5.5);
        gnome.state = SpeciesMonster::chase;
        gnome.counter = c.counter;
        arrange_draws(c.draws);
        heard().clear();
        draw_counter draws;
        gnome.update();
        EXPECT_EQ(gnome.state, c.state) << c.player_x << " at " << c.counter;
        EXPECT_EQ(draws.count(), c.draw_count) << c.player_x << " at " << c.counter;
        if (c.state == 5) {
            EXPECT_EQ(heard(), (std::vector<Heard>{{madgigl, true}}));
        }
        curr_objects->clear();
        player = nullptr;
    }
}

TEST_F(tovix_casters, a_gnome_casts_and_a_hurt_one_vanishes) {
    add_player(9.5, 5.5);
    auto& gnome = spawn<Gnome>(6, 5.5, 5.5);
    gnome.state = SpeciesMonster::attack;
    EXPECT_EQ(updates_until(gnome, [&] { return !missiles().empty(); }), 15);
    EXPECT_EQ(missiles().front()->type, 1);
    EXPECT_EQ(updates_until(gnome, [&] { return gnome.state == SpeciesMonster::chase; }), 10);
    draw_counter draws;
    gnome.take_damage(1);
    EXPECT_EQ(draws.count(), 0);
    EXPECT_EQ(std::make_tuple(gnome.state, gnome.counter), std::make_tuple(3, 0));
    EXPECT_EQ(updates_until(gnome, [&] { return gnome.state != SpeciesMonster::hurt; }), 6);
    EXPECT_EQ(gnome.state, Gnome::vanishing);
}

TEST_F(tovix_casters, a_gnome_hit_while_vanishing_goes_on_vanishing_and_dies_of_a_killing_hit) {
    auto& gnome = spawn<Gnome>(6, 5.5, 5.5);
    gnome.state = Gnome::vanishing;
    gnome.counter = 12;
    // From 40 hit points this leaves 30 with state 5 and counter 12 untouched, so a hit neither
    // prolongs nor cuts short the vanishing. Reaching exactly 0 is enough to die.
    gnome.take_damage(10);
    EXPECT_EQ(std::make_tuple(gnome.hit_points, gnome.state, gnome.counter), std::make_tuple(30, 5, 12));
    heard().clear();
    gnome.take_damage(30);
    EXPECT_EQ(std::make_tuple(gnome.hit_points, gnome.state, gnome.counter), std::make_tuple(0, 4, 0));
    EXPECT_EQ(heard(), (std::vector<Heard>{{dying_6, true}}));
}

TEST_F(tovix_casters, a_vanished_gnome_reappears_in_a_growing_square_behind_the_player) {
    // The first square, (15, 10) to (16, 11), is blocked; the second reaches (17, 12).
    std::vector<std::string> rows(20, std::string(30, '.'));
    rows[10][15] = rows[10][16] = rows[11][15] = rows[11][16] = 'o';
    use_map(rows);
    add_hero(20.5, 10.5, 0);
    auto& gnome = spawn<Gnome>(6, 3.5, 3.5);
    gnome.state = Gnome::vanishing;
    gnome.counter = 29;
    // Each try takes two draws, one for each coordinate. In the blocked 2 by 2 square any values
    // fail, so the first pair is left open; in the 3 by 3 square a remainder of 2 gives 15 + 2 =
    // 17 and 10 + 2 = 12, hence the centre (17.5, 12.5).
    arrange_draws({roll([](int) { return true; }), roll([](int) { return true; }),
                   roll([](int v) { return v % 3 == 2; }), roll([](int v) { return v % 3 == 2; })});
    draw_counter draws;
    gnome.update();
    EXPECT_EQ(draws.count(), 4);
    EXPECT_EQ(std::make_tuple(gnome.x, gnome.y), std::make_tuple(17.5, 12.5));
    EXPECT_EQ(std::make_tuple(gnome.target_x, gnome.target_y), std::make_tuple(3.5, 3.5))
        << "it keeps its old target";
    EXPECT_EQ(updates_until(gnome, [&] { return gnome.state != Gnome::vanishing; }), 30);
    EXPECT_EQ(std::make_tuple(gnome.state, gnome.counter), std::make_tuple(1, 0));
}

TEST_F(tovix_casters, a_gnome_with_nowhere_hidden_to_go_reappears_where_it_vanished) {
    // No cell is out of sight, and every cell of the search squares is blocked or off the map.
    // Facing -y, the player has (20, 10) five tiles behind.
    std::vector<std::string> rows(12, std::string(24, '.'));
    // These obstacles stop walkers without blocking sight. They fill columns 20 to 23 of rows 10
    // and 11, which is all the map has from (20, 10) on, so a larger square finds nothing free.
    for (int row = 10; row < 12; ++row)
        for (int column = 20; column < 24; ++column)
            rows[row][column] = 'o';
    use_map(rows);
    add_hero(20.5, 5.5, std::numbers::pi / 2);
    auto& gnome = spawn<Gnome>(6, 3.5, 3.5);
    gnome.state = Gnome::vanishing;
    gnome.counter = 29;
    log_recorder log;
    gnome.update();
    EXPECT_EQ(std::make_tuple(gnome.x, gnome.y), std::make_tuple(3.5, 3.5));
    EXPECT_FALSE(gnome.removed);
    auto const warnings = lines_at(log, "wrn");
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("where it vanished"), std::string::npos) << warnings.back();
}

TEST_F(tovix_casters, a_seraph_fires_a_fanned_volley_of_three) {
    add_player(10.5, 2.5);
    auto& seraph = spawn<Seraph>(30, 5.5, 5.5);
    seraph.state = Seraph::volley;
    // From counter 19 the next update fires. The even draw sets the counter to 10 instead of
    // ending the volley, so the next shots are 10 updates away, not 20.
    seraph.counter = 19;
    arrange_draw(roll([](int v) { return v % 2 == 0; }));
    draw_counter draws;
    seraph.update();
    EXPECT_EQ(draws.count(), 1);
    EXPECT_EQ(std::make_tuple(seraph.state, seraph.counter), std::make_tuple(6, 10)) << "another volley";
    auto const fired = missiles();
    ASSERT_EQ(fired.size(), 3u);
    // Map y grows downwards, so the rise is 5.5 - 2.5 = 3 over a run of 5, about 0.54 radians. The
    // shots leave at a, a + 0.1 and a - 0.1, in that order.
    double const a = std::atan2(5.5 - 2.5, 10.5 - 5.5);
    // Newest first: the last fired stands at the front.
    double const headings[] = {a - 0.1, a + 0.1, a};
    for (int i = 0; i < 3; ++i) {
        Missile const& m = *fired[static_cast<std::size_t>(i)];
        EXPECT_EQ(m.type, 5);
        EXPECT_NEAR(std::atan2(-m.dy, m.dx), headings[i], 1e-12) << i;
        EXPECT_NEAR(std::hypot(m.x - 5.5, m.y - 5.5), 0.5, 1e-12) << i;
    }
}

TEST_F(tovix_casters, a_seraph_out_of_sight_ends_its_volley_without_a_draw) {
    use_map({"..........", ".....#....", ".........."});
    add_player(8.5, 1.5);
    auto& seraph = spawn<Seraph>(30, 2.5, 1.5);
    seraph.state = Seraph::volley;
    seraph.counter = 19;
    draw_counter draws;
    // The player stands behind the wall at (5, 1). In sight, an update at this counter draws for
    // another volley; out of sight it goes straight to the chase.
    seraph.update();
    EXPECT_EQ(draws.count(), 0);
    EXPECT_EQ(std::make_tuple(seraph.state, seraph.counter), std::make_tuple(1, 0));
}

TEST_F(tovix_casters, a_seraph_strikes_in_melee_without_flinching) {
    Thing& p = add_player(6.5, 5.5);
    auto& seraph = spawn<Seraph>(30, 5.5, 5.5);
    seraph.state = SpeciesMonster::chase;
    seraph.update();
    EXPECT_EQ(seraph.state, SpeciesMonster::attack) << "within reach 0.3";
    // A counter other than 0 makes the restart visible: the hit sets the blow back to 0, so the 15
    // updates to the strike count from the hit. The even draw is one that causes a flinch outside
    // the melee, as the end of the test shows.
    seraph.counter = 7;
    arrange_draw(roll([](int v) { return v % 2 == 0; }));
    seraph.take_damage(1);
    EXPECT_EQ(std::make_tuple(seraph.state, seraph.counter), std::make_tuple(2, 0));
    heard().clear();
    EXPECT_EQ(updates_until(seraph, [&] { return !p.damage.empty(); }), 15);
    EXPECT_EQ(p.damage, std::vector<int>{100});
    EXPECT_EQ(heard(), (std::vector<Heard>{{krasch, false}}));
    EXPECT_EQ(updates_until(seraph, [&] { return seraph.state == SpeciesMonster::chase; }), 5);
    // Outside the melee an even draw flinches.
    arrange_draw(roll([](int v) { return v % 2 == 0; }));
    seraph.take_damage(1);
    EXPECT_EQ(seraph.state, SpeciesMonster::hurt);
}

TEST_F(tovix_casters, a_seraph_starting_its_chase_draws_at_once_for_a_volley) {
    add_player(15.5, 5.5);
    auto& seraph = spawn<Seraph>(30, 5.5, 5.5);
    seraph.state = SpeciesMonster::chase;
    // The draw comes on the first chase update. An even value enters the volley at counter 1, so
    // 19 more updates bring the three missiles, 20 in all.
    arrange_draw(roll([](int v) { return v % 2 == 0; }));
    draw_counter draws;
    seraph.update();
    EXPECT_EQ(draws.count(), 1);
    EXPECT_EQ(std::make_tuple(seraph.state, seraph.counter), std::make_tuple(6, 1));
    EXPECT_GT(seraph.x, 5.5) << "a step as well";
    EXPECT_EQ(updates_until(seraph, [&] { return missiles().size() == 3; }), 19);
}

} // namespace
