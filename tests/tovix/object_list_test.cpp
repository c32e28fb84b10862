/*
 * Exercises the circular object list through its links, ownership and removal marks, then the
 * table that makes and reads objects by type code. Most tests use the shared per-level lists in
 * objects, which the fixture clears before and after a test, so members left behind are deleted
 * there. Deletions show in Thing::destroyed, a counter that runs on between tests, so a test notes
 * its value first and compares the difference.
 */
#include "game/tovix/objects/world_objects.hpp"
#include "tovix/object_world.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

using namespace tovix_test;

// The addresses come out front to back, so one comparison checks membership and order; a member
// marked removed does not appear.
std::vector<TovixObject*> walk(ObjectList& list) {
    std::vector<TovixObject*> seen;
    for (TovixObject& object : list)
        seen.push_back(&object);
    return seen;
}

class object_list : public object_world {};

TEST_F(object_list, add_links_at_the_front_and_moves_an_object_between_lists) {
    ObjectList& a = objects[3];
    ObjectList& b = objects[4];
    auto* first = new Thing;
    auto* second = new Thing;
    a.add(first);
    a.add(second);
    EXPECT_EQ(walk(a), (std::vector<TovixObject*>{second, first}));
    // No remove call comes first: add itself has to take the object out of a.
    b.add(first);
    EXPECT_EQ(walk(a), (std::vector<TovixObject*>{second}));
    EXPECT_EQ(walk(b), (std::vector<TovixObject*>{first}));
    // The raw links close the circle through the head, which is no object.
    EXPECT_EQ(b.next->next, &b);
    EXPECT_EQ(b.prev->prev, &b);
    EXPECT_EQ(b.next->get_object(), first);
    EXPECT_EQ(b.get_object(), nullptr);
}

TEST_F(object_list, remove_leaves_a_lone_node_that_the_caller_owns) {
    ObjectList& list = objects[3];
    auto* thing = new Thing;
    list.add(thing);
    list.add(new Thing);
    int const destroyed = Thing::destroyed;
    // Unlinking deletes nothing, so from here on the test must free thing itself unless another
    // list takes it.
    list.remove(thing);
    EXPECT_EQ(Thing::destroyed, destroyed);
    EXPECT_EQ(walk(list).size(), 1u);
    // Deleting it leaves the list alone, and it can join another.
    objects[4].add(thing);
    EXPECT_EQ(walk(objects[4]), (std::vector<TovixObject*>{thing}));
    objects[4].remove(thing);
    EXPECT_TRUE(walk(objects[4]).empty());
    delete thing;
    EXPECT_EQ(walk(list).size(), 1u);
}

TEST_F(object_list, clean_up_deletes_only_the_removed_members_and_keeps_the_order) {
    ObjectList& list = objects[3];
    std::vector<Thing*> things;
    for (int i = 0; i < 5; ++i) {
        things.push_back(new Thing);
        list.add(things.back());
    }
    // Adding at the front makes the order 4, 3, 2, 1, 0; with the even ones marked, 3 and 1 must
    // remain in that order.
    things[0]->removed = things[2]->removed = things[4]->removed = true;
    int const destroyed = Thing::destroyed;
    list.clean_up();
    EXPECT_EQ(Thing::destroyed, destroyed + 3);
    EXPECT_EQ(walk(list), (std::vector<TovixObject*>{things[3], things[1]}));
    // Marked but not cleaned up, the front member is still linked, and get_first has to step over
    // it.
    things[3]->removed = true;
    EXPECT_EQ(list.get_first(), things[1]);
}

TEST_F(object_list, get_first_and_walks_skip_removed_members) {
    ObjectList& list = objects[3];
    EXPECT_EQ(list.get_first(), nullptr);
    auto& back = *new Thing;
    auto& front = *new Thing;
    list.add(&back);
    list.add(&front);
    front.removed = true;
    EXPECT_EQ(list.get_first(), &back);
    EXPECT_EQ(walk(list), (std::vector<TovixObject*>{&back}));
    back.removed = true;
    EXPECT_EQ(list.get_first(), nullptr);
    EXPECT_TRUE(walk(list).empty());
}

TEST_F(object_list, a_head_deletes_its_members_when_cleared_or_destroyed) {
    int const destroyed = Thing::destroyed;
    {
        // A head outside objects: the end of its scope deletes two things, and the clear further
        // down adds the third.
        ObjectList list;
        list.add(new Thing);
        list.add(new Thing);
    }
    EXPECT_EQ(Thing::destroyed, destroyed + 2);
    objects[5].add(new Thing);
    objects[5].clear();
    EXPECT_EQ(Thing::destroyed, destroyed + 3);
    EXPECT_EQ(objects[5].next, &objects[5]);
}

TEST_F(object_list, a_walk_does_not_visit_what_is_added_at_the_front_meanwhile) {
    ObjectList& list = objects[3];
    list.add(new Thing);
    list.add(new Thing);
    int visited = 0;
    // The walk moves away from the front, so a corpse added there lies behind it. Two visits add
    // two corpses: 2 visited, 4 in the list. Visiting the new ones would keep the loop going
    // without end.
    for (TovixObject& object : list) {
        ++visited;
        auto* corpse = new Corpse(7);
        corpse->x = object.x;
        list.add(corpse);
    }
    EXPECT_EQ(visited, 2);
    EXPECT_EQ(walk(list).size(), 4u);
}

TEST_F(object_list, set_player_level_chooses_the_levels_list) {
    set_player_level(7);
    EXPECT_EQ(curr_objects, &objects[7]);
    set_player_level(0);
    EXPECT_EQ(curr_objects, &objects[0]);
}

// The factories by code: every class reads its record, and all but the missile, the dying drow, the
// corpse, the item and the explosion also make fresh objects.
TEST_F(object_list, every_class_row_makes_and_reads_objects_of_its_own_code) {
    for (int code = 0; code < num_object_types; ++code) {
        ObjectClass const& row = object_classes[code];
        EXPECT_NE(row.name, nullptr);
        if (auto made = TovixObject::create(code)) {
            EXPECT_EQ(made->get_type(), code) << row.name;
            EXPECT_EQ(made->x, 0);
            EXPECT_FALSE(made->removed);
        }
        if (!row.load) continue;
        std::stringstream record;
        record.put(static_cast<char>(code));
        // Zeros as long as the longest record, a monster's.
        record << std::string(55, '\0');
        auto loaded = TovixObject::load(record);
        ASSERT_NE(loaded, nullptr) << row.name;
        EXPECT_EQ(loaded->get_type(), code) << row.name;
    }
    // The first five codes have a class but make no fresh objects; the others belong to no class,
    // 34 being one past the light sphere's 33.
    for (int code : {2, 4, 5, 8, 15, -1, 34, 255})
        EXPECT_EQ(TovixObject::create(code), nullptr) << code;
    auto sphere = TovixObject::create(LightSphere::type_code);
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->get_picture(), 209);
}

TEST_F(object_list, load_ends_a_list_at_the_end_byte_an_unknown_code_and_the_end_of_data) {
    // One input for each ending: 0xFF is the end byte, 0x22 is code 34, and the last holds no
    // data.
    for (std::string const bytes : {"\xFF", "\x22", ""}) {
        std::istringstream in(bytes);
        EXPECT_EQ(TovixObject::load(in), nullptr) << bytes.size();
    }
    // A record cut short is damage, not the end of the list.
    std::istringstream innkeeper(std::string(1, '\1') + std::string(9, '\0'));
    // The nine zero bytes cover the version byte and x, so the data stops where y should begin.
    EXPECT_THROW(TovixObject::load(innkeeper), tavrenk::data_error);
}

} // namespace
