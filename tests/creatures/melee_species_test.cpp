// Every melee species through real updates on a small level: its numbers, its timings, the hits
// it deals and takes, its death, its body and its loot, its record and its pictures.
#include "creatures/creature_world.hpp"
#include "game/creatures/melee.hpp"
#include "game/creatures/world_objects.hpp"
#include "support/draws.hpp"
#include "support/world_builder.hpp"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace world_test;
using namespace creature_test;
using namespace test_support;

namespace {

// Expected loot rule of a species. The middle four name the remainders of the loot draw that let
// an item drop; key stands for a drop that takes no chance at all.
enum class chance { none, three_in_four, odd, even, one_in_four, key };

// A state and counter forced onto a creature, and the picture it must then report.
struct picture_check {
    int state, counter, picture;
};

// One row of expectations, filled by position from the table below, so the order of these fields
// and of the table's columns must change together.
struct species_case {
    char const* name;
    int type;
    int hit_points;
    double speed;
    // The first, third, fourth and fifth are update counts within a state: the update on which the
    // blow lands, then those on which swing, hurt and dying end. Damage is a tenth of what the
    // player receives, so 25 shows up as 250 pending. A hurt_end of 0 means the species has no
    // hurt stage to time.
    int blow, damage, swing_end, hurt_end, dying_end;
    // Damage kinds, out of 0 to 7, that leave the hit points untouched.
    std::set<int> ignored;
    // Draws a killing hit takes for the death sound.
    int death_draws;
    // -1 for none.
    int corpse;
    // For the four chance values the outcome is forced both ways in the death test; none and key
    // must end the same way each time.
    chance loot;
    // With ring set, the treasure at the best roll is item 49 instead of item 2.
    bool ring, potions;
    // Item code left behind when loot is chance::key, and -1 in the other rows.
    int key;
    // Species part of the record.
    int part_size;
    std::vector<picture_check> pictures;
};

// state, counter, picture: idle, chase (three counts), swing (two), hurt, dying.
std::vector<picture_check> pictures(int idle, int chase0, int chase5, int chase15, int swing5, int swing20,
                                    int hurt, int dying20) {
    // The counters are fixed sampling points, not timings of a species: swing is sampled at 20
    // even where the swing ends at 15, which works because the pictures are read without running
    // an update.
    return {{0, 0, idle},   {1, 0, chase0},   {1, 5, chase5}, {1, 15, chase15},
            {2, 5, swing5}, {2, 20, swing20}, {3, 0, hurt},   {4, 20, dying20}};
}

// clang-format off
species_case const species[] = {
    // name           type  hp   speed blow dmg swing hurt dying ignored  sound-draws corpse loot ring potions key part
    {"Dwarf",         0,   80,  0.05, 15, 25, 25, 6,  30, {},        1, 1,   chance::three_in_four, false, true,  -1, 9,
     pictures(2, 2, 30, 32, 15, 18, 33, 35)},
    {"Knight",        9,   80,  0.06, 10, 30, 20, 6,  40, {},        1, 824, chance::odd,           false, true,  -1, 9,
     pictures(821, 829, 830, 832, 822, 824, 825, 827)},
    {"Beetle",        10,  1,   0.02, 10, 10, 15, 0,  30, {},        0, 95,  chance::none,          false, false, -1, 9,
     pictures(86, 87, 88, 88, 90, 90, 86, 94)},
    {"DwarfKing",     16,  120, 0.1,  9,  35, 15, 4,  30, {},        0, 1,   chance::key,           false, false, 61, 9,
     pictures(29, 29, 31, 36, 118, 118, 122, 124)},
    {"GridBug",       18,  14,  0.03, 10, 20, 15, 6,  40, {},        0, 153, chance::none,          false, false, -1, 9,
     pictures(143, 144, 145, 145, 147, 147, 149, 151)},
    {"Slime",         19,  40,  0.02, 15, 15, 25, 6,  30, {},        0, 165, chance::even,          true,  false, -1, 9,
     pictures(157, 157, 158, 158, 160, 160, 162, 164)},
    {"OliveSlime",    32,  40,  0.03, 15, 20, 25, 6,  30, {},        0, 324, chance::none,          false, false, -1, 9,
     pictures(316, 316, 317, 317, 319, 319, 321, 323)},
    {"Wraith",        20,  50,  0.05, 5,  20, 15, 6,  10, {1, 3},    0, -1,  chance::none,          false, false, -1, 9,
     pictures(166, 166, 167, 167, 169, 168, 170, 170)},
    {"WhiteWraith",   31,  80,  0.07, 5,  30, 15, 6,  10, {1, 3, 6}, 0, -1,  chance::none,          false, false, -1, 9,
     pictures(325, 325, 326, 326, 328, 327, 329, 329)},
    {"BlackWraith",   1,   100, 0.03, 5,  20, 15, 6,  10, {1, 3},    0, -1,  chance::none,          false, false, -1, 9,
     pictures(392, 392, 393, 393, 395, 394, 396, 396)},
    {"Ray",           21,  30,  0.05, 12, 15, 24, 6,  30, {},        0, 260, chance::none,          false, false, -1, 9,
     pictures(179, 179, 180, 180, 254, 255, 257, 259)},
    {"BlackRay",      22,  65,  0.1,  15, 40, 15, 6,  30, {},        0, -1,  chance::none,          false, false, -1, 9,
     pictures(181, 181, 182, 182, 262, 265, 181, 181)},
    {"FrostMan",      27,  55,  0.03, 15, 25, 30, 6,  40, {1},       0, -1,  chance::none,          false, false, -1, 9,
     pictures(222, 222, 223, 224, 225, 226, 228, 232)},
    {"FrostManKing",  29,  100, 0.05, 12, 50, 24, 6,  40, {1},       0, -1,  chance::key,           false, false, 56, 9,
     pictures(222, 222, 223, 224, 225, 225, 228, 232)},
    {"FireBeetle",    28,  30,  0.05, 10, 10, 15, 6,  21, {},        0, -1,  chance::none,          false, false, -1, 9,
     pictures(236, 237, 238, 238, 240, 240, 242, 248)},
    {"SaintAlarich",  4,   300, 0.08, 10, 50, 20, 6,  5,  {1, 3},    0, -1,  chance::none,          false, false, -1, 8,
     pictures(74, 82, 83, 85, 75, 77, 78, 80)},
    {"Guard",         23,  60,  0.05, 25, 25, 25, 6,  60, {},        1, 595, chance::even,          false, true,  -1, 8,
     pictures(581, 582, 581, 581, 585, 588, 589, 591)},
    {"SwampThing",    24,  55,  0.03, 15, 25, 30, 6,  20, {3},       0, 607, chance::one_in_four,   false, false, -1, 8,
     pictures(596, 596, 597, 598, 599, 600, 602, 607)},
    {"BlackSlime",    14,  40,  0.06, 15, 15, 25, 30, 30, {},        0, 616, chance::three_in_four, false, false, -1, 8,
     pictures(608, 608, 609, 609, 611, 611, 613, 615)},
    {"WhiteKnight",   45,  150, 0.08, 10, 30, 20, 6,  40, {6},       1, 77,  chance::odd,           false, true,  -1, 8,
     pictures(74, 82, 83, 85, 75, 77, 78, 80)},
};
// clang-format on

// Whether a loot draw lets the item drop.
bool drops(chance c, int r) {
    // A draw of 9 drops for three_in_four (9 % 4 is 1) and for odd, but not for even or
    // one_in_four; a draw of 8 gives the opposite in all four cases.
    switch (c) {
    case chance::three_in_four:
        return r % 4 != 0;
    case chance::odd:
        return r % 2 == 1;
    case chance::even:
        return r % 2 == 0;
    case chance::one_in_four:
        return r % 4 == 0;
    case chance::none:
    case chance::key:
        break;
    }
    // Reached for none and key, which have no draw to judge.
    return false;
}

// 0.01f widened to double is slightly off 0.01. Drop positions are compared exactly, so the
// expected offset has to carry the same float rounding.
constexpr double float_hundredth = static_cast<double>(0.01f);

// A walled room with an open area of ten by three cells. Creature and player stand on the same
// row, six apart, so a straight chase changes x only.
class melee_species : public world_fixture {
protected:
    void SetUp() override {
        add_level(0, {"############", "#..........#", "#..........#", "#..........#", "############"});
        hero = &add_player(8.5, 2.5);
    }

    // The reference stays usable after the creature is marked removed, and until clear_but_hero
    // cleans up the list.
    static MeleeCreature& make(species_case const& c) { return make_creature(c.type, 2.5, 2.5); }

    // Takes the creatures, bodies and items away, keeping the player.
    void clear_but_hero() {
        // Objects are only marked here and taken out afterwards, so the list does not change while
        // it is being walked.
        for (auto& object : *curr_objects)
            if (&object != hero) object.removed = true;
        curr_objects->clean_up();
        // Damage dealt by one species must not count towards the next one's blow.
        hero->pending_damage = 0;
    }

    Player* hero = nullptr;
};

TEST_F(melee_species, numbers_record_and_pictures) {
    for (auto const& c : species) {
        SCOPED_TRACE(c.name);
        MeleeCreature& m = make(c);
        EXPECT_EQ(m.get_type(), c.type);
        EXPECT_EQ(m.get_max_hit_points(), c.hit_points);
        EXPECT_EQ(m.hit_points, c.hit_points) << "filled when placed";
        // Exact comparison: a speed such as 0.05 that had passed through float would fail here.
        EXPECT_EQ(m.get_speed(), c.speed);
        EXPECT_EQ(m.state, 0);
        EXPECT_EQ(m.counter, 0);
        EXPECT_TRUE(m.is_solid());
        for (auto const& p : c.pictures) {
            m.state = p.state;
            m.counter = p.counter;
            EXPECT_EQ(m.get_picture(), p.picture) << "state " << p.state << " counter " << p.counter;
        }
        // The record round trip, with its size.
        m.state = 2;
        m.counter = 7;
        // Above the beetle's maximum of 1, so loading must restore the stored number without
        // clamping it.
        m.hit_points = 13;
        m.freeze = 4;
        m.gassed = true;
        m.set_target(5.25, 1.75);
        std::ostringstream out;
        EXPECT_TRUE(m.save(out));
        std::string const bytes = out.str();
        // 51 bytes are common to all species, so a part of 9 makes 60 and a part of 8 makes 59.
        EXPECT_EQ(bytes.size(), 51u + c.part_size);
        // The saved bytes lack the type code, yet the loader reads it first to know what to
        // create, so it is put in front by hand.
        std::string const record = std::string(1, static_cast<char>(c.type)) + bytes;
        RecordReader in(record, "record");
        auto read = Object::load(in, 106);
        ASSERT_TRUE(read);
        auto const& back = dynamic_cast<MeleeCreature const&>(*read);
        EXPECT_EQ(back.get_type(), c.type);
        EXPECT_EQ(back.x, 2.5);
        EXPECT_EQ(back.target_x, 5.25);
        EXPECT_EQ(back.angle, m.angle);
        EXPECT_EQ(back.hit_points, 13);
        EXPECT_EQ(back.freeze, 4);
        EXPECT_TRUE(back.gassed);
        EXPECT_EQ(back.state, 2);
        EXPECT_EQ(back.counter, 7);
        // Loading must consume exactly what saving wrote; a leftover byte would shift whatever
        // record came next.
        EXPECT_TRUE(in.at_end());
        std::ostringstream again;
        back.save(again);
        // Saving the loaded copy again also covers stored fields that have no check of their own
        // above.
        EXPECT_EQ(again.str(), bytes);
        clear_but_hero();
    }
}

TEST_F(melee_species, sighting_walking_and_the_blow) {
    for (auto const& c : species) {
        SCOPED_TRACE(c.name);
        MeleeCreature& m = make(c);
        // Idle, it looks for the player every tenth update.
        tick(m, 9);
        EXPECT_EQ(m.state, 0);
        tick(m);
        EXPECT_EQ(m.state, 1);
        EXPECT_EQ(m.counter, 0);
        tick(m);
        EXPECT_DOUBLE_EQ(m.x, 2.5 + c.speed) << "one step straight at the player";
        EXPECT_EQ(m.y, 2.5);
        // Close to the player: the swing, the blow and the way back to the chase.
        m.x = hero->x - 0.45 - 0.4 - 0.1;
        // With the counter at 10 and the player 0.95 away, the very next update has to start the
        // swing.
        m.counter = 10;
        tick(m);
        // Fatal on purpose, since the loop below counts updates from the start of the swing.
        ASSERT_EQ(m.state, 2);
        for (int i = 1; i <= c.swing_end; ++i) {
            tick(m);
            // The player is never updated here, so pending damage stays put and a second blow in
            // the same swing would show. For the dwarf it is 0 through update 14 and 250 from 15
            // to 25. The guard's blow lands on the same update that ends its swing.
            EXPECT_EQ(hero->pending_damage, i < c.blow ? 0 : c.damage * 10) << "update " << i;
            EXPECT_EQ(m.state, i < c.swing_end ? 2 : 1) << "update " << i;
        }
        // Out of reach at the blow: a miss.
        hero->pending_damage = 0;
        m.state = 2;
        // One short of the blow, so the single update below is the one that would deal it. At a
        // distance of 1.45 it must not.
        m.counter = c.blow - 1;
        m.x = hero->x - 0.45 - 0.4 - 0.6;
        tick(m);
        EXPECT_EQ(hero->pending_damage, 0);
        clear_but_hero();
    }
}

TEST_F(melee_species, hits_through_the_filter) {
    for (auto const& c : species) {
        SCOPED_TRACE(c.name);
        for (int kind = 0; kind <= 7; ++kind) {
            MeleeCreature& m = make(c);
            tick(m);
            // Counting starts after the update, so only draws made by the hit itself are included.
            draw_counter draws;
            m.take_damage(1, kind);
            bool const ignored = c.ignored.count(kind) == 1;
            bool const fragile = c.hit_points == 1;
            EXPECT_EQ(m.hit_points, ignored ? c.hit_points : c.hit_points - 1) << "kind " << kind;
            // A survived hit draws once; an ignored one and the fragile beetle's death draw nothing.
            EXPECT_EQ(draws.count(), ignored || fragile ? 0 : 1) << "kind " << kind;
            // Its single hit point is gone, so it goes straight to dying and skips the hurt state.
            if (fragile) {
                EXPECT_EQ(m.state, 4);
            }
            clear_but_hero();
        }
        // Hurt lasts its count, then the chase (the black slime flees instead).
        if (c.hurt_end > 0) {
            MeleeCreature& m = make(c);
            m.state = 3;
            tick(m, c.hurt_end - 1);
            EXPECT_EQ(m.state, 3);
            tick(m);
            EXPECT_EQ(m.state, c.type == BlackSlime::type_code ? BlackSlime::fleeing : 1);
            EXPECT_EQ(m.counter, 0);
            clear_but_hero();
        }
    }
}

TEST_F(melee_species, death_body_and_loot) {
    for (auto const& c : species) {
        SCOPED_TRACE(c.name);
        // Both outcomes of the loot draw are forced, each on a fresh creature.
        for (bool const lucky : {true, false}) {
            MeleeCreature& m = make(c);
            draw_counter draws;
            // Kind 0 is in no species' ignored set, so this brings each of them to exactly 0.
            m.take_damage(c.hit_points, 0);
            EXPECT_EQ(m.state, 4);
            EXPECT_EQ(m.hit_points, 0);
            EXPECT_EQ(m.counter, 0);
            EXPECT_EQ(draws.count(), c.death_draws);
            // A dying creature takes no more hits.
            m.take_damage(5, 0);
            EXPECT_EQ(m.state, 4);
            tick(m, c.dying_end - 1);
            EXPECT_FALSE(m.removed);
            EXPECT_EQ(m.state, 4);
            // The loot draw, then a treasure roll of 0 (the best the species may have).
            bool const has_chance = c.loot != chance::none && c.loot != chance::key;
            // Picks which raw draws are acceptable: for odd loot a lucky pass wants an odd number
            // and an unlucky one an even number. Species without a chance accept any number.
            auto const loot = [&](int r) { return !has_chance || drops(c.loot, r) == lucky; };
            if (c.type == OliveSlime::type_code)
                arrange_draw(roll([](int r) { return r % 4 == 0; })); // no puddle this time
            else
                arrange_draws({roll(loot), roll([](int r) { return r % 50 == 0; })});
            tick(m);
            EXPECT_TRUE(m.removed);
            auto const bodies = all_of(Corpse::type_code);
            if (c.corpse >= 0) {
                ASSERT_EQ(bodies.size(), 1u);
                EXPECT_EQ(bodies[0]->get_picture(), c.corpse);
                EXPECT_EQ(bodies[0]->x, m.x);
                EXPECT_EQ(bodies[0]->y, m.y);
            } else {
                EXPECT_TRUE(bodies.empty());
            }
            auto const items = all_of(InventoryObject::type_code);
            // Checked before luck is considered: the key must drop in both passes. It lies a
            // hundredth off in x, while treasure is offset in y.
            if (c.loot == chance::key) {
                ASSERT_EQ(items.size(), 1u);
                auto const& key = static_cast<InventoryObject const&>(*items[0]);
                EXPECT_EQ(key.item, c.key);
                EXPECT_EQ(key.x, m.x + float_hundredth);
                EXPECT_EQ(key.y, m.y);
            } else if (c.loot != chance::none && lucky) {
                ASSERT_EQ(items.size(), 1u);
                auto const& treasure = static_cast<InventoryObject const&>(*items[0]);
                EXPECT_EQ(treasure.item, c.ring ? 49 : 2);
                EXPECT_EQ(treasure.count, 1);
                EXPECT_EQ(treasure.x, m.x);
                EXPECT_EQ(treasure.y, m.y + float_hundredth);
            } else {
                EXPECT_TRUE(items.empty());
            }
            clear_but_hero();
        }
    }
}

// The same rand sequence gives the same fight every run: a duel to the end, start to finish.
TEST_F(melee_species, a_duel_is_the_same_every_run) {
    auto duel = [this](species_case const& c) {
        // Both runs must start from the same point of the rand sequence, or the traces could not
        // be compared.
        reset_rand();
        MeleeCreature& m = make(c);
        hero->pending_damage = 0;
        std::vector<int> trace;
        // The cap ends duels in which the creature outlives the hits.
        for (int update = 0; update < 400 && !m.removed; ++update) {
            tick(m);
            // Hits fall on updates 0, 7, 14, 21 with kinds 0, 3, 2, 1, then repeat, so species
            // that ignore some kinds still get hurt by others.
            if (update % 7 == 0) m.take_damage(9, update % 4);
            // Packs both into one number: state 2 at counter 15 becomes 2015.
            trace.push_back(m.state * 1000 + m.counter);
        }
        trace.push_back(hero->pending_damage);
        clear_but_hero();
        // The second run needs the same starting distance, wherever the fight left the player.
        hero->x = 8.5;
        hero->y = 2.5;
        return trace;
    };
    for (auto const& c : species) {
        SCOPED_TRACE(c.name);
        auto const first = duel(c);
        EXPECT_EQ(duel(c), first);
    }
}

} // namespace
