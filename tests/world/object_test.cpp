/*
 * Checks the object list and its file form, then collisions, lines of sight, random placement, the
 * random numbers and the distance estimate. The list tests fill lists with marked objects and read
 * the marks back, so that order, skipping and deletion become visible. The tests on a fixture draw
 * a small level from text, add objects and change flags or positions between calls. Those calls
 * share global state such as curr_level, player, ghost_mode and the trigger variables, which is
 * why some tests reset it by hand.
 */
#include "core/exception.hpp"
#include "support/log_lines.hpp"
#include "support/log_recorder.hpp"
#include "support/world_builder.hpp"

#include <gtest/gtest.h>

#include <sstream>

using namespace world_test;

namespace {

// Collects the marks in walking order, without removed objects. The cast is valid only while the
// list holds nothing but Thing objects.
std::vector<int> marks(ObjectList& list) {
    std::vector<int> out;
    for (auto& object : list)
        out.push_back(static_cast<Thing&>(object).mark);
    return out;
}

// The caller owns the result until it is added to a list, which then deletes it.
Thing* new_thing(int mark) {
    auto* thing = new Thing;
    thing->mark = mark;
    return thing;
}

// Expects the save to succeed, so a list with a failing object has to call save itself.
std::string saved(ObjectList const& list) {
    std::ostringstream out;
    EXPECT_TRUE(list.save(out));
    return out.str();
}

TEST(object_list, new_objects_go_to_the_front_and_removed_ones_are_skipped) {
    ObjectList list;
    for (int mark : {1, 2, 3})
        list.add(new_thing(mark));
    EXPECT_EQ(marks(list), (std::vector<int>{3, 2, 1}));
    static_cast<Thing*>(list.get_first())->removed = true;
    EXPECT_EQ(marks(list), (std::vector<int>{2, 1}));
    EXPECT_EQ(static_cast<Thing*>(list.get_first())->mark, 2);
    // Marking an object removed does not unlink it, so it can be done during the walk. Removed
    // objects are not written either, which leaves only the closing byte 255.
    for (auto& object : list)
        object.removed = true;
    EXPECT_EQ(list.get_first(), nullptr);
    EXPECT_EQ(saved(list), std::string(1, '\xFF'));
}

TEST(object_list, clean_up_deletes_only_removed_objects_and_a_head_deletes_the_rest) {
    // The counter is static and shared with other tests, so it starts again from zero here.
    Thing::destroyed = 0;
    {
        ObjectList list;
        for (int mark : {1, 2, 3, 4})
            list.add(new_thing(mark));
        for (auto& object : list)
            if (static_cast<Thing&>(object).mark % 2 == 0) object.removed = true;
        list.clean_up();
        EXPECT_EQ(Thing::destroyed, 2);
        EXPECT_EQ(marks(list), (std::vector<int>{3, 1}));
        Thing* kept = new_thing(5);
        list.add(kept);
        // Taking an object off its list links it to itself and gives it back to the caller, who
        // has to delete it. The count goes from 2 to 3, and the end of the list adds marks 3 and 1
        // to make 5.
        ObjectList::remove(kept);
        EXPECT_EQ(kept->next, kept);
        delete kept;
        EXPECT_EQ(Thing::destroyed, 3);
    }
    EXPECT_EQ(Thing::destroyed, 5);
}

// The player can be moved to another level's list in the middle of a walk; the walk then ends at
// that list's head instead of running on for ever.
TEST(object_list, a_walk_ends_at_any_head) {
    ObjectList here, there;
    for (int mark : {1, 2, 3})
        here.add(new_thing(mark));
    there.add(new_thing(10));
    std::vector<int> visited;
    for (auto& object : here) {
        visited.push_back(static_cast<Thing&>(object).mark);
        // Adding also takes the object out of its old list. The walk sees 3 and 2, and then 2
        // already leads to 10 in the other list, whose head ends the walk; mark 1 is never
        // reached.
        if (visited.size() == 2) there.add(&object);
    }
    EXPECT_EQ(visited, (std::vector<int>{3, 2, 10}));
    EXPECT_EQ(marks(here), (std::vector<int>{3, 1}));
}

TEST(object_list, saved_and_loaded_list_runs_in_reverse) {
    thing_class const things(8);
    ObjectList list;
    for (int mark : {1, 2, 3})
        list.add(new_thing(mark));
    auto const bytes = saved(list);
    // Each of the three records is 26 bytes long and one byte closes the list, 79 in all. The
    // assertion stops the test here if the size is wrong, before single bytes are looked at.
    ASSERT_EQ(bytes.size(), 3 * (1 + 17 + 8) + 1u);
    EXPECT_EQ(bytes[0], 8);
    EXPECT_EQ(bytes.back(), '\xFF');
    RecordReader in(bytes, "list");
    ObjectList copy;
    // Loading replaces what the list held, so this mark must not appear afterwards.
    copy.add(new_thing(99));
    copy.load(in, 106);
    EXPECT_EQ(marks(copy), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(in.at_end());
}

TEST(object_list, save_stops_at_a_failing_object) {
    ObjectList list;
    list.add(new_thing(1));
    auto* failing = new_thing(2);
    failing->fails_to_save = true;
    // The failing object was added last and is therefore saved first. Its 26 bytes reach the
    // stream, but neither the other record nor the closing byte follows.
    list.add(failing);
    std::ostringstream out;
    EXPECT_FALSE(list.save(out));
    EXPECT_EQ(out.str().size(), 1 + 17 + 8u);
}

TEST(object_list, lists_end_at_unknown_types_and_at_the_end_of_the_data) {
    thing_class const things(8);
    ObjectList list;
    list.add(new_thing(1));
    list.add(new_thing(2));
    auto const whole = saved(list);
    // The first record is that of mark 2, and byte 26 is the type byte of the next one, which the
    // first case replaces with 46.
    std::string const one_record = whole.substr(0, 26);
    // An unknown type ends the list with a warning, and the objects read before it stay. Data that
    // simply stops ends the list silently at this level; the warning about an early end comes from
    // reading a whole level.
    struct Case {
        std::string bytes;
        std::size_t objects;
        bool warns;
    } const cases[] = {
        {one_record + '\x2E' + whole.substr(27), 1, true}, // type byte 46
        {one_record + '\xC8', 1, true},                    // type byte 200
        {one_record, 1, false},                            // ends without the byte 255
        {"", 0, false},
    };
    for (auto const& c : cases) {
        test_support::log_recorder log;
        RecordReader in(c.bytes, "list");
        ObjectList copy;
        copy.load(in, 106);
        EXPECT_EQ(marks(copy).size(), c.objects);
        EXPECT_EQ(test_support::lines_at(log, "wrn").size(), c.warns ? 1u : 0u);
    }
}

TEST(object_list, a_type_without_its_class_or_an_impossible_position_is_refused) {
    ObjectList list;
    list.add(new_thing(1));
    auto bytes = saved(list);
    unreadable_class const gone;
    bytes[0] = static_cast<char>(gone.code());
    RecordReader unknown(bytes, "list");
    ObjectList copy;
    EXPECT_THROW(copy.load(unknown, 106), tavrenk::data_error);

    thing_class const things(8);
    // Saving again restores the type byte that was overwritten above.
    bytes = saved(list);
    for (int i = 2; i < 10; ++i)
        bytes[i] = '\x7F'; // x = NaN
    RecordReader nan(bytes, "list");
    EXPECT_THROW(copy.load(nan, 106), tavrenk::data_error);
    // Neither refused record may leave an object behind in the list.
    EXPECT_EQ(copy.get_first(), nullptr);
}

class collisions : public world_fixture {};

TEST_F(collisions, the_square_covers_the_tiles_it_reaches) {
    add_level(0, {"#####", "#...#", "#...#", "#####"});
    levels[0]->tile(2, 1)->flags = {wall_flags, wall_flags};
    // The expected answers need a default radius between 0.4 and 0.5: more would reach column 2
    // from 1.5 already, less would not reach it from 1.6.
    Thing& thing = add_thing(1.5, 1.5);
    EXPECT_FALSE(thing.check_collisions()); // covers (1, 1) only
    thing.x = 1.6;                          // reaches (2, 1)
    EXPECT_TRUE(thing.check_collisions());
    thing.x = 1.5;
    thing.y = 2.6; // reaches row 3, the wall
    EXPECT_TRUE(thing.check_collisions());
}

TEST_F(collisions, the_levels_edge_stops) {
    add_level(0, {"...", "..."});
    Thing& thing = add_thing(2.5, 1.5);
    EXPECT_FALSE(thing.check_collisions());
    thing.x = 2.6; // past the right edge, every tile inside free
    EXPECT_TRUE(thing.check_collisions());
    // This value does not fit an int, and converting such a double is undefined in C++, so the
    // case calls for a range check before any tile is looked up.
    thing.x = 1e300;
    EXPECT_TRUE(thing.check_collisions());
}

TEST_F(collisions, walkers_and_fliers_by_their_bits) {
    add_level(0, {"...", "...", "..."});
    Thing& thing = add_thing(1.5, 1.5);
    struct Case {
        std::uint16_t flags;
        bool flying;
        bool stopped;
    } const cases[] = {
        {Level::blocks_walkers, false, true}, {Level::blocks_walkers, true, false},
        {Level::blocks_fliers, false, false}, {Level::blocks_fliers, true, true},
        {Level::opaque, false, false},        {Level::opaque, true, false},
    };
    for (auto const& c : cases) {
        // Both frames get the same flags, so the current frame does not matter. Only the bit for
        // the object's way of moving stops it, and opaque alone stops neither kind.
        levels[0]->tile(1, 1)->flags = {c.flags, c.flags};
        thing.flying = c.flying;
        EXPECT_EQ(thing.check_collisions(), c.stopped) << c.flags << " " << c.flying;
    }
}

TEST_F(collisions, solid_objects_stop_when_strictly_closer) {
    add_level(0, {"......", "......"});
    Thing& mover = add_thing(1.0, 1.0);
    Thing& other = add_thing(2.0, 1.0);
    // The radii add up to 1, the distance at the start, and only a smaller one such as 0.875
    // counts as a hit. All these numbers are exact in binary, so the border case is not blurred by
    // rounding.
    mover.radius = other.radius = 0.5;
    EXPECT_FALSE(mover.check_collisions()) << "not solid";
    other.solid = true;
    EXPECT_FALSE(mover.check_collisions()) << "exactly r1 + r2 apart";
    other.x = 1.875;
    EXPECT_TRUE(mover.check_collisions());
    other.removed = true;
    EXPECT_FALSE(mover.check_collisions());
    // A solid mover is not stopped by itself.
    mover.solid = true;
    EXPECT_FALSE(mover.check_collisions());
}

TEST_F(collisions, the_player_records_a_bump_trigger_and_ghosts_pass_walls) {
    add_level(0, {"#####", "#...#", "#####"});
    std::uint16_t const portal = Level::bump_trigger | Level::opaque | Level::blocks_fliers;
    levels[0]->tile(4, 1)->flags = {portal, portal};
    Player& hero = add_player(3.7, 1.5);
    EXPECT_TRUE(hero.check_collisions());
    EXPECT_TRUE(trigger_hit_flag);
    EXPECT_EQ(trigger_x, 4);
    EXPECT_EQ(trigger_y, 1);
    // The flag stays set after a hit, so it is cleared before the next check to show what that
    // call does. Ghost mode lifts the stop but still records the trigger.
    trigger_hit_flag = false;
    ghost_mode = true;
    EXPECT_FALSE(hero.check_collisions());
    EXPECT_TRUE(trigger_hit_flag);
    // Another object touching the portal records nothing.
    trigger_hit_flag = false;
    ghost_mode = false;
    Thing& thing = add_thing(3.7, 1.5);
    EXPECT_TRUE(thing.check_collisions());
    EXPECT_FALSE(trigger_hit_flag);
}

TEST_F(collisions, place_at_onto_an_occupied_spot_stays_there_without_relocating) {
    add_level(0, {"....", "...."});
    add_thing(2.5, 0.5).solid = true;
    Thing& thing = add_thing(0.5, 0.5);
    // The new position is kept even though the result is false. Only a successful placement counts
    // as a relocation.
    EXPECT_FALSE(thing.place_at(2.5, 1.0));
    EXPECT_EQ(thing.x, 2.5);
    EXPECT_EQ(thing.y, 1.0);
    EXPECT_EQ(thing.relocations, 0);
    EXPECT_TRUE(thing.place_at(0.5, 1.5));
    EXPECT_EQ(thing.relocations, 1);
}

class sight : public world_fixture {};

TEST_F(sight, lines_across_the_grid) {
    add_level(0, {
                     "........",
                     "...#....",
                     "........",
                     "........",
                 });
    Thing& eye = add_thing(0.5, 1.5);
    // Towards (7.5, 0.5) the line enters column 3 at y = 1.5 - 2.5 / 7, about 1.14, which is the
    // wall's row. Towards (4.5, 0.2) it enters at 1.5 - 2.5 * 0.325, about 0.69, and so passes
    // through row 0.
    struct Case {
        double x, y;
        bool seen;
    } const cases[] = {
        {0.9, 1.9, true},   // own tile
        {2.5, 1.5, true},   // up to the wall
        {3.5, 1.5, false},  // the wall's own tile is examined
        {5.5, 1.5, false},  // behind it
        {5.5, 3.5, true},   // below it
        {7.5, 0.5, false},  // the column walk crosses row 1 at column 3
        {4.5, 0.2, true},   // passes above
        {8.5, 1.5, false},  // beyond the level's edge
        {0.5, -0.5, true},  // truncation toward zero keeps row -0.5 in row 0
        {0.5, -1.5, false}, // a row outside
    };
    for (auto const& c : cases)
        EXPECT_EQ(eye.sees_target(c.x, c.y), c.seen) << c.x << ", " << c.y;
}

TEST_F(sight, a_door_is_transparent_from_its_second_state) {
    add_level(0, {"....."});
    auto& door = *levels[0]->tile(2, 0);
    std::uint16_t const flags = Level::door | wall_flags;
    door.flags = {flags, flags};
    Thing& eye = add_thing(0.5, 0.5);
    // States 0 and 1 are the only ones in which a door is still opaque; a door that is nearly shut
    // again, at 255, can be seen through.
    for (int state : {0, 1, 2, 33, 224, 255}) {
        door.door_state = static_cast<std::uint8_t>(state);
        EXPECT_EQ(eye.sees_target(4.5, 0.5), state >= 2) << state;
    }
}

class random_place : public world_fixture {};

TEST_F(random_place, finds_a_free_tile_out_of_sight) {
    add_level(0, {
                     "#########",
                     "#...#...#",
                     "#...#...#",
                     "#########",
                 });
    add_player(1.5, 1.5);
    Thing& thing = add_thing(0, 0);
    // The tile depends on the random numbers, so only its properties are checked. The player
    // stands in the left room, so a hidden tile has to lie in the right one, from x = 5 on, and
    // the object goes to the tile's centre.
    thing.place_random();
    EXPECT_GE(thing.x, 5.0);
    EXPECT_EQ(thing.x - static_cast<int>(thing.x), 0.5);
    EXPECT_FALSE(thing.check_collisions());
    EXPECT_FALSE(thing.sees_target(player->x, player->y));
    EXPECT_GE(thing.relocations, 1);
}

// Without hidden floor the random tries must end: the object goes to a free tile in sight, or,
// with no free tile at all, stays where it was; each fallback says so.
TEST_F(random_place, ends_on_a_level_without_hidden_floor) {
    // In the first level all free tiles are in sight of the player. In the second the player
    // stands on the only open tile, so the object keeps its start at -7, outside the level.
    struct Case {
        std::vector<std::string> rows;
        bool placed;
        std::size_t warnings;
    } const cases[] = {
        {{"#####", "#...#", "#####"}, true, 2},
        {{"###", "#.#", "###"}, false, 3},
    };
    for (auto const& c : cases) {
        // Destroying the level also deletes the last round's objects, so curr_level is cleared
        // with it and no reference from that round may be used again.
        levels[0].reset();
        curr_level = nullptr;
        add_level(0, c.rows);
        add_player(1.5, 1.5);
        Thing& thing = add_thing(-7, -7);
        thing.solid = true;
        test_support::log_recorder log;
        thing.place_random();
        EXPECT_EQ(test_support::lines_at(log, "wrn").size(), c.warnings);
        if (c.placed) {
            EXPECT_FALSE(thing.check_collisions());
            EXPECT_TRUE(thing.sees_target(player->x, player->y));
        } else {
            EXPECT_EQ(thing.x, -7);
            EXPECT_EQ(thing.y, -7);
        }
    }
}

// An independent mt11213b: 32-bit words, 351 of state, the tempering of its kind.
class reference_twister {
public:
    reference_twister() {
        // The default seed. The loop below relies on unsigned arithmetic wrapping at 32 bits.
        state_[0] = 5489;
        for (std::uint32_t i = 1; i < n; ++i)
            state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + i;
    }
    std::uint32_t next() {
        // The index starts at n, so the first call already mixes the state before it returns a
        // word.
        if (index_ == n) twist();
        std::uint32_t y = state_[index_++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x31b6ab00u;
        y ^= (y << 15) & 0xffe50000u;
        return y ^ (y >> 17);
    }

private:
    // The generator's name follows from its size: 351 words of 32 bits less the 19 low bits that
    // the twist masks off give 11213.
    static constexpr std::uint32_t n = 351, m = 175;
    void twist() {
        // The words are replaced in place and the ascending order matters: from i = 176 on, (i +
        // m) % n refers to words already renewed in this pass, and the last step takes its low
        // bits from the new word 0.
        for (std::uint32_t i = 0; i < n; ++i) {
            std::uint32_t const y = (state_[i] & 0xfff80000u) | (state_[(i + 1) % n] & 0x7ffffu);
            state_[i] = state_[(i + m) % n] ^ (y >> 1) ^ (y & 1 ? 0xccab8ee7u : 0);
        }
        index_ = 0;
    }
    std::uint32_t state_[n];
    std::uint32_t index_ = n;
};

TEST(rand, follows_the_default_seeded_twister) {
    // The generator is shared with the other tests, so it has to go back to its default seed
    // before it can match a fresh reference.
    reset_rand();
    reference_twister reference;
    // An argument of 0 returns the whole 32-bit word, which may be negative as an int. A thousand
    // draws pass the 351 words of state twice, so the twist is checked as well.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(static_cast<std::uint32_t>(rand(0)), reference.next()) << i;
    for (int n : {1, 7, 100001, 2147483647}) {
        // Each call to rand uses exactly one word, which keeps both generators in step. The
        // remainder is taken unsigned, since a word with its top bit set would give a negative
        // result as an int.
        std::uint32_t const v = reference.next();
        EXPECT_EQ(rand(n), static_cast<int>(v % static_cast<std::uint32_t>(n)));
    }
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(rand(1), 0);
}

TEST(get_distance, longer_side_plus_half_the_shorter) {
    // For (3, -4) this gives 4 + 3 / 2 = 5.5, where the true length is 5. Signs and the order of
    // the sides do not matter, and the values are exact in binary, so == is enough.
    struct Case {
        double dx, dy, distance;
    } const cases[] = {{3, -4, 5.5}, {-4, 3, 5.5}, {0, 0, 0}, {-2, 0, 2}, {1, 1, 1.5}, {0.5, -0.25, 0.625}};
    for (auto const& c : cases)
        EXPECT_EQ(get_distance(c.dx, c.dy), c.distance) << c.dx << ", " << c.dy;
}

} // namespace
