// The eighteen species of the second campaign through their updates and hits on an open map.
#include "core/save_load.hpp"
#include "support/tools.hpp"
#include "tovix/species_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

using namespace tovix_test;
using namespace test_support;
namespace shared = tavrenk::korvanthine;

// The expected numbers of one species at difficulty 2, where hit points are neither cut nor
// raised. A value of -1 means no sound, no body or no item, as 0 is a real sound and a real item.
struct species_row {
    char const* name;
    int type;
    int hit_points;
    double speed;
    bool flying;
    // The half-shade flag while idle and while dying.
    bool shade_idle, shade_dying;
    int death_sound;
    // Updates from a killing hit until it is removed (the olive slime: until it is a puddle).
    int dying_updates;
    // Draws those updates take.
    int dying_draws;
    // The picture number of the body, not an object type.
    int corpse;
    int item;
    // How far the item lies to the right of the spot where the monster died. It is compared
    // exactly.
    double item_dx;
};

// The value 0.01 takes as a float widened to double. Rows with a plain 0.01 expect the double, and
// the two are not equal.
constexpr double single = 0.009999999776482582;

// clang-format off
species_row const all_species[] = {
    // name           type hp    speed flying shade        death     dying draws corpse item  dx
    {"Dwarf",         0,   40,   0.05, false, false, false, dying_6,  30,  0,    1,     0,   single},
    {"Knight",        9,   98,   0.1,  false, false, false, -1,       40,  0,    77,    -1,  0},
    {"Beetle",        10,  1,    0.02, false, false, false, -1,       30,  0,    95,    -1,  0},
    {"DwarfKing",     16,  98,   0.1,  false, false, false, -1,       30,  0,    1,     75,  0.01},
    {"GridBug",       18,  14,   0.03, false, false, false, -1,       40,  0,    153,   -1,  0},
    // Its treasure draw is arranged to fail.
    {"Slime",         19,  40,   0.02, false, false, false, -1,       30,  1,    165,   -1,  0},
    {"Wraith",        20,  60,   0.05, true,  true,  true,  -1,       10,  0,    -1,    -1,  0},
    {"Ray",           21,  30,   0.05, true,  false, false, -1,       30,  0,    260,   -1,  0},
    {"BlackRay",      22,  65,   0.1,  true,  false, true,  -1,       30,  0,    -1,    -1,  0},
    {"FrostMan",      27,  55,   0.03, false, false, false, glassexp, 40,  0,    -1,    0,   single},
    // Its blast reaches only itself here.
    {"FireBeetle",    28,  30,   0.05, false, false, false, bangsht,  21,  1,    -1,    -1,  0},
    {"FrostManKing",  29,  100,  0.05, false, false, false, glassexp, 40,  0,    -1,    80,  0.01},
    {"WhiteWraith",   31,  150,  0.07, true,  true,  true,  -1,       10,  0,    -1,    -1,  0},
    {"OliveSlime",    32,  40,   0.03, false, false, false, -1,       30,  0,    -1,    -1,  0},
    {"Gnome",         6,   40,   0.04, false, false, false, dying_6,  25,  0,    272,   0,   single},
    {"AirElemental",  17,  20,   0.1,  false, false, false, -1,       50,  0,    -1,    -1,  0},
    {"Priest",        26,  150,  0.05, false, false, false, -1,       25,  0,    -1,    -1,  0},
    {"Seraph",        30,  1000, 0.06, false, false, false, -1,       115, 0,    347,   86,  0.01},
};
// clang-format on

// Hit points by difficulty: a third and two thirds rounded up, half as much again rounded down,
// twice as many.
int hit_points_at(int difficulty, int n) {
    // Levels run from 0 to 4. Level 2 reaches the default and leaves the number as it is.
    switch (difficulty) {
    case 0:
        // Dividing by 3.0 keeps the fraction for the rounding: 40 gives 13.33 and so 14. An
        // integer division would already have cut it to 13.
        return static_cast<int>(std::ceil(n / 3.0));
    case 1:
        // 40 gives 80 / 3.0, or 26.67, and so 27.
        return static_cast<int>(std::ceil(2 * n / 3.0));
    case 3:
        // 65 gives 97.5 and so 97.
        return static_cast<int>(std::floor(1.5 * n));
    case 4:
        return 2 * n;
    default:
        return n;
    }
}

class species : public species_world {};

TEST_F(species, every_species_numbers_death_and_leavings) {
    for (auto const& row : all_species) {
        SCOPED_TRACE(row.name);
        for (int level = 0; level < 5; ++level) {
            // Set before the monster is created and placed, because its hit points depend on the
            // level in force by then.
            shared::difficulty = level;
            auto made = TovixObject::create(row.type);
            ASSERT_NE(made, nullptr);
            made->relocate();
            EXPECT_EQ(dynamic_cast<Monster&>(*made).hit_points, hit_points_at(level, row.hit_points))
                << level;
        }
        // The loop above ends on level 4, so the level has to go back to 2 before the rest relies
        // on the table.
        shared::difficulty = 2;
        // Some 18 tiles away, so neither attacks nor the fire beetle's blast involve the player
        // and the expected draws stay exact.
        add_player(20.5, 15.5);
        auto& m = spawn(row.type, 5.5, 5.5);
        EXPECT_EQ(m.get_type(), row.type);
        EXPECT_EQ(m.get_speed(), row.speed);
        EXPECT_EQ(m.is_flying(), row.flying);
        EXPECT_EQ(m.is_half_shade(), row.shade_idle);
        EXPECT_TRUE(m.is_solid());
        EXPECT_EQ(m.counter, 0);
        EXPECT_EQ(m.state, 0);

        heard().clear();
        draw_counter draws;
        // More than the 1000 hit points of the seraph, the largest in the table, so one hit kills
        // any row.
        m.take_damage(5000);
        EXPECT_EQ(draws.count(), 0) << "a killing hit draws nothing";
        EXPECT_EQ(m.state, SpeciesMonster::dying);
        EXPECT_LE(m.hit_points, 0);
        EXPECT_EQ(m.is_half_shade(), row.shade_dying);
        if (row.death_sound >= 0)
            EXPECT_EQ(heard(), (std::vector<Heard>{{row.death_sound, true}}));
        else
            EXPECT_TRUE(heard().empty());

        // A draw not divisible by four makes the slime leave no treasure. It is arranged after the
        // killing hit, which takes no draw that could use it up.
        arrange_draw(roll([](int v) { return v % 4 != 0; }));
        // Starts the count afresh, so that it covers the dying updates alone.
        draws.mark();
        bool const puddles = row.type == OliveSlime::type_code;
        // The olive slime is never removed here but turns into a puddle, so either end stops the
        // count.
        EXPECT_EQ(updates_until(m, [&] { return m.removed || m.state == OliveSlime::dormant; }),
                  row.dying_updates);
        EXPECT_EQ(draws.count(), row.dying_draws);
        EXPECT_EQ(m.removed, !puddles);

        // The newest object stands first.
        std::vector<TovixObject*> left;
        // Collects what the death left behind. The monster itself is skipped, as it can still be
        // in the list after being marked removed.
        for (TovixObject& object : *curr_objects)
            if (&object != &m && &object != player) left.push_back(&object);
        // Each comparison adds 0 or 1, so the sum is the number of objects expected.
        std::size_t const expected = (row.corpse >= 0) + (row.item >= 0);
        ASSERT_EQ(left.size(), expected);
        for (TovixObject* object : left) {
            if (auto* corpse = dynamic_cast<Corpse*>(object)) {
                EXPECT_EQ(corpse->picture, row.corpse);
                EXPECT_EQ(corpse->x, 5.5);
            } else {
                // The cast to a reference throws if the object is neither a body nor an item, so
                // nothing unexpected slips through.
                auto& item = dynamic_cast<InventoryObject&>(*object);
                EXPECT_EQ(item.item, row.item);
                EXPECT_EQ(item.count, 1);
                EXPECT_EQ(item.x, 5.5 + row.item_dx);
                EXPECT_EQ(item.y, 5.5);
            }
        }
        if (expected == 2) {
            // The front of the list is what was added last: the body for the seraph, the item
            // (type 8) for the dwarf, the dwarf king, and the gnome.
            EXPECT_EQ(left.front()->get_type(), row.type == Seraph::type_code ? Corpse::type_code : 8)
                << "the seraph leaves its key before its body, the others their item after it";
        }
        curr_objects->clear();
        player = nullptr;
    }
}

TEST_F(species, every_species_record_reads_back_through_the_factory) {
    for (auto const& row : all_species) {
        SCOPED_TRACE(row.name);
        auto made = TovixObject::create(row.type);
        auto& m = dynamic_cast<SpeciesMonster&>(*made);
        // The coordinates and the angle are fractions that binary holds exactly, so they can be
        // compared for equality after the round trip. Negative values check that signs survive.
        m.x = 3.25;
        m.y = -1.5;
        m.target_x = 4.5;
        m.target_y = 6.75;
        m.angle = -2.5;
        m.hit_points = -7;
        m.counter = 123456;
        m.state = SpeciesMonster::chase;
        std::ostringstream out;
        // The type code goes in front by hand, since the factory needs it to choose the class
        // before the rest is read.
        tavrenk::save(out, static_cast<unsigned char>(row.type));
        EXPECT_TRUE(m.save(out));
        std::string const bytes = out.str();
        EXPECT_EQ(bytes.size(), 56u);
        // The length 9 is given because the literal contains zero bytes. Without it the string
        // would end at the first one.
        EXPECT_EQ(bytes.substr(47, 9), std::string("\0\x40\xE2\x01\0\x01\0\0\0", 9)) << "counter and state";
        std::istringstream in(bytes);
        auto read = TovixObject::load(in);
        ASSERT_NE(read, nullptr);
        auto& r = dynamic_cast<SpeciesMonster&>(*read);
        EXPECT_EQ(r.get_type(), row.type);
        EXPECT_EQ(
            std::make_tuple(r.x, r.y, r.target_x, r.target_y, r.angle, r.hit_points, r.counter, r.state),
            std::make_tuple(3.25, -1.5, 4.5, 6.75, -2.5, -7, 123456, 1));
        // Reading must use up the whole record, or whatever follows it in a save would be read
        // from the wrong place.
        EXPECT_EQ(in.peek(), EOF);
        // Cut short anywhere, it is damage.
        std::istringstream cut(bytes.substr(0, 55));
        EXPECT_THROW(TovixObject::load(cut), tavrenk::data_error);
    }
}

TEST_F(species, a_monster_written_by_the_record_script_is_read) {
    temp_dir dir;
    std::string const file = (dir.path / "monster").string();
    // The script writes the record independently of the C++ save code, so an error made alike in
    // saving and loading can't hide.
    run_command("python3 " TAVRENK_TOVIX_TEST_DIR "/object_records.py write-monster " + file);
    std::istringstream in(read_file(file));
    auto read = TovixObject::load(in);
    ASSERT_NE(read, nullptr);
    auto& gnome = dynamic_cast<Gnome&>(*read);
    EXPECT_EQ(
        std::make_tuple(gnome.x, gnome.y, gnome.target_x, gnome.target_y, gnome.angle, gnome.hit_points),
        std::make_tuple(7.5, 3.25, 9.5, -2.0, 0.75, 33));
    EXPECT_EQ(std::make_tuple(gnome.state, gnome.counter), std::make_tuple(5, 17));
    // A null result marks the end of the list, not a failure. The end of the stream right after it
    // shows that the end mark was read too.
    EXPECT_EQ(TovixObject::load(in), nullptr) << "the list ends";
    EXPECT_EQ(in.peek(), EOF);
}

TEST_F(species, a_state_outside_the_species_stands_still_with_its_idle_picture) {
    // Two tiles away in plain view, so a monster that took the unknown state for idle would soon
    // start a chase.
    add_player(7.5, 5.5);
    for (auto const& row : all_species) {
        SCOPED_TRACE(row.name);
        // The air elemental wakes from any state.
        if (row.type == AirElemental::type_code) continue;
        auto& m = spawn(row.type, 5.5, 5.5);
        // Taken while the state is still idle, to compare with after the change.
        int const idle_picture = m.get_picture();
        m.state = 8;
        m.counter = 3;
        draw_counter draws;
        // Longer than the waits of 10, 100 and 200 updates used elsewhere, so a slow reaction
        // would show as well.
        for (int i = 0; i < 300; ++i)
            m.update();
        EXPECT_EQ(draws.count(), 0);
        EXPECT_EQ(std::make_tuple(m.x, m.y, m.state, m.counter), std::make_tuple(5.5, 5.5, 8, 3));
        EXPECT_EQ(m.get_picture(), idle_picture);
        // Clears the spot for the next row's monster, which is placed at the same point, while the
        // player stays for all rows.
        m.removed = true;
    }
}

} // namespace
