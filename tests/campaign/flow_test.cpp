// The world update's passes and step triggers, level changes with their clearing and repopulation,
// the story events and the quest list's texts.
#include "game/campaign/game_flow.hpp"
#include "game/campaign/game_loop.hpp"
#include "game/creatures/monster.hpp"
#include "game/persons/person.hpp"
#include "game/world/events.hpp"
#include "game/world/update.hpp"
#include "support/shell_fixture.hpp"
#include "support/world_builder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace world_test;

namespace {

// An object that reports its pass calls to a shared journal and can act during them.
struct Probe : Thing {
    Probe(std::string name_, std::vector<std::string>& journal_)
        : name(std::move(name_)), journal(journal_) {}
    void pre_update() override { call("pre", on_pre); }
    void update() override { call("update", on_update); }
    void post_update() override { call("post", on_post); }

    // The entry is written before the action runs, so the journal shows the order in which visits
    // begin, even when the action removes this object or adds others.
    void call(char const* pass, std::function<void()> const& act) {
        journal.push_back(name + " " + pass);
        if (act) act();
    }

    std::string name;
    std::vector<std::string>& journal;
    std::function<void()> on_pre, on_update, on_post;
};

class passes : public world_fixture {
protected:
    passes() { add_level(0, {"......", "......"}); }
    // The object list takes over the new probe and deletes it once it is removed, so the returned
    // reference is good only until then. A new object goes to the front of the list: of two
    // probes, the one made last is visited first.
    Probe& probe(std::string name) {
        auto* p = new Probe(std::move(name), journal);
        curr_objects->add(p);
        return *p;
    }
    std::vector<std::string> journal;
};

// b is made first, so a stands in front of it. a marks itself in its pre-update and gets no
// further call, while b runs through its three passes. In the second round c stands in front of b
// and removes it during the update pass before b's turn, so b has a "pre" entry but no "update".
TEST_F(passes, run_front_to_back_and_skip_what_is_removed) {
    Probe& b = probe("b");
    Probe& a = probe("a");
    // Removed in pre-update by itself, and b removed by a earlier in the update pass.
    a.on_pre = [&] { a.removed = true; };
    int const destroyed = Thing::destroyed;
    curr_level->update();
    EXPECT_EQ(journal, (std::vector<std::string>{"a pre", "b pre", "b update", "b post"}));
    EXPECT_EQ(Thing::destroyed, destroyed + 1) << "a is deleted before the post-update pass";
    journal.clear();
    Probe& c = probe("c");
    c.on_update = [&] { b.removed = true; };
    curr_level->update();
    EXPECT_EQ(journal, (std::vector<std::string>{"c pre", "b pre", "c update", "c post"}));
    EXPECT_EQ(count_objects(8), 1);
}

// New objects go in front of the one being visited, where the running pass has already been. The
// probe made in pre-update therefore starts with "update", and the one made in update starts with
// "post", ahead of the older two.
TEST_F(passes, an_object_made_during_a_pass_is_first_visited_by_the_next) {
    Probe& shooter = probe("shooter");
    shooter.on_pre = [&] { probe("fired in pre"); };
    shooter.on_update = [&] { probe("fired in update"); };
    curr_level->update();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"shooter pre", "fired in pre update", "shooter update",
                                        "fired in update post", "fired in pre post", "shooter post"}));
}

TEST_F(passes, a_step_trigger_fires_once_per_entry_into_its_tile) {
    Player& hero = add_player(1.5, 0.5);
    // A step trigger that toggles its own door state: 0 and 1 alternate with every firing.
    Level::Tile& step = *curr_level->tile(2, 0);
    step.flags = {Level::step_trigger, Level::step_trigger};
    step.kind = Level::door_trigger;
    // Moves the hero, runs one update and reports whether the door state changed. Because the
    // state toggles, two firings in one update would cancel out and read as none.
    auto fired_after = [&](double x) {
        std::uint8_t const before = step.door_state;
        hero.x = x;
        update_world();
        return step.door_state != before;
    };
    EXPECT_FALSE(fired_after(1.5));
    // From tile 1 into tile 2, the first entry. 2.6 is still tile 2, and 3.5 leaves it so that the
    // next 2.5 counts as an entry again.
    EXPECT_TRUE(fired_after(2.5));
    EXPECT_FALSE(fired_after(2.6)) << "standing on it";
    EXPECT_FALSE(fired_after(3.5));
    EXPECT_TRUE(fired_after(2.5)) << "back on it";
    // A trigger bumped in the update that enters a step tile is lost; elsewhere it fires, and a
    // position outside the level sets off nothing.
    Level::Tile& bumped = *curr_level->tile(5, 1);
    bumped.flags = {Level::bump_trigger, Level::bump_trigger};
    bumped.kind = Level::door_trigger;
    hero.x = 3.5;
    update_world();
    // The bump is set by hand through these globals; they keep naming tile (5, 1) until trigger_x
    // changes below.
    trigger_hit_flag = true;
    trigger_x = 5;
    trigger_y = 1;
    EXPECT_TRUE(fired_after(2.5));
    EXPECT_EQ(bumped.door_state, 0);
    EXPECT_FALSE(trigger_hit_flag);
    // The hero already stands on the step tile, so no step trigger gets in the way and the same
    // bump now fires: the door state goes from 0 to 1.
    trigger_hit_flag = true;
    EXPECT_FALSE(fired_after(2.5));
    EXPECT_EQ(bumped.door_state, 1);
    trigger_hit_flag = true;
    // Column 60 is beyond the six columns of the level. The flag must still be cleared, or the
    // bump would wait for a later update.
    trigger_x = 60;
    update_world();
    EXPECT_FALSE(trigger_hit_flag);
    EXPECT_EQ(bumped.door_state, 1);
}

// The first update leaves three entries, one for each pass over the creature. With the hero at 0
// hit points the second adds none, so the journal stays at 3.
TEST_F(passes, a_dead_player_alone_moves_and_the_frame_stands_still) {
    Player& hero = add_player(1.5, 0.5);
    probe("creature");
    update_world();
    EXPECT_EQ(curr_frame, 1);
    hero.hit_points = 0;
    update_world();
    EXPECT_EQ(curr_frame, 1);
    EXPECT_EQ(journal.size(), 3u);
}

// A world of levels 0 to 52, each a 20 x 20 floor whose east half a wall hides from the west, with a
// player on level 0.
class levels_fixture : public world_fixture {
protected:
    // The wall fills column 10 of rows 0 to 18; row 19 is open from side to side, so the halves
    // are still joined there.
    levels_fixture() {
        std::vector<std::string> rows(19, std::string(10, '.') + "#" + std::string(9, '.'));
        rows.emplace_back(20, '.');
        for (int n = 0; n < num_level_files; ++n)
            add_level(n, rows);
        hero = &add_player(2.5, 2.5);
    }
    std::vector<Object*> all_of(int type) {
        std::vector<Object*> found;
        for (auto& object : *curr_objects)
            if (object.get_type() == type) found.push_back(&object);
        return found;
    }
    Object& add(int type, double x, double y) {
        auto object = Object::create(type);
        Object& o = *object;
        curr_objects->add(std::move(object));
        o.x = x;
        o.y = y;
        return o;
    }
    Player* hero;
};

// Seven beetles are filled up to ten, while twelve stay twelve: the level is topped up but not
// thinned out.
TEST_F(levels_fixture, arriving_tops_the_level_up_out_of_sight) {
    struct Case {
        int beetles_there;
        int beetles_after;
    };
    for (Case const c : {Case{7, 10}, Case{12, 12}}) {
        // The hero has to be elsewhere before level 1 is cleared, since emptying the list it
        // stands in would take the hero with it.
        move_player_to_level(2, 2.5, 2.5);
        levels[1]->objects.clear();
        // Makes level 1 current so that add() fills its list. The switch back to 2 below lets the
        // real move start from the level the hero is on.
        set_player_level(1);
        for (int i = 0; i < c.beetles_there; ++i)
            add(type::beetle, 15.5, 0.5 + i);
        set_player_level(2);
        move_player_to_level(1, 2.5, 2.5);
        EXPECT_EQ(count_objects(type::beetle), c.beetles_after) << c.beetles_there;
        EXPECT_EQ(count_objects(type::slime), 1);
    }
    // Leaving level 1 sweeps its creatures; the player comes back to a fresh set placed where it
    // cannot see them.
    move_player_to_level(0, 2.5, 2.5);
    for (auto& object : levels[1]->objects)
        ADD_FAILURE() << "type " << object.get_type() << " stayed";
    move_player_to_level(1, 2.5, 2.5);
    EXPECT_EQ(count_objects(type::beetle), 10);
    EXPECT_EQ(count_objects(type::slime), 1);
    for (auto& object : *curr_objects)
        if (&object != hero) {
            EXPECT_FALSE(object.sees_player()) << object.x << ", " << object.y;
        }
}

TEST_F(levels_fixture, leaving_removes_passing_objects_but_not_items) {
    set_player_level(4);
    curr_objects->add(hero);
    for (int type : {5, 39, 15, 2, 8})
        curr_objects->add(std::make_unique<Thing>(type));
    Object& beetle_there = add(type::beetle, 10.5, 10.5);
    move_player_to_level(0, 2.5, 2.5);
    set_player_level(4);
    for (int type : {5, 39, 15, 2})
        EXPECT_EQ(count_objects(type), 0) << type;
    EXPECT_EQ(count_objects(8), 1);
    EXPECT_FALSE(beetle_there.removed) << "level 4 is not swept";
}

// Both things lie exactly where the hero arrives. The solid one has to give way and must end up
// out of the hero's sight, not just beside it.
TEST_F(levels_fixture, arrival_pushes_solid_objects_off_the_spot) {
    set_player_level(5);
    Thing& blocker = *new Thing(9);
    blocker.solid = true;
    blocker.x = blocker.y = 5.5;
    curr_objects->add(&blocker);
    Thing& item = *new Thing(8);
    item.x = item.y = 5.5;
    curr_objects->add(&item);
    set_player_level(0);
    move_player_to_level(5, 5.5, 5.5);
    EXPECT_NE(std::pair(blocker.x, blocker.y), std::pair(5.5, 5.5));
    EXPECT_FALSE(blocker.sees_player());
    EXPECT_EQ(std::pair(item.x, item.y), std::pair(5.5, 5.5));
}

TEST_F(levels_fixture, creatures_heal_on_arrival) {
    set_player_level(5);
    auto& creature = dynamic_cast<Monster&>(add(type::beetle, 15.5, 15.5));
    creature.hit_points = 1;
    set_player_level(0);
    move_player_to_level(5, 2.5, 2.5);
    EXPECT_EQ(creature.hit_points, creature.get_max_hit_points());
}

TEST_F(levels_fixture, the_special_levels_follow_their_quests) {
    // Level 8: the mother appears once when her quest is at 2.
    quest_stages[4] = 2;
    move_player_to_level(8, 2.5, 2.5);
    EXPECT_EQ(quest_stages[4], 3);
    auto persons = all_of(Person::type_code);
    ASSERT_EQ(persons.size(), 1u);
    EXPECT_EQ(dynamic_cast<Person&>(*persons[0]).index, 30);
    // x 37.5 lies beyond the 20 columns of this floor, so the place is a fixed one that does not
    // depend on the level's size.
    EXPECT_EQ(std::pair(persons[0]->x, persons[0]->y), std::pair(37.5, 2.5));
    move_player_to_level(8, 2.5, 2.5);
    EXPECT_EQ(all_of(Person::type_code).size(), 1u);
    // Level 35 raises the Celestia quest to 8, never lowers it.
    for (auto [before, after] : {std::pair{0, 8}, {7, 8}, {8, 8}, {9, 9}}) {
        // The result is the larger of the old stage and 8: 0, 7 and 8 give 8, and 9 stays 9.
        quest_stages[5] = before;
        move_player_to_level(35, 2.5, 2.5);
        EXPECT_EQ(quest_stages[5], after) << before;
    }
    // Level 50 repopulates while the ghost lives; leaving it with no ghost ends that quest.
    quest_stages[11] = 1;
    move_player_to_level(50, 2.5, 2.5);
    EXPECT_EQ(count_objects(type::slime), 10);
    Object& ghost = add(1, 18.5, 18.5);
    move_player_to_level(0, 2.5, 2.5);
    EXPECT_EQ(quest_stages[11], 1) << "the ghost is still there";
    // The ghost goes while the hero is away. The quest is still at 1 then and moves on when the
    // hero next leaves level 50.
    ghost.removed = true;
    move_player_to_level(50, 2.5, 2.5);
    // Slimes left over from this visit could be counted at the end; with them gone, zero there
    // shows that no new ones came.
    remove_objects(type::slime);
    move_player_to_level(0, 2.5, 2.5);
    EXPECT_EQ(quest_stages[11], 2);
    move_player_to_level(50, 2.5, 2.5);
    EXPECT_EQ(count_objects(type::slime), 0);
}

// Three floor tiles cannot hold ten beetles out of sight, so placing must give up instead of
// searching on. The hero still arrives on its spot.
TEST_F(levels_fixture, a_crowded_level_takes_fewer_creatures) {
    levels[1] = draw_level({"#####", "#...#", "#####"});
    move_player_to_level(1, 1.5, 1.5);
    EXPECT_LT(count_objects(type::beetle), 10);
    EXPECT_EQ(hero->x, 1.5);
}

TEST_F(levels_fixture, a_move_to_an_empty_slot_leaves_the_player) {
    levels[13].reset();
    move_player_to_level(13, 2.5, 2.5);
    EXPECT_EQ(player_level, 0);
    EXPECT_EQ(curr_objects->get_first(), hero);
}

TEST_F(levels_fixture, the_palace_floor_gets_dirty_in_one_event) {
    Level::Tile& palace = *curr_level->tile(3, 3);
    palace.flags = {Level::switchable, Level::switchable};
    // Set up like the palace tile except for its tag of 2, which is what keeps event 2 from
    // switching it.
    Level::Tile& tagged = *curr_level->tile(4, 3);
    tagged.flags = palace.flags;
    tagged.tag = 2;
    trigger_script_event(2);
    EXPECT_EQ(palace.own_frame, 1);
    EXPECT_EQ(tagged.own_frame, 0);
    // Events 1 to 3 and unknown numbers touch nothing else here.
    for (int n : {3, 5, -1})
        trigger_script_event(n);
    EXPECT_EQ(palace.own_frame, 1);
    trigger_script_event(1);
    EXPECT_EQ(player_level, 44);
    EXPECT_EQ(std::pair(hero->x, hero->y), std::pair(1.5, 1.5));
}

// Each pair is a quest and its stage; quests not named are at 0. Quest 0 has a line even at 0, so
// cases that want it silent put it at 7 or -1.
TEST(quest_list, shows_the_lines_of_the_stages_under_way) {
    struct Case {
        std::vector<std::pair<int, int>> stages;
        std::vector<std::string> lines;
    };
    Case const cases[] = {
        {{}, {"Seek word of your mentor Calesstra in Inorilyrr."}},
        {{{0, 7}}, {}},
        {{{0, 2}, {5, 2}}, {"Rescue Calesstra from the temple of the Cult of Light."}},
        {{{0, 7}, {5, 4}, {3, 4}}, {}},
        {{{0, 4}, {3, 3}, {5, 7}},
         {"Rescue Calesstra from the Grand Inquisitor in Mannheim.",
          "Get magic mirror from Silaz in beastman village.",
          "Bring sword, shield, helmet and armor of Saint Alarich the Darkslayer to the summit of High "
          "Mountain."}},
        {{{0, 7}, {8, 3}, {11, 1}, {13, 1}, {10, 1}, {12, 1}},
         {"Clean the palace.", "Eliminate ghost from orcish mine.",
          "Find drum south of Inorilyrr and return to musician in beastman village."}},
        {{{0, -1}, {2, 7}, {1, 1}},
         {"Find ten magic mushrooms and bring them to Mounar in Inorilyrr magic guild.",
          "Bring Nulavdra of the Inorilyrr magic guild a sack of fertilizer."}},
    };
    for (Case const& c : cases) {
        quest_stages.fill(0);
        for (auto [quest, stage] : c.stages)
            quest_stages[quest] = stage;
        auto const texts = active_quests();
        std::vector<std::string> const shown(texts.begin(), texts.end());
        EXPECT_EQ(shown, c.lines);
    }
    // This test has no fixture to reset the global stages, so it leaves them at zero itself.
    quest_stages.fill(0);
}

TEST(quest_record, of_a_new_game_is_64_zero_bytes) {
    // The stages start at 3, so zeros in the output can only come from the clearing.
    quest_stages.fill(3);
    clear_quest_state();
    std::ostringstream out;
    save_quest_state(out);
    EXPECT_EQ(out.str(), std::string(64, '\0'));
}

// The events that speak run over the shell.
class story_events : public game_test::Shell, protected world_builder {
protected:
    void SetUp() override {
        Shell::SetUp();
        add_level(0, {"......", "......"});
        // 20 by 8, so that the place of banishment, (12.5, 2.5), lies inside the level.
        add_level(43, std::vector<std::string>(8, std::string(20, '.')));
        hero = &add_player(1.5, 1.5);
    }
    // Runs the event, answering the given number of message boxes.
    void run(int event, int boxes) {
        // One key press is queued for each expected box. An event that shows fewer boxes leaves
        // presses behind, and done() then returns false.
        test_support::scripted_input input;
        for (int i = 0; i < boxes; ++i)
            input.key_down(SDLK_SPACE);
        trigger_script_event(event);
        EXPECT_TRUE(input.done()) << "event " << event << ": fewer boxes than expected";
    }
    Player* hero = nullptr;
};

TEST_F(story_events, the_banishment_happens_once) {
    quest_stages[0] = 6;
    run(0, 1);
    EXPECT_EQ(quest_stages[0], 7);
    EXPECT_EQ(player_level, 43);
    EXPECT_EQ(std::pair(hero->x, hero->y), std::pair(12.5, 2.5));
    // The hero is moved so that a second banishment would show: it would put x back to 12.5.
    hero->x = 5.5;
    run(0, 0);
    EXPECT_EQ(hero->x, 5.5);
    EXPECT_EQ(quest_stages[0], 7);
}

TEST_F(story_events, the_brush_cleans_dirty_palace_tiles_only) {
    auto dirty = [](Level::Tile& tile) {
        tile.flags = {Level::switchable, Level::switchable};
        tile.own_frame = 1;
    };
    Level::Tile& here = *curr_level->tile(1, 1);
    Level::Tile& other = *curr_level->tile(4, 1);
    dirty(here);
    dirty(other);
    // The hero at (1.5, 1.5) stands on tile (1, 1), so this cleans the first of the two tiles; the
    // quest waits for the last one.
    run(4, 1);
    EXPECT_EQ(here.own_frame, 0);
    EXPECT_EQ(quest_stages[8], 0) << "one dirty tile is left";
    // Already clean: a box and nothing else.
    run(4, 1);
    EXPECT_EQ(here.own_frame, 0);
    hero->x = 4.5;
    run(4, 1);
    EXPECT_EQ(other.own_frame, 0);
    // The other ten tiles are not switchable and do not count, so with (1, 1) and (4, 1) clean the
    // quest goes to 2.
    EXPECT_EQ(quest_stages[8], 2);
    // Outside the level nothing happens at all.
    hero->x = 40;
    run(4, 0);
}

} // namespace
