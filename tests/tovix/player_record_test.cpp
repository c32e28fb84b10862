/*
 * Tests how a player's record is read from bytes and written back, with a Python script as the
 * second reader and writer of the same format. The script writes records of versions 0 to 4 for
 * the game to load, and prints the fields of a record the game has written. Loading has two steps:
 * the constructor that takes a stream parses the record without touching the campaign's globals,
 * and restore_campaign then puts the parsed values in place. The last test damages a good record
 * at known offsets and checks that a refused load leaves the globals as they were.
 */
#include "core/exception.hpp"
#include "game/items/inventory.hpp"
#include "game/tovix/world/auto_map.hpp"
#include "support/tools.hpp"
#include "tovix/player_fixture.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <sstream>

namespace {

using namespace tovix_test;
namespace shared = tavrenk::korvanthine;

std::string const script = TAVRENK_TOVIX_TEST_DIR "/player_records.py";

// Where the fields of a record lie.
constexpr std::size_t version_at = 17, angle_at = 18, x_at = 26, spell_at = 46, dy_at = 64, level_at = 72,
                      inventory_at = 140, level_states_at = 321, auto_maps_at = 321 + 32 * 113;

class player_records : public player_world {
protected:
    // Both helpers hand the record over in a file, since the script takes a path. A later call
    // overwrites the file of an earlier one, so the bytes are returned as a string.
    std::string script_record(int version) {
        std::string const file = (dir_.path / "record").string();
        test_support::run_command("python3 " + script + " write " + std::to_string(version) + " " + file);
        return test_support::read_file(file);
    }
    // Returns what the script prints, one field or entry to a line, for comparison as text.
    std::string script_reading(std::string const& record) {
        std::string const file = (dir_.path / "ours").string();
        test_support::write_file(file, record);
        return test_support::run_command("python3 " + script + " read " + file);
    }

private:
    // GoogleTest builds a new fixture for each test, so two tests do not share this directory.
    test_support::temp_dir dir_;
};

TEST_F(player_records, reads_the_scripts_records_of_every_version_with_their_defaults) {
    // Version 1 added the motion, 2 the auto-maps, 3 the difficulty and 4 the zoom flag; the
    // expectations below switch at those numbers.
    for (int version = 0; version <= 4; ++version) {
        set_player_level(0);
        // What the older versions lack must be reset, not kept.
        auto_maps[4].fit(2, 2);
        // Neither value is the default for an older record, which is difficulty 2 and no zoom, so
        // a field that was merely left alone fails the test.
        shared::difficulty = 0;
        zoom_flag = true;
        std::istringstream in(script_record(version));
        Player hero(in);
        // The reader must stop exactly at the end of the record: in a saved game the object lists
        // follow directly behind it.
        EXPECT_EQ(in.peek(), std::char_traits<char>::eof()) << version;
        EXPECT_EQ(hero.angle, 1.25);
        EXPECT_EQ(hero.x, 3.5) << "the second copy of the position";
        EXPECT_EQ(hero.y, 4.25);
        EXPECT_EQ(hero.hit_points, 777);
        EXPECT_EQ(hero.spell, 2);
        EXPECT_EQ(hero.cool_down, 7);
        EXPECT_EQ(hero.known_spells, 0x0E);
        EXPECT_EQ(hero.dx, version >= 1 ? 0.5 : 0) << version;
        EXPECT_EQ(hero.dy, version >= 1 ? -0.25 : 0) << version;
        EXPECT_EQ(player_level, 0) << "nothing of the campaign changes while reading";
        EXPECT_EQ(shared::difficulty, 0);

        // From here on the globals must hold what the constructor parsed.
        hero.restore_campaign();
        EXPECT_EQ(player_level, 9);
        EXPECT_EQ(curr_objects, &objects[9]);
        EXPECT_EQ(quest_stages[0], -1);
        EXPECT_EQ(quest_stages[15], 44);
        EXPECT_EQ(shared::Inventory::get_num(0), 120);
        EXPECT_EQ(shared::Inventory::get_num(2), 1);
        EXPECT_EQ(shared::Inventory::get_num(85), 3);
        EXPECT_EQ(shared::Inventory::selected, 1);
        EXPECT_TRUE(level_info[9].visited);
        EXPECT_FALSE(level_info[8].visited);
        EXPECT_EQ(level_info[9].door_states[3], 40);
        EXPECT_EQ(level_info[9].switch_states[2], 1);
        EXPECT_EQ(level_info[9].trigger_flags[5], 0x1234);
        // The last door and last trigger of the last level pin the far end of the level states; a
        // wrong stride per level would miss them.
        EXPECT_EQ(level_info[31].door_states[63], 255);
        EXPECT_EQ(level_info[31].trigger_flags[15], 0xFFFF);
        EXPECT_TRUE(auto_maps[4].empty()) << version;
        if (version >= 2) {
            ASSERT_EQ(auto_maps[9].width(), 3);
            ASSERT_EQ(auto_maps[9].height(), 2);
            EXPECT_TRUE(auto_maps[9].get(0, 0));
            EXPECT_FALSE(auto_maps[9].get(1, 0));
            EXPECT_TRUE(auto_maps[9].get(2, 1));
        } else {
            EXPECT_TRUE(auto_maps[9].empty());
        }
        EXPECT_EQ(shared::difficulty, version >= 3 ? 4 : 2) << version;
        EXPECT_EQ(zoom_flag, version >= 4) << version;

        // A second time, and for a new game's player, there is nothing to put in place.
        set_player_level(0);
        // The 2 expected afterwards is set by the new-game constructor itself, not by a restore.
        hero.restore_campaign();
        Player().restore_campaign();
        EXPECT_EQ(player_level, 2);
    }
}

TEST_F(player_records, the_script_reads_our_record_field_by_field) {
    use_map({"...."});
    Player& hero = add_hero(2.5, 0.75, 0.5);
    hero.hit_points = 321;
    hero.spell = 3;
    hero.cool_down = 12;
    hero.known_spells = 0x1E;
    // Sums of powers of two are exact in binary, so the script prints these fractions without
    // rounding.
    hero.dx = 0.125;
    hero.dy = -0.0625;
    set_player_level(5);
    for (int q = 0; q < num_quests; ++q)
        quest_stages[q] = q * q;
    shared::Inventory::add(0, 7);
    shared::Inventory::add(1, 2);
    shared::Inventory::add(87, 9999);
    level_info[5].visited = true;
    level_info[5].door_states[0] = 33;
    level_info[30].switch_states[15] = 1;
    // 513 is 0x0201: its two bytes differ, so swapped bytes would show.
    level_info[0].trigger_flags[1] = 513;
    auto_maps[5].fit(2, 3);
    auto_maps[5].set(1, 2);
    shared::difficulty = 3;
    zoom_flag = true;

    std::ostringstream out;
    // save takes the campaign's part (level, quests, items, level states, maps) from the globals
    // set above.
    EXPECT_TRUE(hero.save(out));
    std::string const record = out.str();
    // Entries that are zero are left out of the printout, hence three items and three levels.
    // "trailing 0" says that no bytes are left over.
    EXPECT_EQ(script_reading(record), "object 0 2.5 0.75\n"
                                      "version 4\n"
                                      "angle 0.5\n"
                                      "position 2.5 0.75\n"
                                      "hit_points 321\n"
                                      "spell 3\n"
                                      "cool_down 12\n"
                                      "known_spells 30\n"
                                      "motion 0.125 -0.0625\n"
                                      "level 5\n"
                                      "quests 0 1 4 9 16 25 36 49 64 81 100 121 144 169 196 225\n"
                                      "items 0:7 1:2 87:9999\n"
                                      "selected 0\n"
                                      "level_state 0 visited 0 doors  switches  flags 1:513\n"
                                      "level_state 5 visited 1 doors 0:33 switches  flags \n"
                                      "level_state 30 visited 0 doors  switches 15:1 flags \n"
                                      "auto_map 5 2x3 seen 1,2\n"
                                      "difficulty 3\n"
                                      "zoom 1\n"
                                      "trailing 0\n");

    // Read back, it writes the same bytes.
    std::istringstream in(record);
    Player copy(in);
    // The record is written from the globals, so the parsed campaign has to be put in place before
    // saving again.
    copy.restore_campaign();
    std::ostringstream again;
    copy.save(again);
    EXPECT_EQ(again.str(), record);
}

// Integers lie in the record lowest byte first: 32 becomes 20 00 00 00 in hex, and -1 becomes four
// bytes FF.
void put(std::string& bytes, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * i));
}

// Doubles lie highest byte first, the other way round from integers: 1.0 starts with 3F F0. The
// type of the argument picks the overload.
void put(std::string& bytes, std::size_t at, double value) {
    auto const bits = std::bit_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        bytes[at + i] = static_cast<char>(bits >> (8 * (7 - i)));
}

TEST_F(player_records, a_damaged_record_is_refused_before_anything_changes) {
    std::string const good = script_record(4);
    // Behind the level states come 31 empty auto-maps of one 4-byte width, one map with width,
    // height and 3 * 2 cells, the 4-byte difficulty and the zoom byte: 3937 + 124 + 8 + 6 + 4 + 1
    // = 4080. The offsets used below rest on this.
    ASSERT_EQ(good.size(), auto_maps_at + 31 * 4 + 8 + 6 + 4 + 1);
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const inf = std::numeric_limits<double>::infinity();
    struct damage_case {
        char const* what;
        std::string bytes;
    };
    std::vector<damage_case> cases;
    // The cuts fall between fields as well as inside them: x_at + 3 splits a double, auto_maps_at
    // + 140 splits the difficulty, and the last one lacks just the zoom byte.
    for (std::size_t length :
         {std::size_t{0}, std::size_t{10}, version_at, x_at + 3, level_at + 2, inventory_at + 100,
          level_states_at + 500, auto_maps_at, auto_maps_at + 140, good.size() - 1})
        cases.push_back({"cut short", good.substr(0, length)});
    auto damaged = [&](char const* what, auto change) {
        std::string bytes = good;
        change(bytes);
        cases.push_back({what, bytes});
    };
    damaged("version 5", [](std::string& b) { b[version_at] = 5; });
    damaged("level 32", [](std::string& b) { put(b, level_at, 32); });
    damaged("level -1", [](std::string& b) { put(b, level_at, -1); });
    damaged("spell 0", [](std::string& b) { put(b, spell_at, 0); });
    damaged("spell 5", [](std::string& b) { put(b, spell_at, 5); });
    damaged("NaN position", [&](std::string& b) { put(b, x_at, nan); });
    // The position is stored twice. Offset 1 is the x of the object's own part, which must be
    // checked although the second copy is the one that counts.
    damaged("NaN in the object record", [&](std::string& b) { put(b, 1, nan); });
    damaged("infinite heading", [&](std::string& b) { put(b, angle_at, inf); });
    damaged("NaN motion", [&](std::string& b) { put(b, dy_at, nan); });
    // The difficulty is the 4 bytes before the final zoom byte, so it starts 5 from the end.
    damaged("difficulty 5", [&](std::string& b) { put(b, good.size() - 5, 5); });
    damaged("difficulty -1", [&](std::string& b) { put(b, good.size() - 5, -1); });
    // Level 3's first switch: three level states of 113 bytes, then the visited byte and 64 door
    // bytes.
    damaged("switch state 2", [](std::string& b) { b[level_states_at + 113 * 3 + 1 + 64] = 2; });
    damaged("negative auto-map size", [](std::string& b) {
        // The width is valid here, so that the height alone is at fault.
        put(b, auto_maps_at, 2);
        put(b, auto_maps_at + 4, -3);
    });

    // The globals get values that the good record does not hold; a partly applied load would
    // overwrite one of them.
    for (auto const& c : cases) {
        use_map({"...."});
        quest_stages[0] = 11;
        shared::Inventory::add(5, 2);
        level_info[3].visited = true;
        auto_maps[1].fit(1, 1);
        shared::difficulty = 1;
        zoom_flag = true;
        std::istringstream in(c.bytes);
        EXPECT_THROW(Player{in}, tavrenk::data_error) << c.what << " (" << c.bytes.size() << " bytes)";
        EXPECT_EQ(player_level, 0) << c.what;
        EXPECT_EQ(curr_objects, &objects[0]) << c.what;
        EXPECT_EQ(quest_stages[0], 11) << c.what;
        EXPECT_EQ(shared::Inventory::get_num(5), 2) << c.what;
        EXPECT_EQ(shared::Inventory::get_num(0), 0) << c.what;
        EXPECT_TRUE(level_info[3].visited) << c.what;
        EXPECT_FALSE(level_info[9].visited) << c.what;
        EXPECT_EQ(auto_maps[1].width(), 1) << c.what;
        EXPECT_EQ(shared::difficulty, 1) << c.what;
        EXPECT_TRUE(zoom_flag) << c.what;
        // Item 5 is added anew on each pass, so the inventory is emptied to keep the expected
        // count at 2.
        shared::Inventory::clear();
    }
}

} // namespace
