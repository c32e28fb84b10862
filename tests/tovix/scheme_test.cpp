// The fourteen species that wait, chase, strike, flinch and die by one scheme, and their twists.
#include "game/items/inventory.hpp"
#include "tovix/species_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using namespace tovix_test;
using namespace test_support;
namespace shared = tavrenk::korvanthine;

// One row holds the numbers of one species. Counts are in updates, and each is measured from the
// moment its state is entered, so a state has to start with its counter at 0 for the row to hold.
struct scheme_row {
    char const* name;
    int type;
    // Any sound column may be -1 for silence. Zero can't mean that, because clack is sound 0.
    int sight_sound;
    // Chase updates, beside the player, until the attack starts.
    int chase_updates;
    // The attack's update of the blow, its damage, its sounds when it lands and misses.
    int blow, damage, hit_sound, miss_sound;
    // Counted from the start of the attack, the updates up to the blow included. The dwarf strikes
    // on 15 and needs 10 more, which gives 25.
    int attack_updates;
    // Updates of a flinch; 0 for one that never flinches.
    int hurt_updates;
};

// clang-format off
scheme_row const schemes[] = {
    // name           type sight   chase blow dmg hit     miss      attack hurt
    {"Dwarf",         0,   -1,      1,   15,  10, krasch, swingmis, 25,    6},
    {"Knight",        9,   -1,      1,   10,  10, krasch, swordswn, 20,    6},
    {"Beetle",        10,  clack,   1,   10,  5,  clack,  clack,    15,    0},
    {"DwarfKing",     16,  dungeon, 1,   9,   10, krasch, swingmis, 15,    4},
    {"GridBug",       18,  clack,   1,   10,  5,  clack,  clack,    15,    6},
    {"Slime",         19,  -1,      1,   15,  7,  -1,     -1,       25,    6},
    {"Wraith",        20,  -1,      11,  5,   8,  -1,     -1,       15,    6},
    {"Ray",           21,  -1,      1,   12,  10, -1,     -1,       24,    6},
    {"BlackRay",      22,  -1,      1,   15,  5,  -1,     -1,       15,    6},
    {"FrostMan",      27,  -1,      1,   15,  10, krasch, swingmis, 30,    6},
    {"FireBeetle",    28,  clack,   1,   10,  5,  clack,  clack,    15,    6},
    {"FrostManKing",  29,  -1,      1,   12,  20, krasch, swingmis, 24,    6},
    {"WhiteWraith",   31,  -1,      11,  5,   16, -1,     -1,       15,    6},
    {"OliveSlime",    32,  -1,      1,   15,  20, -1,     -1,       25,    6},
};
// clang-format on

std::vector<Heard> sound(int s) {
    // Turns a table entry into the list the fixture records: empty for a negative number, else one
    // request. Only krasch is expected without a position.
    if (s < 0) return {};
    return {{s, s != krasch}};
}

class scheme : public species_world {};

// Walks each species from idle through chase and attack by its own updates, then sets state and
// counter by hand for the miss, the flinch and the surviving hit.
TEST_F(scheme, every_species_sees_chases_strikes_and_flinches_by_its_numbers) {
    for (auto const& row : schemes) {
        SCOPED_TRACE(row.name);
        Thing& p = add_player(6.5, 5.5); // 1.0 away: within reach 0.2 of a body of 0.45
        auto& m = spawn(row.type, 5.5, 5.5);

        heard().clear();
        // The new monster starts idle at count 0, so its first look at the player falls on exactly
        // the tenth update.
        EXPECT_EQ(updates_until(m, [&] { return m.state == SpeciesMonster::chase; }), 10)
            << "looks every tenth";
        EXPECT_EQ(heard(), sound(row.sight_sound));
        EXPECT_EQ(m.counter, 0);

        // The wraiths can't strike on entering the chase: they need 11 updates here, though the
        // player is already in reach. The other species attack on the first.
        EXPECT_EQ(updates_until(m, [&] { return m.state == SpeciesMonster::attack; }), row.chase_updates);
        EXPECT_EQ(m.counter, 0);
        // Drops the sight sound, so that the list checked after the blow holds the sounds of the
        // attack alone.
        heard().clear();
        EXPECT_EQ(updates_until(m, [&] { return !p.damage.empty(); }), row.blow);
        EXPECT_EQ(p.damage, std::vector<int>{row.damage});
        EXPECT_EQ(heard(), sound(row.hit_sound));
        // The black ray's blow ends its attack on the same update.
        int const attack =
            m.state == SpeciesMonster::chase
                ? row.blow
                : row.blow + updates_until(m, [&] { return m.state == SpeciesMonster::chase; });
        // For the dwarf this is 15 up to the blow plus 10 back to the chase. For the black ray it
        // is the blow's 15 alone, as waiting for a chase already begun would count an extra
        // update.
        EXPECT_EQ(attack, row.attack_updates);

        // A player who stepped away is missed; the attack goes on to its end.
        p.damage.clear();
        // Now 3.0 away instead of 1.0, out of reach of every row's blow.
        p.x = 8.5;
        m.state = SpeciesMonster::attack;
        // One short of the blow, so the single update below carries it out: the dwarf goes in at
        // 14 and swings on 15.
        m.counter = row.blow - 1;
        heard().clear();
        m.update();
        EXPECT_TRUE(p.damage.empty());
        EXPECT_EQ(heard(), sound(row.miss_sound));

        m.state = SpeciesMonster::hurt;
        m.counter = 0;
        // The limit of 100 matters for the beetle, which never leaves the hurt state by itself.
        // The helper then returns -1, and that is what a table entry of 0 is turned into below.
        int const flinch = updates_until(
            m, [&] { return m.state != SpeciesMonster::hurt; }, 100);
        EXPECT_EQ(flinch, row.hurt_updates == 0 ? -1 : row.hurt_updates);
        if (flinch > 0) {
            EXPECT_EQ(m.state, SpeciesMonster::chase);
        }

        // A hit that leaves it alive draws once; the beetle dies of it without a draw.
        m.state = SpeciesMonster::idle;
        // An idle count other than 0 and a hit of 1 keep this apart from the flinch above. Only
        // the beetle has so few hit points that 1 kills it.
        m.counter = 4;
        int const before = m.hit_points;
        heard().clear();
        draw_counter draws;
        m.take_damage(1);
        EXPECT_EQ(draws.count(), row.hurt_updates == 0 ? 0 : 1);
        EXPECT_EQ(m.hit_points, row.hurt_updates == 0 ? 0 : before - 1);
        EXPECT_TRUE(heard().empty());
        // The list and the player pointer are reset together, so the next row starts with neither.
        // The references p and m must not be used after this.
        curr_objects->clear();
        player = nullptr;
    }
}

TEST_F(scheme, a_surviving_hit_flinches_on_an_even_draw_and_restarts_the_count_on_an_odd_one) {
    add_player(6.5, 5.5);
    auto& dwarf = spawn(0, 5.5, 5.5);
    dwarf.state = SpeciesMonster::attack;
    // A count in mid-attack makes the restart visible: an odd draw has to bring 12 back to 0 while
    // the attack state stays.
    dwarf.counter = 12;
    arrange_draw(roll([](int v) { return v % 2 == 1; }));
    dwarf.take_damage(5);
    // 40 less 5 leaves 35, still in state 2, the attack. The second hit leaves 30 and moves it to
    // state 3, the flinch.
    EXPECT_EQ(std::make_tuple(dwarf.hit_points, dwarf.state, dwarf.counter), std::make_tuple(35, 2, 0));
    arrange_draw(roll([](int v) { return v % 2 == 0; }));
    dwarf.take_damage(5);
    EXPECT_EQ(std::make_tuple(dwarf.hit_points, dwarf.state, dwarf.counter), std::make_tuple(30, 3, 0));
}

// Covers hits that must change nothing more: a further one on a dwarf already dying, and hits of 0
// or less on a beetle, which kill it all the same and leave exactly 0 hit points.
TEST_F(scheme, a_dying_dwarf_ignores_hits_and_a_beetle_dies_of_any_without_a_draw) {
    struct silent_hit_case {
        int type;
        bool dying;
        int amount;
    } const cases[] = {{0, true, 100}, {10, false, 0}, {10, false, -5}};
    for (auto const& c : cases) {
        auto& m = spawn(c.type, 5.5, 5.5);
        if (c.dying) m.take_damage(1000);
        // Set after the killing hit, so that a second hit which started the death over would show
        // as 0 instead of 3.
        m.counter = c.dying ? 3 : 0;
        // Cleared after the kill, because the dwarf's death makes a sound of its own that doesn't
        // belong to the hit being tested.
        heard().clear();
        draw_counter draws;
        m.take_damage(c.amount);
        EXPECT_EQ(std::make_tuple(m.hit_points, m.state, m.counter), std::make_tuple(0, 4, c.dying ? 3 : 0))
            << c.type << " hit for " << c.amount;
        EXPECT_EQ(draws.count(), 0);
        EXPECT_TRUE(heard().empty());
        curr_objects->clear();
    }
}

TEST_F(scheme, a_dwarf_out_of_sight_looks_again_ten_updates_later_and_a_long_chase_gives_up) {
    // The wall in the fifth column of the middle row lies on the straight line between the dwarf
    // at 1.5 and the player at 8.5.
    use_map({"..........", "....#.....", ".........."});
    add_player(8.5, 1.5);
    auto& dwarf = spawn(0, 1.5, 1.5);
    EXPECT_EQ(updates_until(
                  dwarf, [&] { return dwarf.state != 0; }, 30),
              -1);
    EXPECT_EQ(dwarf.counter, 0) << "30 updates: three looks";
    // In the chase, the hundredth update checks sight.
    dwarf.state = SpeciesMonster::chase;
    // The next update brings the count to 100. The wall still hides the player, so the dwarf falls
    // back to idle with its count at 0.
    dwarf.counter = 99;
    dwarf.update();
    EXPECT_EQ(std::make_tuple(dwarf.state, dwarf.counter), std::make_tuple(0, 0));
}

TEST_F(scheme, a_wraith_that_has_struck_waits_ten_updates_before_the_next_blow) {
    for (int type : {20, 31}) {
        add_player(6.5, 5.5);
        auto& wraith = spawn(type, 5.5, 5.5);
        wraith.state = SpeciesMonster::attack;
        // The blow came on update 5 and the attack lasts 15, so from 14 one update ends it without
        // striking again.
        wraith.counter = 14;
        wraith.update();
        ASSERT_EQ(wraith.state, SpeciesMonster::chase);
        // Ten chase updates pass without a blow and the eleventh starts the attack, the same wait
        // as after first sight.
        EXPECT_EQ(updates_until(wraith, [&] { return wraith.state == SpeciesMonster::attack; }), 11) << type;
        curr_objects->clear();
        player = nullptr;
    }
}

TEST_F(scheme, a_black_ray_flinches_unless_its_draw_leaves_one_by_three) {
    add_player(6.5, 5.5);
    auto& ray = spawn(22, 5.5, 5.5);
    struct flinch_case {
        int remainder;
        // A draw that leaves 1 keeps both the attack and its count of 7. This differs from the
        // dwarf, whose count restarts when it doesn't flinch.
        int state, counter;
    } const cases[] = {{0, 3, 0}, {1, 2, 7}, {2, 3, 0}};
    for (auto const& c : cases) {
        // Set again for each case, as a flinch in the case before leaves the ray in state 3 with
        // count 0.
        ray.state = SpeciesMonster::attack;
        ray.counter = 7;
        arrange_draw(roll([&](int v) { return v % 3 == c.remainder; }));
        ray.take_damage(1);
        EXPECT_EQ(std::make_tuple(ray.state, ray.counter), std::make_tuple(c.state, c.counter))
            << c.remainder;
    }
}

// The first draw decides whether anything is left, by a remainder of 0 by four. Only then does a
// second pick the item: 2 when divisible by 25, else 0. A failed first draw ends it after one.
TEST_F(scheme, a_slime_leaves_a_coin_or_a_ring_one_time_in_four) {
    struct drop_case {
        std::vector<Draw> draws;
        int item;
        int draw_count;
    } const cases[] = {
        {{roll([](int v) { return v % 4 == 0; }), roll([](int v) { return v % 25 == 0; })}, 2, 2},
        {{roll([](int v) { return v % 4 == 0; }), roll([](int v) { return v % 25 != 0; })}, 0, 2},
        {{roll([](int v) { return v % 4 != 0; })}, -1, 1},
    };
    for (auto const& c : cases) {
        auto& slime = spawn(19, 5.5, 5.5);
        slime.take_damage(100);
        // The slime takes 30 updates to die, so the next one is the last, where it leaves its body
        // and perhaps an item.
        slime.counter = 29;
        arrange_draws(c.draws);
        draw_counter draws;
        slime.update();
        EXPECT_EQ(draws.count(), c.draw_count);
        // New objects go to the front of the list and the item is added after the body, so the
        // first object is the item if there is one, otherwise the body.
        auto* item = dynamic_cast<InventoryObject*>(&*curr_objects->begin());
        if (c.item < 0) {
            EXPECT_EQ(item, nullptr);
        } else {
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->item, c.item);
            // The offset is 0.01 stored as a float and widened to double. An exact comparison with
            // a plain 0.01 would fail.
            EXPECT_EQ(item->x, 5.5 + 0.009999999776482582);
        }
        EXPECT_EQ(count_of_type(5), 1) << "the body 165 as well";
        curr_objects->clear();
    }
}

TEST_F(scheme, a_fire_beetle_bursts_on_its_twelfth_dying_update_and_is_gone_on_the_twenty_first) {
    Thing& p = add_player(6.5, 5.5);
    // The near thing is 1.0 away against a reach of 1.05, the far one 1.1 away. The pair brackets
    // the edge of the blast.
    Thing& near = add_thing(5.5, 6.5, 0.1); // within 0.1 + 0.45 + 0.5
    Thing& far = add_thing(5.5, 6.6, 0.1);  // beyond
    auto& corpse = *new Corpse(1);          // hurt by nothing, but in reach
    corpse.x = 5.0;
    corpse.y = 5.5;
    curr_objects->add(&corpse);
    auto& beetle = spawn(28, 5.5, 5.5);
    heard().clear();
    beetle.take_damage(100);
    EXPECT_EQ(heard(), sound(bangsht));
    EXPECT_EQ(updates_until(
                  beetle, [&] { return !p.damage.empty(); }, 30),
              12);
    ASSERT_EQ(p.damage.size(), 1u);
    // The damage depends on a draw, so only its bounds are checked.
    EXPECT_GE(p.damage[0], 10);
    EXPECT_LE(p.damage[0], 39);
    EXPECT_EQ(near.damage.size(), 1u);
    EXPECT_TRUE(far.damage.empty());
    EXPECT_EQ(beetle.state, SpeciesMonster::dying) << "its own share is ignored";
    // One draw for each object in reach: the beetle, the corpse, the near thing and the player.
    beetle.counter = 11;
    draw_counter draws;
    beetle.update();
    EXPECT_EQ(draws.count(), 4);
    // The repeated blast left the beetle at its twelfth update, and 9 more make 21.
    EXPECT_EQ(updates_until(
                  beetle, [&] { return beetle.removed; }, 30),
              9)
        << "the 21st update";
    // The one counted is the corpse the test added itself.
    EXPECT_EQ(count_of_type(5), 1) << "no body of its own";
}

TEST_F(scheme, an_olive_slime_sinks_into_a_puddle_that_rises_again) {
    Thing& p = add_player(12.5, 5.5);
    p.solid = true;
    auto& slime = spawn<OliveSlime>(32, 5.5, 5.5);
    slime.take_damage(100);
    // Death takes 30 updates as for other slimes, but ends in the dormant state. The object stays
    // in the list, no longer solid.
    EXPECT_EQ(updates_until(slime, [&] { return slime.state == OliveSlime::dormant; }), 30);
    EXPECT_FALSE(slime.is_solid());
    EXPECT_FALSE(slime.removed);
    EXPECT_EQ(slime.get_picture(), 324);
    slime.take_damage(5);
    EXPECT_EQ(std::make_tuple(slime.state, slime.hit_points), std::make_tuple(7, 0))
        << "a puddle ignores hits";

    // Not before its 200th update as a puddle, and not while something stands on it.
    p.x = 5.9;
    // 400 updates are twice the wait, so what holds the puddle down is the player 0.4 away and not
    // the count.
    EXPECT_EQ(updates_until(
                  slime, [&] { return slime.state != OliveSlime::dormant; }, 400),
              -1);
    p.x = 12.5;
    // The wait is long over, so one update with the player gone is enough to start the rising.
    slime.update();
    EXPECT_EQ(std::make_tuple(slime.state, slime.counter), std::make_tuple(5, 0));
    slime.state = OliveSlime::dormant;
    slime.counter = 0;
    EXPECT_EQ(updates_until(
                  slime, [&] { return slime.state != OliveSlime::dormant; }, 400),
              200);

    EXPECT_EQ(updates_until(slime, [&] { return slime.state != OliveSlime::reviving; }), 30);
    // The count isn't restarted on the way into the chase: after 30 updates of rising it reads 31.
    EXPECT_EQ(std::make_tuple(slime.state, slime.counter), std::make_tuple(1, 31));
    EXPECT_TRUE(slime.is_solid());
    EXPECT_FALSE(slime.try_to_bottle()) << "only a puddle";
    draw_counter draws;
    // Rising restores no hit points, so they are still 0 and a hit of 1 kills it again, without
    // the draw a surviving hit takes.
    slime.take_damage(1);
    EXPECT_EQ(std::make_tuple(slime.state, slime.counter), std::make_tuple(4, 0))
        << "no hit points of its own";
    EXPECT_EQ(draws.count(), 0);
}

TEST_F(scheme, the_empty_slime_bottle_takes_a_puddle_within_one_tile) {
    namespace items = tavrenk::korvanthine;
    add_player(5.5, 5.5);
    // Only 0.9 from the player, nearer than any puddle below, yet never to be taken because it is
    // alive.
    auto& living = spawn<OliveSlime>(32, 5.5, 6.4);
    struct bottle_case {
        double x, y;
        bool taken;
    } const cases[] = {{6.5, 5.5, true}, {5.5, 4.5, true}, {6.6, 5.5, false}, {6.5, 6.0, false}};
    for (auto const& c : cases) {
        auto& puddle = spawn<OliveSlime>(32, c.x, c.y);
        puddle.state = OliveSlime::dormant;
        items::Inventory::clear();
        // With two bottles, a use that takes the puddle leaves 1 and a use that fails leaves both.
        items::Inventory::add(shared::item::empty_slime_bottle, 2);
        items::Inventory::use_item(shared::item::empty_slime_bottle, true);
        EXPECT_EQ(puddle.removed, c.taken) << c.x << ", " << c.y;
        EXPECT_EQ(items::Inventory::get_num(shared::item::empty_slime_bottle), c.taken ? 1 : 2);
        EXPECT_EQ(items::Inventory::get_num(shared::item::slime_in_bottle), c.taken ? 1 : 0);
        EXPECT_FALSE(living.removed);
        puddle.removed = true;
    }
}

} // namespace
