// What entering a level places, on the compiled maps.
#include "game/items/inventory.hpp"
#include "game/tovix/creatures/monster.hpp"
#include "game/tovix/entry_scripts.hpp"
#include "game/tovix/objects/world_objects.hpp"
#include "game/tovix/persons/person.hpp"
#include "game/tovix/player/player.hpp"
#include "game/tovix/update.hpp"
#include "game/tovix/world/difficulty.hpp"
#include "support/log_lines.hpp"
#include "support/scripted_input.hpp"
#include "support/shell_fixture.hpp"
#include "tovix/object_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using namespace tovix_test;
namespace shared = tavrenk::korvanthine;
using shared::Inventory;

// Runs the entry scripts on the compiled maps and compares what they place with the table of rows,
// the conditions of single rows and the totals of whole first visits. Quest stages, inventory and
// the visited flag are set first; arrive() then empties the level and puts the player there,
// run_entry_script() or enter_level() fills it, and placed() reads the result. These inputs are
// globals that outlast a case, so the loops over rows and levels set them anew each time. Keys for
// the texts are queued before the entry.
class level_entry : public object_world_on<game_test::Shell> {
protected:
    void SetUp() override {
        Shell::SetUp();
        // Saved because the test of the rows overwrites this global with five settings in turn.
        saved_difficulty_ = shared::difficulty;
        load_maps();
        heroine = new Player();
        player = heroine;
        curr_objects->add(heroine);
    }
    void TearDown() override {
        shared::difficulty = saved_difficulty_;
        Shell::TearDown();
    }

    // The player alone on the level at the first arrival cell beside one of its tunnel ends, where a
    // level's entry would put it.
    void arrive(int level) {
        // She is taken out first so that clearing the level does not take her with it, and is
        // added again after set_player_level() has made the new level current.
        ObjectList::remove(heroine);
        objects[level].clear();
        set_player_level(level);
        curr_objects->add(heroine);
        // This place stands when the level has no tunnel end with a free neighbour.
        heroine->x = heroine->y = 1.5;
        for (TunnelEnd const& end : tunnel_table) {
            if (end.level != level || end.x < 0) continue;
            // Neighbours are tried right, left, down, up, and one with any of the low four effect
            // bits set is passed over. With an end at (10, 7) whose right side is blocked and left
            // side open, she stands at (9.5, 7.5).
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                if (curr_map->contains(end.x + dx, end.y + dy) &&
                    !(curr_map->get_effect(end.x + dx, end.y + dy) & 0x0F)) {
                    heroine->x = end.x + dx + 0.5;
                    heroine->y = end.y + dy + 0.5;
                    return;
                }
        }
    }

    // The level's objects other than the player.
    std::vector<TovixObject*> placed() const {
        std::vector<TovixObject*> found;
        for (TovixObject& object : *curr_objects)
            if (&object != player) found.push_back(&object);
        return found;
    }

    Player* heroine = nullptr;

private:
    int saved_difficulty_ = 0;
};

// The stages at which a row applies.
void meet(When const& when) {
    quest_stages.fill(0);
    // A row that applies below stage 3 gets stage 2; any other gets its own stage. The visit and
    // the held items are not set here, so the caller sees to them.
    int const below = when.compare == Compare::below ? 1 : 0;
    quest_stages[when.quest] = when.stage - below;
}

int item_kind(TovixObject const& object) {
    auto const* item = dynamic_cast<InventoryObject const*>(&object);
    // -1 stands for anything that is not an item, so a result of 0 or more means an item.
    return item ? item->item : -1;
}

bool is_what(TovixObject const& object, What const& what) {
    switch (what.kind) {
    case Kind::object:
    case Kind::dying_drow:
        return object.get_type() == what.code;
    case Kind::item:
        return item_kind(object) == what.code;
    case Kind::corpse:
        // Corpses share one type code, so the picture tells them apart.
        return object.get_type() == Corpse::type_code && object.get_picture() == what.code;
    default:
        return false;
    }
}

TEST_F(level_entry, every_row_places_its_objects_where_it_says_with_hit_points_by_difficulty) {
    for (int level_of_difficulty = 0; level_of_difficulty < 5; ++level_of_difficulty) {
        shared::difficulty = level_of_difficulty;
        for (EntryRow const& row : entry_rows()) {
            if (row.what.kind == Kind::message || row.what.kind == Kind::narration) continue;
            std::string const where = "level " + std::to_string(row.level) + " row at (" +
                                      std::to_string(row.where.x) + ", " + std::to_string(row.where.y) +
                                      ") difficulty " + std::to_string(level_of_difficulty);
            meet(row.when);
            // Held items can lower the number a row places, so an inventory left from an earlier
            // row would upset the count.
            Inventory::clear();
            level_info[row.level].visited = row.when.visit == Visit::later;
            arrive(row.level);
            test_support::scripted_input input;
            for (int i = 0; i < 3; ++i)
                input.key_down(SDLK_SPACE);
            run_entry_script(row.level);

            std::vector<TovixObject*> mine;
            for (TovixObject* object : placed())
                if (is_what(*object, row.what)) mine.push_back(object);
            // A row asks either for a number of random cells or for a grid: 3 columns by 2 rows
            // expect 6 objects.
            int const expected = row.where.random > 0 ? row.where.random : row.where.columns * row.where.rows;
            // At least, not exactly, because another row of the level may place the same kind.
            ASSERT_GE(static_cast<int>(mine.size()), expected) << where;
            for (TovixObject* object : mine) {
                EXPECT_FALSE(object->removed) << where;
                if (auto const* monster = dynamic_cast<Monster const*>(object)) {
                    EXPECT_EQ(monster->hit_points, scale_by_difficulty(monster->get_max_hit_points()))
                        << where;
                    EXPECT_GT(monster->hit_points, 0) << where;
                }
                if (row.where.random > 0) {
                    EXPECT_FALSE(object->sees_player()) << where;
                }
            }
            for (int k = 0; k < expected && row.where.random == 0; ++k) {
                double const x = row.where.x_of(k), y = row.where.y_of(k);
                EXPECT_TRUE(std::any_of(mine.begin(), mine.end(),
                                        [&](TovixObject* o) { return o->x == x && o->y == y; }))
                    << where << ": nothing at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST_F(level_entry, rows_apply_by_visit_quest_stage_and_the_items_held) {
    auto const row_of = [](int level, int code) {
        auto const rows = entry_rows();
        // Gives a copy of the first match. The level and code must occur in the table, since the
        // search result is used as it is.
        return *std::find_if(rows.begin(), rows.end(),
                             [&](EntryRow const& r) { return r.level == level && r.what.code == code; });
    };
    EntryRow const brother = row_of(2, 4), eggs = row_of(15, 12), child = row_of(0, 25),
                   dwarves = row_of(4, 0), frost_king = row_of(20, 29);
    quest_stages.fill(0);
    EXPECT_EQ(placements(brother, true), 1);
    EXPECT_EQ(placements(brother, false), 0);
    EXPECT_EQ(placements(eggs, false), 10);
    Inventory::add(12, 4);
    EXPECT_EQ(placements(eggs, false), 6) << "only the eggs still missing";
    Inventory::add(12, 10);
    EXPECT_EQ(placements(eggs, false), 0);
    quest_stages[3] = 3;
    // With nothing held, ten eggs would be missing again; the stage alone now keeps them away.
    Inventory::clear();
    EXPECT_EQ(placements(eggs, false), 0) << "once the cook has them";
    EXPECT_EQ(placements(child, false), 0);
    quest_stages[3] = 4;
    EXPECT_EQ(placements(child, false), 1);
    EXPECT_EQ(placements(dwarves, false), 50);
    quest_stages[1] = 2;
    EXPECT_EQ(placements(dwarves, false), 0);
    quest_stages[2] = 3;
    EXPECT_EQ(placements(frost_king, false), 1);
    Inventory::add(80, 1);
    EXPECT_EQ(placements(frost_king, false), 0) << "its gem is held";
    quest_stages[2] = 4;
    // With the gem gone from the inventory, stage 4 by itself rules the frost king out.
    Inventory::clear();
    EXPECT_EQ(placements(frost_king, false), 0);
}

// The objects of a first visit at the start of the campaign, by level: the random population, the
// scripts' random creatures and items, and their fixed placements. Levels 1, 2 and 26 tell the
// player something first.
TEST_F(level_entry, each_level_is_filled_on_its_first_visit) {
    // Level 14's 48, for example, are the 30 black rays and 18 items that its own test counts.
    constexpr std::array<int, num_levels> filled{5,  40, 11, 46, 50,  25, 13, 36, 40, 50, 70,
                                                 20, 31, 10, 48, 110, 40, 15, 10, 48, 21, 36,
                                                 21, 22, 17, 0,  6,   0,  0,  0,  0,  0};
    for (int level = 0; level < num_levels; ++level) {
        quest_stages.fill(0);
        Inventory::clear();
        level_info[level].visited = false;
        arrive(level);
        test_support::scripted_input input;
        input.key_down(SDLK_SPACE);
        enter_level(level);
        // The key is queued for every level, so whether it was consumed tells whether the entry
        // showed a text.
        EXPECT_EQ(input.done(), level == 1 || level == 2 || level == 26) << "level " << level;
        auto const objects_placed = placed();
        EXPECT_EQ(static_cast<int>(objects_placed.size()), filled[level]) << "level " << level;
        for (TovixObject* object : objects_placed) {
            EXPECT_FALSE(object->removed) << "level " << level << " type " << object->get_type();
            if (auto const* monster = dynamic_cast<Monster const*>(object)) {
                EXPECT_GT(monster->hit_points, 0) << "level " << level << " type " << object->get_type();
            }
        }
        EXPECT_TRUE(level_info[level].visited);
    }
}

TEST_F(level_entry, the_brother_lies_dying_on_the_first_visit_and_dead_afterwards) {
    level_info[2].visited = false;
    arrive(2);
    // Only the first entry tells something.
    test_support::scripted_input input;
    input.key_down(SDLK_SPACE);
    enter_level(2);
    EXPECT_TRUE(input.done()) << "the arrival was told";
    auto const at_his_place = [&] {
        std::map<int, int> types;
        for (TovixObject* object : placed())
            if (object->x == 22.5 && object->y == 4.5) ++types[object->get_type()];
        return types;
    };
    EXPECT_EQ(at_his_place(), (std::map<int, int>{{DyingDrow::type_code, 1}}));
    ObjectList::remove(heroine);
    leave_level(2);
    // This empties the level, so the eleven objects counted below all come from the second entry.
    // The visited flag set by the first entry is what swaps the dying brother for his body.
    arrive(2);
    enter_level(2);
    EXPECT_EQ(at_his_place(), (std::map<int, int>{{Corpse::type_code, 1}}));
    EXPECT_EQ(placed().size(), 11u) << "his body and ten beetles";
}

TEST_F(level_entry, the_drowned_treasury_gains_thirty_black_rays_a_visit) {
    test_support::scripted_input no_texts;
    level_info[14].visited = false;
    arrive(14);
    // The level is not cleared between visits, so the rays add up to 30, 60 and 90 while the 18
    // items of the first visit stay as they are. The player is taken out before leave_level() and
    // put back for the next entry.
    for (int visit = 1; visit <= 3; ++visit) {
        enter_level(14);
        auto const all = placed();
        EXPECT_EQ(std::count_if(all.begin(), all.end(),
                                [](TovixObject* o) { return o->get_type() == type::black_ray; }),
                  30 * visit);
        EXPECT_EQ(std::count_if(all.begin(), all.end(), [](TovixObject* o) { return item_kind(*o) >= 0; }),
                  18)
            << "the treasure only once";
        ObjectList::remove(heroine);
        leave_level(14);
        curr_objects->add(heroine);
    }
}

TEST_F(level_entry, a_blocked_fixed_place_sends_the_monster_to_a_free_cell_with_its_hit_points) {
    test_support::scripted_input no_texts;
    level_info[7].visited = false;
    arrive(7);
    // A solid object on the king's own place forces the move to another cell.
    add_thing(13.5, 17.5).solid = true;
    test_support::log_recorder log;
    run_entry_script(7);
    auto const all = placed();
    auto const king = std::find_if(all.begin(), all.end(),
                                   [](TovixObject* o) { return o->get_type() == type::dwarf_king; });
    ASSERT_NE(king, all.end());
    auto const& monster = dynamic_cast<Monster const&>(**king);
    EXPECT_FALSE(monster.removed);
    // One coordinate may stay the same; the two together must not.
    EXPECT_FALSE(monster.x == 13.5 && monster.y == 17.5);
    // Moving the king must not cost him the scaling by difficulty that a monster at its fixed
    // place gets.
    EXPECT_EQ(monster.hit_points, scale_by_difficulty(monster.get_max_hit_points()));
    EXPECT_GT(monster.hit_points, 0);
    EXPECT_EQ(test_support::lines_at(log, "wrn").size(), 1u);
}

} // namespace
