/*
 * Tests the level tables and the code that reads and fills them. The first three tests check the
 * tables and one pure function; the later ones work on the global level_info and maps. There,
 * use_row puts a one-row map into level 0, empties the lists and states and makes level 0 current,
 * after which a test fills the record by hand or has it counted from the tiles. The last two turn
 * the level states into a byte block and back, and need no map.
 */
#include "game/tovix/world/levels.hpp"

#include "support/log_lines.hpp"
#include "tovix/map_bytes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>
#include <tuple>

namespace {

using namespace tavrenk::korvanthine::tovix;

TEST(tovix_levels, every_level_record_is_a_consistent_table_row) {
    for (int l = 0; l < num_levels; ++l) {
        LevelInfo const& info = level_info[l];
        EXPECT_EQ(info.flags & ~(under_water | bright), 0) << "level " << l;
        // A failed ASSERT leaves the test here, since the loop below uses the count as its bound
        // for reading population.
        ASSERT_LE(info.population_count, max_population) << "level " << l;
        for (int i = 0; i < info.population_count; ++i) {
            EXPECT_TRUE(info.population[i].type >= 0 && info.population[i].type <= 33) << "level " << l;
            EXPECT_GT(info.population[i].count, 0) << "level " << l;
        }
        int defined = 0, doors = 0;
        // The bound is tested first, so a table in use up to its last entry ends the loop without
        // a read past the array. Type 2 marks a door trigger.
        while (defined < max_triggers && info.triggers[defined].type != no_trigger)
            doors += info.triggers[defined++].type == 2;
        for (int i = defined; i < max_triggers; ++i)
            EXPECT_EQ(info.triggers[i].type, no_trigger) << "level " << l << ": a gap before trigger " << i;
        for (int i = 0; i < defined; ++i) {
            TriggerInfo const& t = info.triggers[i];
            EXPECT_TRUE(t.type >= 0 && t.type <= 3) << "level " << l << " trigger " << i;
            EXPECT_TRUE(t.item >= -1 && t.item < 88) << "level " << l << " trigger " << i;
            if (t.type == 3) {
                EXPECT_TRUE(t.param <= 6 || t.param == 99) << "level " << l << " trigger " << i;
            }
        }
        // Door n is the n-th door cell: the table gives flags to exactly as many doors as it has door
        // triggers.
        for (int i = doors; i < max_doors; ++i)
            EXPECT_EQ(info.doors[i].flags, 0) << "level " << l << " door " << i;
        EXPECT_FALSE(info.visited);
    }
}

TEST(tovix_levels, every_tunnel_end_is_named_once_and_the_pairs_join_two_levels) {
    std::set<std::pair<int, int>> named;
    int asking = 0;
    for (std::size_t i = 0; i < tunnel_table.size(); ++i) {
        TunnelEnd const& end = tunnel_table[i];
        EXPECT_TRUE(end.level >= 0 && end.level < num_levels) << "end " << i;
        EXPECT_TRUE(named.emplace(end.level, end.index).second) << "end " << i << " named twice";
        EXPECT_TRUE(end.flag == 0 || end.flag == 1) << "end " << i;
        asking += end.flag;
        // Partners sit next to each other in the table: i ^ 1 flips the lowest bit, so 4 gives 5
        // and 5 gives 4.
        EXPECT_NE(end.level, tunnel_table[i ^ 1].level) << "end " << i << " leads back into its own level";
    }
    EXPECT_EQ(asking, 1) << "only the well asks";
    // The indices of each level count from 0 without a gap.
    for (auto const& [level, index] : named)
        EXPECT_TRUE(index == 0 || named.count({level, index - 1})) << level << "/" << index;
}

TEST(tovix_levels, door_openness_follows_the_state) {
    struct ratio_case {
        int state;
        double ratio;
    };
    // Opening runs through states 1 to 33 as (state - 1) / 32, so 10 gives 9/32. Closing runs from
    // 224 to 255 as (256 - state) / 32, so 247 gives 9/32 as well.
    ratio_case const cases[] = {{0, 0},  {1, 0},   {2, 1 / 32.0}, {10, 9 / 32.0},  {32, 31 / 32.0},
                                {33, 1}, {223, 1}, {224, 1},      {247, 9 / 32.0}, {255, 1 / 32.0}};
    for (auto const& c : cases)
        EXPECT_DOUBLE_EQ(door_open_ratio(static_cast<std::uint8_t>(c.state)), c.ratio) << c.state;
}

TEST(tovix_levels, cell_lookups_read_the_current_levels_first_entry) {
    tovix_test::use_row({0, 29, 29, 61, 0});
    LevelInfo& level = level_info[0];
    level.door_count = 2;
    // Both entries name cell (1, 0) but differ in flags and state, so the results show which one
    // was found: state 10 gives 9/32, where the second entry would give 0.
    level.doors[0] = {0x1A7, 1, 0};
    level.doors[1] = {0x02, 1, 0};
    level.door_states = {10, 0};
    level.switch_count = 1;
    level.switches[0] = {3, 0};
    level.switch_states[0] = 1;
    EXPECT_EQ(find_door(1, 0), 0) << "the first entry at the cell wins";
    // Cell (2, 0) holds the same door tile, but the search goes by the record's entries, not by
    // the tiles.
    EXPECT_EQ(find_door(2, 0), -1);
    EXPECT_DOUBLE_EQ(get_door_open_ratio(1, 0), 9 / 32.0);
    EXPECT_EQ(get_door_flags(1, 0), 0xA7) << "the low 8 bits";
    EXPECT_EQ(get_door_flags(2, 0), 0);
    EXPECT_EQ(get_switch_offset(3, 0), 1);
    EXPECT_EQ(get_switch_offset(0, 0), 0);
    set_player_level(1);
    // use_row set this level's door count to 0 and dropped its map, so neither the doors nor the
    // map of level 0 may show through.
    EXPECT_EQ(find_door(1, 0), -1) << "another level's record";
    EXPECT_EQ(curr_map, nullptr);

    for (int l : {0, 9, 13}) {
        set_player_level(l);
        EXPECT_EQ(get_underwater_flag(), l == 9) << l;
        EXPECT_EQ(get_bright_flag(), l == 13) << l;
    }
}

TEST(tovix_levels, instant_effects_toggle_their_switches) {
    tovix_test::use_row({0});
    LevelInfo& level = level_info[0];
    level.switch_count = 13;
    std::array<std::uint8_t, max_switches> const none{};
    struct toggle_case {
        int effect;
        std::vector<int> toggled;
    };
    toggle_case const cases[] = {
        {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {1, {0, 1}},
        {2, {2, 4, 6}},
        {3, {3, 5}},
        {4, {8, 10}},
        {5, {9, 12}},
        {6, {7, 11}},
        {7, {}},
        {99, {}},
        {-1, {}},
    };
    for (auto const& c : cases) {
        level.switch_states = none;
        EXPECT_EQ(toggle_instant_switches(c.effect), c.effect >= 0 && c.effect <= 6) << c.effect;
        std::vector<int> toggled;
        // The scan covers the whole array, past the 13 counted switches, so that a toggle outside
        // the count would show.
        for (int i = 0; i < max_switches; ++i)
            if (level.switch_states[i]) toggled.push_back(i);
        EXPECT_EQ(toggled, c.toggled) << "effect " << c.effect;
        toggle_instant_switches(c.effect);
        EXPECT_EQ(level.switch_states, none) << "a second pull undoes effect " << c.effect;
    }
    level.switch_count = 0;
    // The result tells whether the effect number is known, not whether a switch changed.
    EXPECT_TRUE(toggle_instant_switches(0));
    EXPECT_EQ(level.switch_states, none) << "effect 0 on a level without switches";
}

TEST(tovix_levels, cells_beyond_the_records_room_are_counted_out_with_a_warning) {
    // 70 door cells (doors are triggers too) and 20 sliding walls.
    std::vector<std::uint8_t> tiles(70, 29);
    // The doors fill x = 0 to 69 and the walls x = 70 to 89, so the last switch kept, number 15,
    // lies at 85.
    tiles.insert(tiles.end(), 20, 61);
    tovix_test::use_row(tiles);
    test_support::log_recorder log;
    calculate_level_constants();
    LevelInfo const& level = level_info[0];
    EXPECT_EQ(level.door_count, max_doors);
    EXPECT_EQ(level.trigger_count, max_triggers);
    EXPECT_EQ(level.switch_count, max_switches);
    EXPECT_EQ(level.doors[63].x, 63);
    EXPECT_EQ(level.switches[15].x, 85);
    auto const warnings = test_support::lines_at(log, "wrn");
    // One warning for each list that ran over (doors, triggers, switches), not one for each cell
    // left out.
    EXPECT_EQ(warnings.size(), 3u);
    for (std::string const& w : warnings)
        EXPECT_NE(w.find("Level 0 has"), std::string::npos) << w;
}

TEST(tovix_levels, a_missing_tunnel_cell_is_logged_and_its_partner_leads_nowhere) {
    tovix_test::use_row({0, 7, 0, 7});
    // Tunnel cells are numbered along the row, so x = 3 here is end 3/3, the partner of 0/0. Level
    // 26 gets no map, which leaves end 26/0 without a cell.
    maps[3] = Map::parse(tovix_test::map_bytes(4, 1, {7, 7, 7, 7}), "four tunnels");
    test_support::log_recorder log;
    calculate_tunnels();
    auto const warnings = test_support::lines_at(log, "wrn");
    EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                        "Level 26 has no tunnel cell 0; its partner leads nowhere."),
              warnings.end());

    // These serve as input and output. The flag starts at 7, which no table entry carries, so a 0
    // afterwards must have been written.
    int x = 1, y = 0, level = 0, flag = 7;
    ASSERT_TRUE(get_tunnel_info(&x, &y, &level, &flag)) << "0/0 leads to 3/3";
    EXPECT_EQ(std::tuple(x, y, level, flag), std::tuple(3, 0, 3, 0));
    struct nowhere_case {
        char const* what;
        int x, y, level;
    };
    nowhere_case const cases[] = {
        {"0/1, whose partner 26/0 has no cell", 3, 0, 0},
        {"a floor cell", 0, 0, 0},
        {"the cell an end without a cell would have", -1, -1, 26},
    };
    for (auto const& c : cases) {
        int cx = c.x, cy = c.y, cl = c.level, cf = 7;
        EXPECT_FALSE(get_tunnel_info(&cx, &cy, &cl, &cf)) << c.what;
        EXPECT_EQ(std::tuple(cx, cy, cl, cf), std::tuple(c.x, c.y, c.level, 7))
            << c.what << " changes nothing";
    }
}

std::string saved_block() {
    std::ostringstream out;
    EXPECT_TRUE(save_level_data(out));
    return out.str();
}

TEST(tovix_levels, a_new_games_level_state_block_is_3616_zero_bytes) {
    for (LevelInfo& info : level_info)
        info.visited = true, info.door_states[3] = 40, info.switch_states[1] = 1, info.trigger_flags[15] = 1;
    // Each kind of state was set to something other than zero above, so a field left out of the
    // clearing would show in the block.
    clear_level_data();
    // 32 levels of 113 bytes: 1 for visited, 64 door states, 16 switch states and 16 trigger flags
    // of 2 bytes.
    EXPECT_EQ(saved_block(), std::string(3616, '\0'));
}

TEST(tovix_levels, level_state_block_round_trips_and_stores_nothing_when_damaged) {
    std::mt19937 random(34);
    for (LevelInfo& info : level_info) {
        info.visited = random() & 1;
        for (auto& s : info.door_states)
            s = static_cast<std::uint8_t>(random());
        // Switch states are kept to 0 and 1, since loading refuses a 2, while door states may take
        // any byte value.
        for (auto& s : info.switch_states)
            s = random() & 1;
        for (auto& f : info.trigger_flags)
            f = static_cast<std::uint16_t>(random());
    }
    std::string const block = saved_block();
    ASSERT_EQ(block.size(), 3616u);
    // Level 5's switch states start at 5 * 113 + 65, its trigger flags 16 bytes later, two bytes each.
    EXPECT_EQ(block[5 * 113 + 65 + 3], char(level_info[5].switch_states[3]));
    EXPECT_EQ(std::uint8_t(block[5 * 113 + 81 + 2]), level_info[5].trigger_flags[1] & 0xFF);

    // Without clearing, a load that did nothing would pass the comparison below.
    clear_level_data();
    std::istringstream in(block);
    ASSERT_TRUE(load_level_data(in));
    EXPECT_EQ(saved_block(), block);

    std::string visited_2 = block;
    // A visited byte of 2 loads as true and is not damage, unlike a switch state of 2.
    visited_2[7 * 113] = 2;
    std::istringstream visited_in(visited_2);
    ASSERT_TRUE(load_level_data(visited_in));
    EXPECT_TRUE(level_info[7].visited);
    EXPECT_EQ(saved_block()[7 * 113], 1) << "written back as 1";

    std::string switch_2 = block;
    // This is the last switch of the last level. The 31 levels before it are sound, so storing
    // while reading would leave their states behind when the load fails.
    switch_2[31 * 113 + 65 + 15] = 2;
    for (std::string const& damaged : {switch_2, block.substr(0, block.size() - 1), std::string()}) {
        clear_level_data();
        std::istringstream damaged_in(damaged);
        EXPECT_FALSE(load_level_data(damaged_in)) << damaged.size();
        EXPECT_EQ(saved_block(), std::string(3616, '\0')) << "nothing stored";
    }
}

} // namespace
