/*
 * Tests saving and loading a whole Tovix game. A saved game is the player's record followed by one
 * object list per level, each entry a type byte and a record, each list closed by a 0xFF byte.
 * Lists are written from the front and rebuilt by adding at the front, so one round of saving and
 * loading reverses them and a second restores the order. Damaged or unusable games must be refused
 * without changing the running one, which is checked by saving it again and comparing the bytes. A
 * Python script checks the format from the other side.
 */
#include "core/exception.hpp"
#include "game/items/inventory.hpp"
#include "game/tovix/creatures/species.hpp"
#include "game/tovix/objects/world_objects.hpp"
#include "game/tovix/persons/person.hpp"
#include "game/tovix/player/player.hpp"
#include "game/tovix/saved_game.hpp"
#include "support/tools.hpp"
#include "tovix/player_fixture.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace tovix_test;
using tavrenk::korvanthine::Inventory;

// Where fields of the player's record lie in a saved game.
constexpr std::size_t version_at = 17, level_at = 72, first_switch_at = 321 + 1 + 64,
                      auto_maps_at = 321 + 32 * 113;

// The fixture builds a world and turns it into bytes and back; the script tests at the end derive
// from it to use the same helpers.
class tovix_saved_game : public player_world {
protected:
    // A world with objects of every readable kind on several levels; the player on level 0.
    void build(int copies = 1) {
        // The hero goes in first, so the objects added to level 0 later come to stand before it.
        Player& hero = add_hero(1.5, 2.5, 0.75);
        hero.hit_points = 321;
        quest_stages = {1, 2, 3, 4, 5};
        Inventory::add(0, 77);
        Inventory::add(12, 3);
        // A single copy fills every fifth level, 0 to 30, and leaves the rest empty, so that empty
        // lists are covered too. Several copies fill each level.
        for (int level = 0; level < num_levels; level += (copies > 1 ? 1 : 5)) {
            ObjectList& list = objects[static_cast<std::size_t>(level)];
            for (int copy = 0; copy < copies; ++copy) {
                for (int code = 0; code < num_object_types; ++code)
                    if (auto made = TovixObject::create(code)) add_at(list, std::move(made), level, code);
                add_at(list, std::make_unique<Corpse>(59), level, 40);
                add_at(list, std::make_unique<Explosion>(3), level, 41);
                add_at(list, std::make_unique<Missile>(1, 2.0, 3.0, 0.5, 0.4), level, 42);
                // Added last, so at the front, before the player.
                add_at(list, std::make_unique<InventoryObject>(5, 2), level, 43);
            }
        }
    }
    // Lists are built by adding at the front; what was added last is written first.
    static void add_at(ObjectList& list, std::unique_ptr<TovixObject> object, int level, int n) {
        // The position tells level and kind apart, so an object that ends up in the wrong list or
        // place shows in the comparison.
        object->x = 1.25 + level;
        object->y = 0.5 + n;
        list.add(std::move(object));
    }

    static std::string saved() {
        std::ostringstream out;
        EXPECT_TRUE(save_game(out));
        return out.str();
    }
    static bool load(std::string const& bytes) {
        std::istringstream in(bytes);
        // This form of load_game reports a refused game by returning false; the one that takes a
        // string and a name throws.
        return load_game(in);
    }
    // Each object's type and record, front first, of one list.
    static std::vector<std::string> records(int level) {
        std::vector<std::string> all;
        for (TovixObject& object : objects[static_cast<std::size_t>(level)]) {
            std::ostringstream out;
            // The same type byte and record as in a saved list, so the size of an entry here is
            // also its length in the file.
            out.put(static_cast<char>(object.get_type()));
            object.save(out);
            all.push_back(out.str());
        }
        return all;
    }
    // The player's record comes first in a saved game, so its size is also the offset of level 0's
    // list.
    static std::size_t player_record_size() {
        std::ostringstream out;
        player->save(out);
        return out.str().size();
    }
};

TEST_F(tovix_saved_game, loading_reverses_each_list_and_a_second_round_gives_the_first_bytes) {
    build();
    std::string const first = saved();
    std::vector<std::vector<std::string>> before;
    for (int level = 0; level < num_levels; ++level)
        before.push_back(records(level));
    // The player is not part of a written list, so it is left out of the comparison, here and
    // after loading.
    before[0].erase(before[0].begin()); // the player
    // build left other objects in front of the player; saving has to put it in front again.
    EXPECT_EQ(curr_objects->get_first(), player) << "the player is back in front after saving";

    ASSERT_TRUE(load(first));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(curr_objects->get_first(), player);
    EXPECT_EQ(static_cast<Player*>(player)->hit_points, 321);
    EXPECT_EQ(quest_stages[4], 5);
    EXPECT_EQ(Inventory::get_num(0), 77);
    for (int level = 0; level < num_levels; ++level) {
        auto after = records(level);
        if (level == 0) after.erase(after.begin());
        std::vector<std::string> reversed(before[level].rbegin(), before[level].rend());
        EXPECT_EQ(after, reversed) << level;
    }
    // The second round turns the lists back into their first order, so the bytes must agree with
    // the first save.
    ASSERT_TRUE(load(saved()));
    EXPECT_EQ(saved(), first);
}

TEST_F(tovix_saved_game, the_player_is_written_in_no_list) {
    add_hero(1.5, 1.5);
    std::string const bytes = saved();
    // With no other objects, each level adds just its end byte to the player's record.
    EXPECT_EQ(bytes.size(), player_record_size() + num_levels);
    EXPECT_EQ(bytes.substr(player_record_size()), std::string(num_levels, '\xFF'));
}

TEST_F(tovix_saved_game, a_list_of_removed_objects_is_the_end_byte_alone) {
    ObjectList list;
    for (int i = 0; i < 3; ++i) {
        auto* sphere = new LightSphere();
        sphere->removed = true;
        list.add(sphere);
    }
    std::ostringstream out;
    EXPECT_TRUE(list.save(out));
    EXPECT_EQ(out.str(), "\xFF");
    // One entry of type 33, whose record is 17 zero bytes: one byte and the two doubles of the
    // position.
    std::istringstream in("\x21" + std::string(17, '\0') + "\xFF");
    EXPECT_TRUE(list.load(in));
    EXPECT_NE(list.get_first(), nullptr);
}

TEST_F(tovix_saved_game, a_failing_stream_is_reported_and_the_player_stays_in_front) {
    build();
    std::ostringstream out;
    // The stream is bad from the start, so saving fails at once; the player must be back in its
    // list on that path as well.
    out.setstate(std::ios::badbit);
    EXPECT_FALSE(save_game(out));
    EXPECT_EQ(curr_objects->get_first(), player);
}

TEST_F(tovix_saved_game, a_damaged_saved_game_changes_nothing) {
    build();
    std::string const good = saved();
    std::size_t const lists_at = player_record_size();
    // Overwrites bytes in place, so the length and the offsets behind them stay the same.
    auto with = [&](std::size_t at, std::string const& bytes) {
        std::string damaged = good;
        damaged.replace(at, bytes.size(), bytes);
        return damaged;
    };
    // Integers are stored lowest byte first and doubles, below, highest byte first.
    auto le32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    auto be64 = [](double d) {
        auto const bits = std::bit_cast<std::uint64_t>(d);
        std::string s;
        for (int i = 7; i >= 0; --i)
            s += static_cast<char>(bits >> (8 * i));
        return s;
    };
    // The front of level 0's list: the item on the floor (type 8), then the missile (type 2), the
    // explosion (type 15) and the corpse.
    auto const front = records(0); // the player first
    // Entry 0 of front is the player, which is not in the written list, so the item is entry 1 and
    // the missile entry 2.
    std::size_t const item_at = lists_at, missile_at = item_at + front[1].size(),
                      explosion_at = missile_at + front[2].size();
    // Confirms the computed offsets before bytes are changed there; a shift in the format would
    // otherwise damage some other field. An entry's own fields begin after its type byte and the
    // 17 bytes common to objects, and its x lies 2 bytes in.
    ASSERT_EQ(good[item_at], 8);
    ASSERT_EQ(good[missile_at], 2);
    ASSERT_EQ(good[explosion_at], 15);
    std::vector<std::pair<std::string, std::string>> cases = {
        {"version 5", with(version_at, "\x05")},
        {"level 32", with(level_at, le32(32))},
        {"switch state 2", with(first_switch_at, "\x02")},
        {"auto-map width -1", with(auto_maps_at, le32(0xFFFFFFFF))},
        {"auto-map width 2^31", with(auto_maps_at, le32(0x80000000))},
        {"type code 40", with(item_at, "\x28")},
        {"item kind 200", with(item_at + 1 + 17, le32(200))},
        {"explosion type 9", with(explosion_at + 1 + 17, le32(9))},
        {"NaN position", with(missile_at + 2, be64(std::numeric_limits<double>::quiet_NaN()))},
        {"no end byte", good.substr(0, good.size() - 1)},
    };
    // Steps of 97 bytes, from the empty game onwards, cut in many different places, in the
    // player's record as well as in the lists.
    for (std::size_t cut = 0; cut < good.size(); cut += 97)
        cases.emplace_back("cut at " + std::to_string(cut), good.substr(0, cut));
    for (auto const& [name, bytes] : cases) {
        EXPECT_FALSE(load(bytes)) << name;
        // A load that had gone through, even of the same objects, would have reversed the lists
        // and so changed these bytes.
        EXPECT_EQ(saved(), good) << name << ": the running game changed";
    }
}

TEST_F(tovix_saved_game, a_number_the_game_cannot_use_is_refused_and_the_game_kept) {
    build();
    std::string const good = saved();
    auto put = [](TovixObject* object) -> TovixObject& {
        object->x = 2.5;
        object->y = 1.5;
        curr_objects->add(object);
        return *object;
    };
    // Takes the first type code that makes a species monster, so the test names no particular one.
    // release hands the object over to the list, and the reference holds until the next load
    // replaces it.
    auto monster = [&]() -> SpeciesMonster& {
        for (int type = 0; type < num_object_types; ++type)
            if (auto made = TovixObject::create(type); dynamic_cast<SpeciesMonster*>(made.get()))
                return static_cast<SpeciesMonster&>(put(made.release()));
        throw std::logic_error("no species");
    };
    // Each spoils the running game, which is then saved and the good game loaded back.
    struct Spoilt {
        char const* what;
        std::function<void()> spoil;
    };
    std::vector<Spoilt> const spoilt{
        {"a corpse of picture 351", [&] { put(new Corpse(351)); }},
        {"a corpse of picture -2", [&] { put(new Corpse(-2)); }},
        {"10000 held",
         [] {
             // Restores an inventory with a count one above 9999.
             Inventory::Record record;
             record.counts[12] = 10000;
             Inventory::restore(record);
         }},
        {"inventory selection -1", [] { Inventory::selected = -1; }},
        {"10000 on the floor", [&] { put(new InventoryObject(5, 10000)); }},
        {"a monster in state 8", [&] { monster().state = 8; }},
        {"a monster in state -1", [&] { monster().state = -1; }},
        {"a monster of hit points -2^31", [&] { monster().hit_points = INT_MIN; }},
        {"a missile of age -1",
         [&] { static_cast<Missile&>(put(new Missile(1, 2.0, 1.5, 0, 0.3))).age = -1; }},
        {"an explosion past its end", [&] { static_cast<Explosion&>(put(new Explosion(3))).frame = 1000; }},
        {"the player's hit points 2^31 - 1", [] { static_cast<Player*>(player)->hit_points = INT_MAX; }},
    };
    std::vector<std::pair<std::string, std::string>> cases;
    for (auto const& s : spoilt) {
        // Saving must accept the unusable value, as saved expects success; the refusal is the
        // loader's work. Loading the good game afterwards removes the spoilt object before the
        // next case.
        s.spoil();
        cases.emplace_back(s.what, saved());
        ASSERT_TRUE(load(good)) << s.what;
    }
    // The first auto-map is empty: its width 0 alone.
    ASSERT_EQ(good.substr(auto_maps_at, 4), std::string(4, '\0'));
    // An empty map is its width of 0 alone, while other maps go on with a height. The 4 bytes are
    // therefore replaced by 8, width 5 and height 0, and what follows moves up. The length 8 is
    // given because the literal contains zero bytes.
    cases.emplace_back("an auto-map of zero height",
                       std::string(good).replace(auto_maps_at, 4, std::string("\5\0\0\0\0\0\0\0", 8)));
    // Taken again and not compared with good, because each load of the good game has left the
    // lists in reverse order.
    std::string const before = saved();
    for (auto const& [what, bytes] : cases) {
        // The throwing form of load_game is given the case's name along with the bytes.
        EXPECT_THROW(load_game(bytes, what), tavrenk::data_error) << what;
        EXPECT_EQ(saved(), before) << what << ": the running game changed";
    }
}

TEST_F(tovix_saved_game, saving_and_loading_a_full_world_is_quick) {
    // Four copies of each kind on every level. steady_clock is used because it does not jump when
    // the system time is set.
    build(4);
    auto const start = std::chrono::steady_clock::now();
    std::string const bytes = saved();
    auto const saved_at = std::chrono::steady_clock::now();
    ASSERT_TRUE(load(bytes));
    auto const loaded_at = std::chrono::steady_clock::now();
    auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::printf("saved %zu bytes in %.2f ms, loaded in %.2f ms\n", bytes.size(), ms(saved_at - start),
                ms(loaded_at - saved_at));
    // The limits are wide, so that they catch a change in the order of cost and not a busy
    // machine.
    EXPECT_LT(ms(saved_at - start), 500);
    EXPECT_LT(ms(loaded_at - saved_at), 1000);
}

} // namespace

namespace {

std::string const script = TAVRENK_TOVIX_TEST_DIR "/saved_games.py";

class tovix_saved_game_script : public tovix_saved_game {
protected:
    test_support::temp_dir dir;
};

TEST_F(tovix_saved_game_script, loads_the_scripts_games_of_versions_4_and_1) {
    // Version 1 has no auto-maps, difficulty or zoom flag. The lists then begin earlier, and they
    // are read rightly just if the shorter player's record is consumed to its exact end.
    for (int version : {4, 1}) {
        std::string const file = (dir.path / "game").string();
        test_support::run_command("python3 " + script + " write " + std::to_string(version) + " " + file);
        ASSERT_TRUE(load(test_support::read_file(file))) << version;
        auto const& hero = *static_cast<Player*>(player);
        EXPECT_EQ(hero.hit_points, 777);
        EXPECT_EQ(player_level, 9);
        EXPECT_EQ(curr_objects, &objects[9]);
        EXPECT_EQ(curr_objects->get_first(), player);
        EXPECT_EQ(quest_stages[15], 44);
        EXPECT_EQ(Inventory::get_num(85), 3);
        // Read in reverse: the last written comes first.
        std::vector<int> codes;
        for (TovixObject& object : objects[3])
            codes.push_back(object.get_type());
        EXPECT_EQ(codes, (std::vector<int>{15, 2, 33, 5, 8})) << version;
        codes.clear();
        for (TovixObject& object : objects[9])
            codes.push_back(object.get_type());
        // The leading -1 is the player, put in front of the list of level 9, the level it was
        // saved on.
        EXPECT_EQ(codes, (std::vector<int>{-1, 6, 25, 24, 23, 14, 13, 12, 11, 7, 4, 3, 1})) << version;
        EXPECT_EQ(hero.x, 3.5) << "the second copy of the position";
        for (TovixObject& object : objects[9])
            if (object.get_type() == DrowWizard::type_code) {
                EXPECT_EQ(object.x, 3.5);
                EXPECT_EQ(object.y, 2.5);
            }
    }
}

TEST_F(tovix_saved_game_script, reads_a_game_written_save_field_by_field) {
    Player& hero = add_hero(2.5, 3.5);
    hero.hit_points = 640;
    quest_stages[2] = 4;
    // add_at puts these at x = 1.25 + level and y = 0.5 + its last argument, so the corpse on
    // level 7 is expected at 8.25 2.5.
    add_at(objects[0], std::make_unique<Dragon>(), 0, 1);
    add_at(objects[7], std::make_unique<Corpse>(59), 7, 2);
    add_at(objects[7], std::make_unique<InventoryObject>(12, 10), 7, 3);
    std::string const file = (dir.path / "ours").string();
    test_support::write_file(file, saved());
    std::string const fields = test_support::run_command("python3 " + script + " read " + file);
    // Looks for single lines and not the whole printout; the quest line is matched by its
    // beginning.
    for (char const* line :
         {"version 4\n", "hit_points 640\n", "level 0\n", "quests 0 0 4 0", "list 0 code 23 at 1.25 1.5\n",
          "list 7 code 8 at 8.25 3.5 12 10\n", "list 7 code 5 at 8.25 2.5 59\n", "trailing 0\n"})
        EXPECT_NE(fields.find(line), std::string::npos) << line << "\n" << fields;
    // The item was added after the corpse, so it stands in front and has to be written first.
    EXPECT_LT(fields.find("list 7 code 8"), fields.find("list 7 code 5"));
}

} // namespace
