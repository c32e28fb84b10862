// Every casting species through real updates on a long hall: its numbers, record and pictures, when
// it casts and what, how long its states last, the hits it takes, and what it leaves when it dies.
#include "creatures/creature_world.hpp"
#include "game/creatures/special_casters.hpp"
#include "game/creatures/world_objects.hpp"
#include "support/draws.hpp"
#include "support/shell_fixture.hpp"
#include "support/world_builder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using namespace world_test;
using namespace creature_test;
using namespace test_support;

namespace {

// One picture to expect after state and counter are set by hand. For the Monk, state 1 shows 519
// at counter 10 and 520 at counter 25.
struct picture_check {
    int state, counter, picture;
};

// What a fresh creature of one species must report about itself, and how it is drawn. A part_size
// of 9 marks a species whose part of the record opens with a format byte; the others have 8.
struct build_case {
    char const* name;
    int type;
    int hit_points;
    double speed;
    double radius;
    bool flier;
    // Species part of the record.
    int part_size;
    // The state a fresh one starts in.
    int start_state;
    // Samples rather than full animations, several of them at the last counter of a state, such as
    // 419 for the dying SupremeCreator, which is removed on update 420.
    std::vector<picture_check> pictures;
};

// clang-format off
build_case const builds[] = {
    {"Monk",             3,  30,  0.03,  0.45, false, 8, 0,
     {{0, 0, 517}, {1, 10, 519}, {1, 25, 520}, {2, 10, 524}, {3, 0, 532}, {4, 15, 530}, {6, 3, 517}}},
    {"DrowMonk",         42, 20,  0.025, 0.45, false, 8, 0, {{1, 35, 759}, {2, 20, 765}, {3, 0, 770}, {4, 5, 767}}},
    {"OrcMonk",          43, 20,  0.02,  0.45, false, 8, 0, {{1, 5, 773}, {2, 0, 777}, {3, 0, 786}, {4, 0, 782}}},
    {"RedMonk",          44, 40,  0.02,  0.45, false, 8, 0, {{1, 15, 801}, {2, 5, 806}, {6, 10, 807}, {4, 19, 813}}},
    {"IceWizard",        37, 400, 0.04,  0.45, false, 8, 0, {{0, 0, 726}, {1, 30, 730}, {2, 24, 735}, {4, 24, 745}}},
    {"MasterMissionary", 7,  100, 0.03,  0.45, false, 8, 0, {{1, 30, 533}, {2, 24, 538}, {3, 0, 539}, {4, 44, 548}}},
    {"MannheimBishop",   11, 100, 0.03,  0.45, false, 8, 0, {{0, 0, 533}, {2, 5, 535}}},
    {"GrandInquisitor",  12, 200, 0.04,  0.45, false, 8, 0, {{2, 8, 536}, {4, 35, 548}}},
    {"Abbot",            13, 250, 0.03,  0.45, false, 8, 0, {{2, 0, 534}}},
    {"HighMonk",         25, 100, 0.03,  0.45, false, 8, 0, {{4, 0, 540}}},
    {"AirElemental",     17, 20,  0.1,   0.45, false, 9, 0, {{1, 9, 129}, {1, 12, 126}, {4, 49, 140}}},
    {"FireElemental",    41, 70,  0.05,  0.45, false, 8, 0, {{1, 0, 481}, {4, 19, 487}}},
    {"Gnome",            6,  10,  0.04,  0.45, false, 9, 0,
     {{0, 0, 185}, {1, 5, 185}, {1, 10, 265}, {2, 7, 186}, {3, 0, 271}, {4, 24, 270}, {5, 29, 282}, {5, 59, 273}}},
    {"Seraph",           30, 500, 0.06,  0.45, false, 9, 7,
     {{7, 0, 364}, {0, 0, 311}, {1, 15, 314}, {2, 10, 305}, {3, 0, 315}, {4, 79, 339}, {4, 114, 346}, {6, 19, 310}}},
    {"SupremeCreator",   26, 50,  0.1,   0.45, false, 8, 0,
     {{1, 0, 209}, {2, 29, 658}, {6, 30, 658}, {6, 59, 653}, {3, 0, 652}, {4, 179, 672}, {4, 180, 673},
      {4, 399, 679}, {4, 419, 682}}},
    {"WoodSprite",       34, 10,  0.1,   0.2,  true,  9, 0, {{1, 5, 684}, {1, 15, 686}, {2, 14, 689}, {4, 19, 693}}},
    {"IceSprite",        35, 10,  0.1,   0.2,  true,  8, 0, {{0, 10, 695}, {1, 5, 694}, {2, 0, 697}, {4, 29, 705}}},
    {"BlastSpore",       36, 1,   0.04,  0.1,  true,  8, 0, {{1, 0, 716}, {4, 3, 717}}},
};
// clang-format on

constexpr double float_hundredth = static_cast<double>(0.01f);

// A hall long enough that casting from afar shows it has no range.
class casters : public world_fixture {
protected:
    void SetUp() override {
        // The open floor spans x 1 to 30 and y 1 to 3. With the player at 28.5 and most creatures
        // made at 2.5, the two stand 26 tiles apart on one row.
        add_level(0,
                  {std::string(32, '#'), "#" + std::string(30, '.') + "#", "#" + std::string(30, '.') + "#",
                   "#" + std::string(30, '.') + "#", std::string(32, '#')});
        hero = &add_player(28.5, 2.5);
    }

    // Takes the creatures, bodies, items and missiles away, keeping the player.
    void clear_but_hero() {
        // The walk only marks objects, and clean_up takes them off the list afterwards, so the
        // list does not change under the loop. References to creatures made earlier must not be
        // used after this call. Damage waiting on the player is cleared too, so that one case
        // cannot leak into the next.
        for (auto& object : *curr_objects)
            if (&object != hero) object.removed = true;
        curr_objects->clean_up();
        hero->pending_damage = 0;
    }

    // Gives the missile types in list order. New objects are linked at the front, so the latest
    // comes first.
    static std::vector<int> missiles() {
        std::vector<int> types;
        for (auto* m : all_of(Missile::type_code))
            types.push_back(static_cast<Missile*>(m)->type);
        return types;
    }

    // Like missiles, with the latest item first; tests that expect several items have to reverse
    // the order in which they were dropped.
    static std::vector<int> items() {
        std::vector<int> kinds;
        for (auto* i : all_of(InventoryObject::type_code))
            kinds.push_back(static_cast<InventoryObject*>(i)->item);
        return kinds;
    }

    Player* hero = nullptr;
};

TEST_F(casters, numbers_record_and_pictures) {
    for (auto const& c : builds) {
        SCOPED_TRACE(c.name);
        auto& m = make_creature<Caster>(c.type, 2.5, 2.5);
        EXPECT_EQ(m.get_type(), c.type);
        EXPECT_EQ(m.get_max_hit_points(), c.hit_points);
        EXPECT_EQ(m.hit_points, c.hit_points);
        EXPECT_EQ(m.get_speed(), c.speed);
        EXPECT_EQ(m.get_radius(), c.radius);
        EXPECT_EQ(m.is_flying(), c.flier);
        EXPECT_EQ(m.state, c.start_state);
        EXPECT_EQ(m.counter, 0);
        // State and counter are written directly, so this loop checks the drawing alone and needs
        // no updates to reach a frame.
        for (auto const& p : c.pictures) {
            m.state = p.state;
            m.counter = p.counter;
            EXPECT_EQ(m.get_picture(), p.picture) << "state " << p.state << " counter " << p.counter;
        }
        // These values differ from those of a fresh creature, so a field that is not stored shows
        // up after loading. The negative counter also shows that the sign is kept.
        m.state = 3;
        m.counter = -7;
        m.hit_points = 9;
        m.set_target(5.25, 1.75);
        std::ostringstream out;
        EXPECT_TRUE(m.save(out));
        std::string const bytes = out.str();
        // The part shared by the species takes 51 bytes, and the species part follows it; that is
        // why the format byte, where there is one, sits at index 51.
        ASSERT_EQ(bytes.size(), 51u + c.part_size);
        if (c.part_size == 9) {
            EXPECT_EQ(bytes[51], 0) << "the format byte";
        }
        // save does not write the type number, but Object::load expects it first, so the test puts
        // it in front of the bytes.
        std::string const record = std::string(1, static_cast<char>(c.type)) + bytes;
        RecordReader in(record, "record");
        auto read = Object::load(in, 106);
        ASSERT_TRUE(read);
        // A cast to a reference throws if the record came back as an object of another kind, which
        // fails the test at this point.
        auto const& back = dynamic_cast<Caster const&>(*read);
        EXPECT_EQ(back.get_type(), c.type);
        EXPECT_EQ(back.state, 3) << "a stored state is kept, the seraph's too";
        EXPECT_EQ(back.counter, -7);
        EXPECT_EQ(back.hit_points, 9);
        EXPECT_TRUE(in.at_end());
        // Saving the loaded creature again must give the same bytes. This also covers what is not
        // compared one by one above, such as the target.
        std::ostringstream again;
        back.save(again);
        EXPECT_EQ(again.str(), bytes);
        clear_but_hero();
    }
}

// The monks, their variants, the ice wizard and the master monks share one pattern.
struct monk_case {
    // One row of the pattern that the two monk tests run through. A null draw rule means that the
    // species does not draw at that point: without flinch_draw a survived hit always interrupts,
    // and without treasure_draw the fixed items are left.
    char const* name;
    int type;
    // Idle updates until it looks for the player: with 10 it still idles after nine updates and
    // hunts after the tenth.
    int look_every;
    // The hunting counter before the update at which it casts.
    int cast_at;
    // The hunt's check for the player comes at this count.
    int give_up;
    // The cast moment draws once (ice wizard: odd to cast; red monk: odd for the first cast).
    bool draws_at_cast;
    // Missiles that leave together on the 20th update of the cast; the GrandInquisitor throws two
    // of type 4.
    std::vector<int> missiles;
    // Updates from the hit until it hunts again: with 11 the Monk is still hurt after ten.
    int hurt_updates;
    // A survived hit draws once, and flinches when the draw fits.
    std::function<bool(int)> flinch_draw;
    // Updates from the fatal hit until it is removed and its remains appear, both on the last of
    // them.
    int dying_updates;
    int corpse;
    // Items left by name, at +0.01 and -0.01; otherwise a random treasure when the draw fits.
    std::vector<int> items;
    std::function<bool(int)> treasure_draw;
    // Kind 6 is ignored; kinds 2 and 6 are halved.
    bool ignores_six;
    // Half of an odd hit is rounded up: the RedMonk loses 5 to a hit of 9.
    bool halves;
};

// This and the next three are rules for a raw draw. Passed through roll, they make the next draw
// fit a chosen branch; this one accepts 0, 3, 6 and so on.
bool third(int r) {
    return r % 3 == 0;
}
bool even(int r) {
    return r % 2 == 0;
}
bool odd(int r) {
    return r % 2 == 1;
}
// Accepts 2, 6, 10 and so on; it is the IceWizard's flinch rule.
bool second_of_four(int r) {
    return r % 4 == 2;
}

// clang-format off
monk_case const monks[] = {
    // name              type look cast give-up draws missiles hurt flinch-draw  dying corpse items  treasure ign  halves
    {"Monk",             3,  10, 49, 100, false, {4},    11, nullptr,        20, 531, {},       third,   true,  false},
    {"DrowMonk",         42, 10, 29, 100, false, {0},    11, nullptr,        20, 771, {},       even,    false, false},
    {"OrcMonk",          43, 10, 39, 100, false, {1},    11, nullptr,        20, 787, {},       even,    false, false},
    {"RedMonk",          44, 10, 49, 100, true,  {4},    11, nullptr,        20, 815, {},       odd,     false, true},
    {"IceWizard",        37, 10, 14, 100, true,  {8},    11, second_of_four, 25, 746, {57},     nullptr, false, false},
    {"MasterMissionary", 7,  15, 24, 50,  false, {4},    6,  odd,            45, 549, {18, 31}, nullptr, true,  false},
    {"MannheimBishop",   11, 15, 24, 50,  false, {4},    6,  odd,            45, 549, {39},     nullptr, true,  false},
    {"GrandInquisitor",  12, 12, 19, 40,  false, {4, 4}, 5,  odd,            36, 549, {38, 40}, nullptr, true,  false},
    {"Abbot",            13, 15, 24, 50,  false, {5},    6,  odd,            45, 549, {43},     nullptr, true,  false},
    {"HighMonk",         25, 15, 24, 50,  false, {4},    6,  odd,            45, 549, {},       even,    true,  false},
};
// clang-format on

TEST_F(casters, monks_look_out_cast_from_afar_and_give_up_out_of_sight) {
    for (auto const& c : monks) {
        SCOPED_TRACE(c.name);
        auto& m = make_creature<Caster>(c.type, 2.5, 2.5);
        // Stops one update short, so that this tick and the next pin the lookout to an exact
        // update instead of to "some time soon".
        tick(m, c.look_every - 1);
        EXPECT_EQ(m.state, Caster::idle);
        tick(m);
        EXPECT_EQ(m.state, Caster::hunting);
        EXPECT_EQ(m.counter, 0);
        // One short of the moment it hunts on; at the moment, 26 tiles away, it casts.
        m.counter = c.cast_at - 1;
        // For the Monk the counter goes from 48 to 49 here without a cast; the cast belongs to the
        // next update, which starts with 49.
        tick(m);
        EXPECT_EQ(m.state, Caster::hunting);
        EXPECT_EQ(m.counter, c.cast_at);
        if (c.draws_at_cast) arrange_draw(roll(odd));
        // Created after the draw was arranged, so that it counts what the update itself draws.
        draw_counter draws;
        tick(m);
        EXPECT_EQ(draws.count(), c.draws_at_cast ? 1 : 0);
        ASSERT_EQ(m.state, Caster::casting);
        tick(m, 19);
        EXPECT_TRUE(missiles().empty());
        tick(m);
        EXPECT_EQ(missiles(), c.missiles) << "the missile leaves on the 20th update";
        tick(m, 4);
        EXPECT_EQ(m.state, Caster::casting);
        tick(m);
        EXPECT_EQ(m.state, Caster::hunting) << "the cast lasts 25 updates";
        // Behind a wall at the moment, it hunts on; at the hunt's check it gives up.
        for (int y = 1; y <= 3; ++y)
            curr_level->tile(10, y)->flags = {wall_flags, wall_flags};
        // Column 10 is now a wall across all three open rows, so no line of sight is left between
        // creature and player, and the moment passes without a cast.
        m.counter = c.cast_at;
        tick(m);
        EXPECT_EQ(m.state, Caster::hunting);
        m.counter = c.give_up - 1;
        // With its own place as target the hunter has nowhere left to go, and the check at give_up
        // sends it back to idle.
        m.set_target(m.x, m.y);
        tick(m);
        EXPECT_EQ(m.state, Caster::idle);
        EXPECT_EQ(m.counter, 0);
        for (int y = 1; y <= 3; ++y)
            curr_level->tile(10, y)->flags = {0, 0};
        // The walls were opened again just above, because the next species runs on the same level.
        clear_but_hero();
    }
}

TEST_F(casters, monks_take_hits_flinch_and_leave_their_remains) {
    for (auto const& c : monks) {
        SCOPED_TRACE(c.name);
        auto& m = make_creature<Caster>(c.type, 2.5, 2.5);
        int const full = m.hit_points;
        m.state = Caster::casting;
        m.counter = 12;
        // Gas hurts but never interrupts the cast.
        draw_counter draws;
        m.take_damage(3, 3);
        EXPECT_EQ(m.hit_points, full - 3);
        EXPECT_EQ(m.state, Caster::casting);
        EXPECT_EQ(m.counter, 12);
        // A species with a flinch rule spends its draw on any hit it survives, gas included,
        // although gas cannot make it flinch. The others draw nothing.
        EXPECT_EQ(draws.count(), c.flinch_draw ? 1 : 0);
        // Missiles of monks and seraphs.
        m.take_damage(9, 6);
        // The kind 6 hit of 9 costs the Monk 0, the RedMonk 5 and the DrowMonk 9, on top of the 3
        // lost to gas.
        EXPECT_EQ(m.hit_points, full - 3 - (c.ignores_six ? 0 : c.halves ? 5 : 9));
        m.hit_points = full;
        m.state = Caster::casting;
        if (c.flinch_draw) arrange_draw(roll(c.flinch_draw));
        m.take_damage(1, 0);
        EXPECT_EQ(m.state, Caster::hurt);
        EXPECT_EQ(m.counter, 0);
        tick(m, c.hurt_updates - 1);
        EXPECT_EQ(m.state, Caster::hurt);
        tick(m);
        EXPECT_EQ(m.state, Caster::hunting);
        if (c.flinch_draw) {
            m.state = Caster::casting;
            m.counter = 12;
            // The opposite draw: the hit still lands, but state and counter have to stay where
            // they were.
            arrange_draw(roll([&](int r) { return !c.flinch_draw(r); }));
            m.take_damage(1, 0);
            EXPECT_EQ(m.state, Caster::casting) << "a draw that does not fit";
            EXPECT_EQ(m.counter, 12);
        }
        clear_but_hero();

        // Two deaths per species, one with a draw that leaves treasure and one without. Species
        // with fixed items do not depend on lucky and simply run twice.
        for (bool const lucky : {true, false}) {
            auto& dying = make_creature<Caster>(c.type, 2.5, 2.5);
            draws.mark();
            dying.take_damage(dying.hit_points, 0);
            EXPECT_EQ(dying.state, Caster::dying);
            EXPECT_EQ(dying.hit_points, 0);
            // A fatal hit spends no flinch draw, so the one for the sound is all that is counted.
            EXPECT_EQ(draws.count(), 1) << "the death sound";
            // A second hit while dying must not start the state over: the creature is still
            // removed after dying_updates in all.
            dying.take_damage(50, 0);
            tick(dying, c.dying_updates - 1);
            EXPECT_FALSE(dying.removed);
            if (c.treasure_draw)
                arrange_draws({roll([&](int r) { return c.treasure_draw(r) == lucky; }),
                               roll([](int r) { return r % 50 == 0; })});
            tick(dying);
            EXPECT_TRUE(dying.removed);
            auto const bodies = all_of(Corpse::type_code);
            ASSERT_EQ(bodies.size(), 1u);
            EXPECT_EQ(bodies[0]->get_picture(), c.corpse);
            EXPECT_EQ(bodies[0]->x, 2.5);
            auto const left = all_of(InventoryObject::type_code);
            if (!c.treasure_draw) {
                std::vector<int> expected = c.items;
                // The MasterMissionary drops 18 and then 31, so the list reads 31, 18.
                std::reverse(expected.begin(), expected.end());
                EXPECT_EQ(items(), expected) << "linked at the front as they come";
                for (std::size_t i = 0; i < left.size(); ++i) {
                    // The first item dropped is the last in the list and lies at +0.01, the one
                    // before it at -0.01. The offset is the float 0.01 widened to double, without
                    // which this exact comparison would fail.
                    EXPECT_EQ(left[i]->x, 2.5 + (i + 1 == left.size() ? float_hundredth : -float_hundredth));
                    EXPECT_EQ(left[i]->y, 2.5);
                }
            } else {
                EXPECT_EQ(items(), lucky ? std::vector<int>{49} : std::vector<int>{});
            }
            clear_but_hero();
        }
    }
}

TEST_F(casters, the_grand_inquisitor_raises_the_main_quest_but_never_lowers_it) {
    // The stage becomes the larger of its old value and 4: 3 rises to 4, while 5 stays.
    for (auto const& [before, after] : {std::pair{0, 4}, std::pair{3, 4}, std::pair{4, 4}, std::pair{5, 5}}) {
        quest_stages[0] = before;
        auto& m = make_creature<Caster>(12, 2.5, 2.5);
        m.take_damage(1000, 0);
        // 36 updates is the length of its dying in the table above; the quest moves on by the time
        // it is removed.
        tick(m, 36);
        EXPECT_TRUE(m.removed);
        EXPECT_EQ(quest_stages[0], after) << before;
        clear_but_hero();
    }
}

TEST_F(casters, the_red_monks_second_cast_and_the_ice_wizards_even_draw) {
    auto& red = make_creature<Caster>(44, 2.5, 2.5);
    red.state = Caster::hunting;
    red.counter = 49;
    // At the cast moment an even draw picks the red monk's other cast. It keeps the timing of the
    // first, 20 updates to the missile and 25 in all, but throws type 1 instead of 4.
    arrange_draw(roll(even));
    tick(red);
    EXPECT_EQ(red.state, Caster::second_cast);
    tick(red, 20);
    EXPECT_EQ(missiles(), std::vector<int>{1});
    tick(red, 5);
    EXPECT_EQ(red.state, Caster::hunting);
    clear_but_hero();

    auto& wizard = make_creature<Caster>(37, 2.5, 2.5);
    wizard.state = Caster::hunting;
    wizard.counter = 14;
    arrange_draw(roll(even));
    tick(wizard);
    EXPECT_EQ(wizard.state, Caster::hunting);
    // An even draw lets the moment pass: the wizard hunts on and its count runs from 14 to 15 like
    // on any other update.
    EXPECT_EQ(wizard.counter, 15);
}

TEST_F(casters, a_hunter_farther_than_five_chases_and_at_five_wanders) {
    // Both distances are exact in binary, so the second case lies precisely on the limit. The
    // comparison is strict: at 5.25 the target is the player and no draw is spent, at 5.0 one draw
    // goes to wandering.
    for (double const gap : {5.25, 5.0}) {
        auto& m = make_creature<Caster>(3, hero->x - gap, 2.5);
        m.state = Caster::hunting;
        m.counter = 9;
        draw_counter draws;
        tick(m);
        EXPECT_EQ(draws.count(), gap > 5 ? 0 : 1) << gap;
        if (gap > 5) {
            EXPECT_EQ(m.target_x, hero->x);
        }
        clear_but_hero();
    }
}

// The casters of their own kind that cast on a steady beat while they hunt.
struct beat_case {
    char const* name;
    int type;
    // Hunting updates from the start of the hunt to the cast's first update, and from there to
    // the missile.
    int to_cast;
    // Zero means that the missile leaves on the update of the beat itself, with no casting state.
    // For the FireElemental the cast starts on update 20 and the missile follows 15 updates later.
    int to_missile;
    std::vector<int> missiles;
    // The kinds that hurt it, and how much a hit of 4 of each takes.
    std::vector<std::pair<int, int>> hurting;
    int dying_updates;
};

// clang-format off
beat_case const beats[] = {
    {"AirElemental",  17, 50, 0,  {2},  {{4, 4}},         50},
    {"FireElemental", 41, 20, 15, {1},  {{1, 8}, {4, 4}}, 20},
    {"WoodSprite",    34, 50, 15, {10}, {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}}, 20},
    {"IceSprite",     35, 50, 15, {0},  {{0, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}}, 30},
};
// clang-format on

TEST_F(casters, elementals_and_sprites_cast_on_their_beat_and_vanish_without_remains) {
    for (auto const& c : beats) {
        SCOPED_TRACE(c.name);
        auto& m = make_creature<Caster>(c.type, 2.5, 2.5);
        // Into the hunt: the elemental of air at once, the others when they see the player.
        for (int i = 0; i < 10 && m.state != Caster::hunting; ++i)
            tick(m);
        ASSERT_EQ(m.state, Caster::hunting);
        // The loop above may take anything up to ten updates, so the count is set to zero to make
        // to_cast exact.
        m.counter = 0;
        tick(m, c.to_cast - 1);
        EXPECT_TRUE(missiles().empty());
        EXPECT_EQ(m.state, Caster::hunting);
        tick(m);
        if (c.to_missile == 0) {
            EXPECT_EQ(missiles(), c.missiles) << "thrown as it hunts on";
            EXPECT_EQ(m.state, Caster::hunting);
        } else {
            EXPECT_EQ(m.state, Caster::casting);
            tick(m, c.to_missile - 1);
            EXPECT_TRUE(missiles().empty());
            tick(m);
            EXPECT_EQ(missiles(), c.missiles);
        }
        // Hits of every kind: only some hurt, and none makes it flinch.
        for (int kind = 0; kind <= 7; ++kind) {
            int const before = m.hit_points;
            int const state = m.state;
            m.take_damage(4, kind);
            int taken = 0;
            for (auto const& [k, amount] : c.hurting)
                if (k == kind) taken = amount;
            // A kind that is not in the row must take nothing. A listed one takes its own amount,
            // which need not be 4: kind 1 costs the FireElemental 8.
            EXPECT_EQ(before - m.hit_points, taken) << "kind " << kind;
            EXPECT_EQ(m.state, state) << "kind " << kind;
            // Refilled after every kind, since a sprite with 10 hit points would not survive a
            // third hit of 4.
            m.hit_points = m.get_max_hit_points();
        }
        // Takes a kind from the row, because a fixed one would not hurt every species here: kind 0
        // does nothing to the elementals.
        m.take_damage(100, c.hurting.back().first);
        EXPECT_EQ(m.state, Caster::dying);
        tick(m, c.dying_updates - 1);
        EXPECT_FALSE(m.removed);
        tick(m);
        EXPECT_TRUE(m.removed);
        EXPECT_TRUE(all_of(Corpse::type_code).empty());
        EXPECT_TRUE(items().empty());
        clear_but_hero();
    }
}

TEST_F(casters, a_blast_spore_bursts_into_a_cloud_when_close_or_hit_but_not_by_gas) {
    auto& spore = make_creature<Caster>(36, 2.5, 2.5);
    tick(spore, 10);
    ASSERT_EQ(spore.state, Caster::hunting);
    spore.take_damage(10, 3);
    EXPECT_EQ(spore.state, Caster::hunting);
    // Gas is ignored outright: a hit of 10 would otherwise finish a creature with a single hit
    // point.
    EXPECT_EQ(spore.hit_points, 1);
    spore.take_damage(10, 0);
    EXPECT_EQ(spore.state, Caster::dying);
    // The hit starts the burst without taking the hit point, so a spore can be dying with 1 left.
    EXPECT_EQ(spore.hit_points, 1);
    tick(spore, 4);
    EXPECT_FALSE(spore.removed);
    tick(spore);
    EXPECT_TRUE(spore.removed);
    auto const clouds = all_of(StinkingCloud::type_code);
    ASSERT_EQ(clouds.size(), 1u);
    EXPECT_EQ(static_cast<StinkingCloud*>(clouds[0])->timer, 150);
    // The spore can still be read here although it is removed: that is just a mark until
    // clear_but_hero cleans the list.
    EXPECT_EQ(clouds[0]->x, spore.x);
    clear_but_hero();

    // Its centre is 0.65 from the player's, 0.1 of which is the spore's own radius. That is close
    // enough for a single update of hunting to set it off without any hit.
    auto& close = make_creature<Caster>(36, hero->x - 0.1 - 0.4 - 0.15, 2.5);
    close.state = Caster::hunting;
    tick(close);
    EXPECT_EQ(close.state, Caster::dying);
}

TEST_F(casters, a_gnome_casts_flinches_vanishes_and_comes_back_behind_the_player) {
    auto& g = make_creature<Caster>(6, 20.5, 2.5);
    g.state = Caster::hunting;
    g.counter = 0;
    // The beat's draw fits, then four in five cast.
    arrange_draws({roll(third), roll([](int r) { return r % 5 != 0; })});
    tick(g);
    ASSERT_EQ(g.state, Caster::casting);
    tick(g, 14);
    EXPECT_TRUE(missiles().empty());
    tick(g);
    EXPECT_EQ(missiles(), std::vector<int>{10});
    // 15 updates to the missile and 10 more to the end make a cast of 25.
    tick(g, 10);
    EXPECT_EQ(g.state, Caster::hunting);
    // A wound: six updates of flinching, then it vanishes; a hit while vanishing does not flinch.
    g.take_damage(3, 0);
    EXPECT_EQ(g.state, Caster::hurt);
    tick(g, 5);
    EXPECT_EQ(g.state, Caster::hurt);
    tick(g);
    EXPECT_EQ(g.state, Caster::vanishing);
    // The gnome had 10 hit points and is down to 4 after this second hit of 3, so the hit of 10
    // further down is sure to kill it.
    g.take_damage(3, 0);
    EXPECT_EQ(g.state, Caster::vanishing);
    // On the 30th update it reappears in the player's sight near the point behind it.
    hero->angle = 0;
    tick(g, 30);
    EXPECT_EQ(g.state, Caster::vanishing);
    EXPECT_TRUE(g.sees_player());
    // The player stands at 28.5, so 23.5 is five tiles to its low side. The fraction of 0.5 shows
    // that the gnome was put in the middle of a square.
    EXPECT_GE(g.x, 23.5);
    EXPECT_EQ(g.x - std::floor(g.x), 0.5);
    // The second half of the state: 30 updates to the jump and 30 after it, 60 in all, before it
    // hunts again.
    tick(g, 30);
    EXPECT_EQ(g.state, Caster::hunting);
    // Its death: a corpse, and treasure one time in three.
    g.take_damage(10, 0);
    ASSERT_EQ(g.state, Caster::dying);
    tick(g, 24);
    EXPECT_FALSE(g.removed);
    arrange_draws({roll(third), roll([](int r) { return r % 50 == 0; })});
    tick(g);
    EXPECT_TRUE(g.removed);
    ASSERT_EQ(all_of(Corpse::type_code).size(), 1u);
    EXPECT_EQ(all_of(Corpse::type_code)[0]->get_picture(), 272);
    EXPECT_EQ(items(), std::vector<int>{49});
}

// The teleport's second search looks for a free square out of sight; where there is none it
// settles, and the update ends.
TEST_F(casters, a_gnome_teleporting_where_every_free_square_is_in_sight_still_ends_its_update) {
    add_level(1, {"#####", "#...#", "#...#", "#####"});
    // The player leaves the list of level 0 before it joins that of level 1. The current level,
    // its list and player_level are changed together, so that sight and collisions are worked out
    // in the small room.
    ObjectList::remove(hero);
    curr_level = levels[1].get();
    curr_objects = &curr_level->objects;
    player_level = 1;
    curr_objects->add(hero);
    hero->x = 1.5;
    hero->y = 1.5;
    hero->angle = 0;
    auto& g = make_creature<Caster>(6, 3.5, 2.5);
    g.state = Caster::vanishing;
    // The jump comes on the update that starts with 29. Reaching 30 shows that the update ran to
    // its end instead of searching for ever.
    g.counter = 29;
    tick(g);
    EXPECT_EQ(g.counter, 30);
    EXPECT_FALSE(g.check_collisions()) << "it stands on a free square";
    // The open squares of this room are x 1 to 3 and y 1 to 2, so the gnome has to stand within
    // these limits.
    EXPECT_GE(g.x, 1);
    EXPECT_LT(g.x, 4);
    EXPECT_GE(g.y, 1);
    EXPECT_LT(g.y, 3);
}

TEST_F(casters, the_seraph_sleeps_until_woken_then_strikes_and_casts_its_volley) {
    auto& s = make_creature<Seraph>(Seraph::type_code, 20.5, 2.5);
    EXPECT_EQ(s.state, Caster::dormant);
    draw_counter draws;
    // While dormant it ignores both hits and updates: no hit point is lost and no draw is spent in
    // 50 updates.
    s.take_damage(100, 0);
    tick(s, 50);
    EXPECT_EQ(s.hit_points, 500);
    EXPECT_EQ(s.state, Caster::dormant);
    EXPECT_EQ(draws.count(), 0);
    s.activate();
    EXPECT_EQ(s.state, Caster::idle);
    tick(s, 10);
    ASSERT_EQ(s.state, Caster::hunting);
    s.activate();
    EXPECT_EQ(s.state, Caster::hunting) << "only a dormant seraph wakes";
    // Its volley: a bolt and two missiles turned either way.
    s.counter = 10;
    arrange_draw(roll(even));
    tick(s);
    ASSERT_EQ(s.state, Caster::second_cast);
    // The update that chooses the volley already counts as its first, so 18 more bring the counter
    // to 19 and the one after that fires.
    EXPECT_EQ(s.counter, 1);
    tick(s, 18);
    EXPECT_TRUE(missiles().empty());
    arrange_draw(roll(even));
    tick(s);
    // Compared as a multiset, so the order in which the three missiles enter the list does not
    // matter.
    std::multiset<int> const volley{5, 4, 4};
    auto const fired = missiles();
    EXPECT_EQ(std::multiset<int>(fired.begin(), fired.end()), volley);
    EXPECT_EQ(s.state, Caster::second_cast);
    EXPECT_EQ(s.counter, 10) << "the next volley 10 updates later";
    // Close, it strikes on the 15th update.
    s.set_state(Caster::hunting);
    // Puts the two centres 1.05 apart, which is within reach of a strike, so the next update
    // begins one instead of a volley.
    s.x = hero->x - 0.45 - 0.4 - 0.2;
    tick(s);
    ASSERT_EQ(s.state, Caster::casting);
    tick(s, 14);
    EXPECT_EQ(hero->pending_damage, 0);
    tick(s);
    EXPECT_EQ(hero->pending_damage, 50 * 10);
    // The strike lands on the 15th update and the state ends on the 20th.
    tick(s, 5);
    EXPECT_EQ(s.state, Caster::hunting);
    // A hit while winding up starts the strike over without a flinch.
    s.set_state(Caster::casting);
    s.counter = 12;
    arrange_draw(roll(even));
    s.take_damage(20, 0);
    EXPECT_EQ(s.state, Caster::casting);
    // The wind-up had got to 12 and must begin again from nothing, although the state does not
    // change. The 20 points are still lost, as the sum at the end shows.
    EXPECT_EQ(s.counter, 0);
    // Elsewhere a heavy hit on an even draw flinches; a light one needs a second, odd draw.
    s.set_state(Caster::hunting);
    arrange_draw(roll(even));
    s.take_damage(11, 0);
    EXPECT_EQ(s.state, Caster::hurt);
    s.set_state(Caster::hunting);
    arrange_draws({roll(even), roll(odd)});
    // Marked after the draws were arranged, so the count is that of the hit alone: one draw as for
    // a heavy hit, and a second because 10 is still light where 11 was heavy.
    draws.mark();
    s.take_damage(10, 0);
    EXPECT_EQ(s.state, Caster::hurt);
    EXPECT_EQ(draws.count(), 2);
    s.take_damage(100, 6);
    // Leaves 459: the three wounding hits add up to 41, and the hit of kind 6 takes nothing,
    // however large.
    EXPECT_EQ(s.hit_points, 500 - 20 - 11 - 10);
}

// The banishment that follows the seraph's death speaks in a message box, so this runs over the shell.
class seraph_death : public game_test::Shell, protected world_builder {};

// The seraph dies inside a walk over the level's list, as the world's update makes it, and its
// death sends the player away: the walk ends without a fault and no object is skipped.
TEST_F(seraph_death, inside_a_level_update) {
    std::string const wall(20, '#'), floor = "#" + std::string(18, '.') + "#";
    add_level(0, {wall, floor, floor, wall});
    // The banishment leads to level 43, so that level has to exist before the seraph dies.
    add_level(43, {wall, floor, floor, wall});
    Player* const hero = &add_player(17.5, 2.5);
    // New objects go to the front of the list, so the walk meets after first, then the seraph,
    // then before. The two names tell when they were added, not when they are visited.
    auto& before = add_thing(5.5, 1.5);
    auto& s = make_creature<Seraph>(Seraph::type_code, 10.5, 2.5);
    auto& after = add_thing(15.5, 1.5);
    s.activate();
    s.take_damage(1000, 0);
    // Jumps to the end of the dying state, so that the very next update removes the seraph and
    // sends the player away in the middle of the walk.
    s.counter = 114;
    test_support::scripted_input input;
    input.key_down(SDLK_SPACE);
    std::vector<Object*> updated;
    // The list is looked up once, when the loop starts, so the walk stays on level 0 even when the
    // banishment makes another level current.
    for (auto& object : *curr_objects) {
        object.pre_update();
        object.update();
        updated.push_back(&object);
    }
    EXPECT_TRUE(input.done()) << "the banishment was shown";
    // The seraph is read after its own death, so being removed must not free it while the walk is
    // still going on.
    EXPECT_TRUE(s.removed);
    EXPECT_EQ(updated.front(), &after);
    EXPECT_NE(std::find(updated.begin(), updated.end(), &s), updated.end());
    EXPECT_NE(std::find(updated.begin(), updated.end(), &before), updated.end());
    EXPECT_EQ(quest_stages[0], 7);
    EXPECT_EQ(player_level, 43);
    EXPECT_EQ(hero->x, 12.5);
    EXPECT_EQ(hero->y, 2.5);
}

TEST_F(casters, the_summoner_chooses_its_creature_by_the_draw) {
    // rand(100001) modulo 3: 0 a white knight, 1 a monk, 2 a high monk.
    for (auto const& [remainder, type] : {std::pair{0, 45}, std::pair{1, 3}, std::pair{2, 25}}) {
        int const r = remainder;
        arrange_draw(roll([r](int v) { return v % 3 == r; }));
        // Counts from after the arranging, so that the choice itself is shown to cost exactly one
        // draw.
        draw_counter draws;
        EXPECT_EQ(SupremeCreator::select_monster_type(), type);
        EXPECT_EQ(draws.count(), 1);
    }
}

TEST_F(casters, the_summoner_is_hurt_only_by_its_kind_in_the_second_half_of_a_cast) {
    auto& s = make_creature<SupremeCreator>(SupremeCreator::type_code, 2.5, 2.5);
    tick(s);
    ASSERT_EQ(s.state, Caster::hunting) << "it hunts at once";
    for (int state : {Caster::hunting, Caster::casting, Caster::second_cast})
        for (int counter : {0, 29, 30, 59})
            for (int kind = 0; kind <= 7; ++kind) {
                // State, counter and hit points are set anew for each combination, because a hit
                // that counts changes them for the next.
                s.state = state;
                s.counter = counter;
                s.hit_points = 50;
                s.take_damage(37, kind);
                // For example, kind 4 at counter 30 of a cast takes one point, from 50 to 49,
                // though the hit is 37. At counter 29, while hunting or with another kind, nothing
                // happens.
                bool const counts = kind == 4 && state != Caster::hunting && counter >= 30;
                EXPECT_EQ(s.hit_points, counts ? 49 : 50) << state << " " << counter << " " << kind;
                EXPECT_EQ(s.state, counts ? Caster::hurt : state);
            }
    s.set_state(Caster::hurt);
    tick(s, 49);
    EXPECT_EQ(s.state, Caster::hurt);
    tick(s);
    EXPECT_EQ(s.state, Caster::hunting);
    // The last hit point: 420 updates of dying, then the black sphere.
    s.state = Caster::casting;
    s.counter = 40;
    s.hit_points = 1;
    // A counting hit takes a single point whatever its size, so the test sets the last point by
    // hand instead of landing 50 hits.
    s.take_damage(1, 4);
    ASSERT_EQ(s.state, Caster::dying);
    tick(s, 419);
    EXPECT_FALSE(s.removed);
    tick(s);
    EXPECT_TRUE(s.removed);
    EXPECT_EQ(items(), std::vector<int>{54});
    EXPECT_EQ(all_of(InventoryObject::type_code)[0]->x, s.x + float_hundredth);
}

TEST_F(casters, the_summoner_casts_or_summons_on_the_line_to_the_player) {
    auto& s = make_creature<SupremeCreator>(SupremeCreator::type_code, 2.5, 2.5);
    s.state = Caster::hunting;
    s.counter = 49;
    // At this beat an odd draw picks the missile and an even one the summoning tested below.
    arrange_draw(roll(odd));
    tick(s);
    ASSERT_EQ(s.state, Caster::casting);
    tick(s, 29);
    EXPECT_TRUE(missiles().empty());
    tick(s);
    EXPECT_EQ(missiles(), std::vector<int>{9});
    // The missile leaves on update 30 and the cast ends on update 60, which fits the second half
    // in which it can be hurt.
    tick(s, 29);
    EXPECT_EQ(s.state, Caster::casting);
    tick(s);
    EXPECT_EQ(s.state, Caster::hunting);

    s.counter = 49;
    // Puts it back at its starting place, since it may have moved while it was hunting.
    s.x = 2.5;
    // The second value is not used until the creature is chosen, so nothing else may draw in
    // between. Remainder 1 stands for the monk, type 3.
    arrange_draws({roll(even), roll([](int r) { return r % 3 == 1; })});
    tick(s);
    ASSERT_EQ(s.state, Caster::second_cast);
    tick(s, 30);
    auto const spawners = all_of(CreatedMonster::type_code);
    ASSERT_EQ(spawners.size(), 1u);
    EXPECT_EQ(static_cast<CreatedMonster*>(spawners[0])->monster_type, 3);
    // Both stand on the row y = 2.5, so the line to the player runs along x and the new creature
    // appears one tile on, at the same y.
    EXPECT_NEAR(spawners[0]->x, s.x + 1, 1e-9) << "the first free square towards the player";
    EXPECT_NEAR(spawners[0]->y, s.y, 1e-9);
    clear_but_hero();

    // Touching the player there is no room: nothing is summoned, and one draw is spent.
    auto& near = make_creature<SupremeCreator>(SupremeCreator::type_code, hero->x - 0.9, 2.5);
    draw_counter draws;
    near.create_monster();
    EXPECT_EQ(draws.count(), 1);
    EXPECT_TRUE(all_of(CreatedMonster::type_code).empty());
}

TEST_F(casters, the_ice_sprite_rises_and_the_wood_sprite_fades_as_they_die) {
    auto& ice = make_creature<Caster>(35, 2.5, 2.5);
    auto& wood = make_creature<Caster>(34, 4.5, 2.5);
    // The dying ice sprite rises by 0.015 an update from 0.5 and stops at 0.8: counter 10 gives
    // 0.65, 15 gives 0.725, and both 20 and 25 give 0.8. The wood sprite keeps its height and is
    // half shaded from counter 15 on.
    for (auto const& [state, counter, z, shaded] :
         {std::tuple{1, 20, 0.5, false}, std::tuple{4, 0, 0.5, false}, std::tuple{4, 10, 0.65, false},
          std::tuple{4, 14, 0.71, false}, std::tuple{4, 15, 0.725, true}, std::tuple{4, 20, 0.8, true},
          std::tuple{4, 25, 0.8, true}}) {
        ice.state = wood.state = state;
        ice.counter = wood.counter = counter;
        EXPECT_NEAR(ice.get_z(), z, 1e-12) << state << " " << counter;
        EXPECT_FALSE(ice.is_half_shade());
        EXPECT_EQ(wood.get_z(), 0.5);
        EXPECT_EQ(wood.is_half_shade(), shaded) << state << " " << counter;
    }
    auto& fire = make_creature<Caster>(41, 6.5, 2.5);
    EXPECT_FALSE(fire.is_half_shade());
    // This picture follows the global frame number and not the creature's own counter. It changes
    // every five frames through 481, 482, 483, 482 and starts again at frame 20.
    for (auto const& [frame, picture] :
         {std::pair{0, 481}, std::pair{5, 482}, std::pair{10, 483}, std::pair{19, 482}, std::pair{20, 481}}) {
        curr_frame = frame;
        EXPECT_EQ(fire.get_picture(), picture) << frame;
    }
    fire.state = Caster::dying;
    EXPECT_TRUE(fire.is_half_shade());
}

} // namespace
