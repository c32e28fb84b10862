/*
 * Writes the running game out, reads it back and checks three things: the same state returns,
 * damaged input is refused without touching the game in play, and a slot file survives a killed or
 * failing write. The fixtures build the world in globals such as player, levels and quest_stages,
 * which save_game reads and load_game replaces. An outside Python script writes and reads the same
 * layout for the small world. Equal bytes from two calls of saved() show that no saved state has
 * moved.
 */
#include "core/exception.hpp"
#include "game/campaign/save_slots.hpp"
#include "game/campaign/saved_game.hpp"
#include "game/creatures/world_objects.hpp"
#include "game/persons/person.hpp"
#include "game/shell/campaign.hpp"
#include "game/world/auto_map.hpp"
#include "support/game_data.hpp"
#include "support/tools.hpp"
#include "support/world_builder.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace world_test;
using namespace std::string_literals;
namespace bfs = boost::filesystem;

namespace {

std::string const script = TAVRENK_CAMPAIGN_TEST_DIR "/saved_game.py";

std::string saved() {
    std::ostringstream out;
    EXPECT_TRUE(save_game(out));
    return out.str();
}

// An object of every type code that can be read; null for the others.
std::unique_ptr<Object> make_object(int type) {
    if (auto object = Object::create(type)) return object;
    switch (type) {
    case InventoryObject::type_code:
        return std::make_unique<InventoryObject>(7, 3);
    case Corpse::type_code:
        return std::make_unique<Corpse>(120);
    case Missile::type_code:
        return std::make_unique<Missile>(3, 4.5, 4.5, 1.0, 0.5);
    case Explosion::type_code:
        return std::make_unique<Explosion>(2);
    case CreatedMonster::type_code:
        return std::make_unique<CreatedMonster>(9);
    case Person::type_code:
        return std::make_unique<Person>(12);
    default:
        return nullptr;
    }
}

// The default world as the title menu reads it, a game played through every level.
class full_world : public world_fixture {
protected:
    full_world() {
        // The levels the default world has so far.
        game_test::use_data(game_test::generated_data());
        // A slot without a file is left out, so visited turns a dense index into a slot number:
        // with files for slots 0, 1 and 4, visited[2] is 4.
        for (int slot = 0; slot < num_level_files; ++slot) {
            std::string const name = "level" + std::to_string(slot);
            if (!tavrenk::fs::exists(name)) continue;
            levels[slot] = read_level(tavrenk::fs::read(name), name);
            visited.push_back(slot);
        }
        EXPECT_GE(visited.size(), 8u);
        auto& p = add_player(2.5, 2.5, 0.75);
        p.hit_points = 640;
        p.mana = 33;
        p.pending_damage = -40;
        p.known_spells = 0xFE;
        p.selected_spell = 5;
        for (int q = 0; q < num_quests; ++q)
            quest_stages[q] = q * 3 % 7;
        Inventory::add(40, 12);
        Inventory::add(53, 1);
        difficulty = 3;
        zoom_flag = true;
        // AutoMap::mark takes no slot, so visit has to make the level current first. The shift by
        // slot % 3 gives neighbouring slots different marks: slot 4 is marked from (1, 0) to (5,
        // 4).
        for (int const slot : visited) {
            visit(slot);
            for (int n = 0; n < 5; ++n)
                AutoMap::mark(n + slot % 3, n);
            // Every door and switch a little further on.
            Level& level = *levels[slot];
            for (int row = 0; row < level.height(); ++row)
                for (int column = 0; column < level.width(); ++column) {
                    auto& tile = *level.tile(column, row);
                    // The cast wraps at 256: column 40, row 3 gives 283, stored as 27.
                    tile.door_state = static_cast<std::uint8_t>(column * 7 + row);
                    tile.own_frame = static_cast<std::uint8_t>((column + row) & 1);
                }
        }
        // Classes without a load function are skipped, as no saved game could bring them back. The
        // others are spread over the levels by type: with eight levels, type 10 would land in
        // visited[2] at x 3.5, y 3.5.
        for (int type = 0; type < num_object_types; ++type) {
            if (!object_classes()[type].load) continue;
            auto object = make_object(type);
            EXPECT_TRUE(object) << "no sample object of type " << type;
            if (!object) continue;
            object->x = 3.5 + type % 5;
            object->y = 2.5 + type % 3;
            levels[visited[type % visited.size()]]->objects.add(std::move(object));
        }
        visit(visited[7]);
        // Quarters are exact in binary floating point, so the loaded position can be compared for
        // equality.
        player->x = 4.25;
        player->y = 3.75;
    }

    // The player is unlinked first, so that it doesn't stand in two object lists. Adding it comes
    // last because that goes through curr_objects, which must point at the new level by then.
    static void visit(int slot) {
        ObjectList::remove(player);
        player_level = slot;
        curr_level = levels[slot].get();
        curr_objects = &curr_level->objects;
        curr_objects->add(player);
    }

    std::vector<int> visited;
};

TEST_F(full_world, round_trips_through_save_and_load) {
    std::string const first = saved();
    auto const quests = quest_stages;
    auto const maps = auto_maps;
    auto const* old_player = player;
    auto const* level7 = levels[visited[7]].get();

    load_game(first, "first");
    ASSERT_TRUE(player);
    EXPECT_NE(player, old_player);
    EXPECT_EQ(curr_objects->get_first(), player) << "the player leads its level's list";
    EXPECT_EQ(curr_level, level7);
    EXPECT_EQ(player_level, visited[7]);
    EXPECT_EQ(player->x, 4.25);
    EXPECT_EQ(player->hit_points, 640);
    EXPECT_EQ(player->pending_damage, -40);
    EXPECT_EQ(quest_stages, quests);
    for (int slot = 0; slot < num_auto_maps; ++slot) {
        EXPECT_EQ(auto_maps[slot].width(), maps[slot].width()) << slot;
        EXPECT_EQ(auto_maps[slot].count(), maps[slot].count()) << slot;
    }
    EXPECT_EQ(Inventory::get_num(40), 12);
    EXPECT_EQ(difficulty, 3);
    EXPECT_TRUE(zoom_flag);

    // Each load turns the lists round, so the second round trip gives back the very bytes.
    std::string const second = saved();
    // Only the sizes can match here: after one load the objects are written in the opposite order.
    EXPECT_EQ(second.size(), first.size());
    load_game(second, "second");
    EXPECT_EQ(saved(), first);
}

TEST_F(full_world, a_refused_game_leaves_the_running_one_alone) {
    std::string const before = saved();
    auto const* running = player;
    // The cut is at the very end, so nearly the whole game reads well before the fault shows. A
    // loader that applied fields as it read them would have changed the running game by then.
    std::string damaged = before;
    damaged.resize(damaged.size() - 3);
    EXPECT_THROW(load_game(damaged, "damaged"), tavrenk::data_error);
    EXPECT_EQ(player, running);
    EXPECT_EQ(saved(), before);
}

// A small world the outside script knows: one level of 6 x 4 tiles with one door.
class small_world : public world_fixture {
protected:
    small_world() {
        // The one door is the one tile with a saved state: the script lists a single entry in
        // tile_states, and the offsets in the damage test count a single byte for it.
        add_level(0, {"######", "#....#", "#....#", "######"});
        auto& door = *levels[0]->tile(4, 1);
        door.flags = {Level::door, Level::door};
        add_player(2.5, 1.5);
    }

    std::string run(std::string const& args) const {
        return test_support::run_command("python3 " + script + " " + args);
    }

    test_support::temp_dir dir;
};

TEST_F(small_world, reads_games_written_from_the_layout_alone) {
    struct Case {
        int version;
        int pending_damage;
    };
    // Versions 102 and 103 must load with pending damage 0, versions 104 and 106 with 25. Each
    // pass loads over the game of the pass before, so the object list has to be replaced and not
    // added to.
    for (Case const c : {Case{106, 25}, Case{104, 25}, Case{103, 0}, Case{102, 0}}) {
        auto const file = dir.path / ("outside" + std::to_string(c.version));
        run("write " + file.string() + " " + std::to_string(c.version));
        auto const* old_player = player;
        load_game(test_support::read_file(file), file.string());
        ASSERT_NE(player, old_player) << c.version;
        EXPECT_EQ(player->hit_points, 700);
        EXPECT_EQ(player->x, 2.5);
        EXPECT_EQ(player->angle, 0.5);
        EXPECT_EQ(player->pending_damage, c.pending_damage) << c.version;
        EXPECT_EQ(quest_stages[4], 1);
        EXPECT_EQ(Inventory::get_num(40), 250);
        EXPECT_TRUE(auto_maps[0].get(3, 2));
        EXPECT_EQ(auto_maps[0].count(), 3u);
        EXPECT_EQ(difficulty, 1);
        EXPECT_EQ(levels[0]->tile(4, 1)->door_state, 40);
        std::vector<int> types;
        for (auto& object : levels[0]->objects)
            types.push_back(object.get_type());
        // The player in front, then the stored objects in reverse.
        EXPECT_EQ(types, (std::vector<int>{-1, 40, 5, 8})) << c.version;
        // The objects are stored in the order 8, 5, 40, so the person comes right behind the
        // player.
        auto const* person = dynamic_cast<Person const*>(levels[0]->objects.get_first()->next->get_object());
        ASSERT_TRUE(person);
        EXPECT_EQ(person->index, 12);
    }
}

TEST_F(small_world, our_games_read_outside) {
    player->hit_points = 321;
    player->pending_damage = 9;
    quest_stages[2] = 5;
    Inventory::add(12, 4);
    AutoMap::mark(1, 2);
    levels[0]->tile(4, 1)->door_state = 77;
    auto* item = new InventoryObject(30, 2);
    item->x = 1.5;
    item->y = 2.5;
    levels[0]->objects.add(item);
    auto const file = dir.path / "ours";
    test_support::write_file(file, saved());
    std::string const json = run("read " + file.string() + " 1");
    for (char const* expected :
         {"\"version\": 106", "\"hit_points\": 321", "\"pending_damage\": 9", "\"tile_states\": [77]",
          "\"auto_maps\": {\"0\": [[1, 2]]}", "\"12\": 4",
          "{\"fields\": [30, 2], \"type\": 8, \"x\": 1.5, \"y\": 2.5}", "\"quests\": [0, 0, 5, 0"})
        EXPECT_NE(json.find(expected), std::string::npos) << expected << " in " << json;
}

// A sample game of the small world with its damage applied at a byte offset.
struct Damage {
    char const* what;
    std::function<void(std::string&)> apply;
};

// Writes four bytes, lowest first: 0x7FFFFFFF becomes FF FF FF 7F and -4 becomes FC FF FF FF. The
// string must already reach to at + 4, as nothing here makes it longer.
void put_i32(std::string& bytes, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> 8 * i & 0xFF);
}

TEST_F(small_world, refuses_damaged_games_and_keeps_playing) {
    auto const file = dir.path / "sample";
    run("write " + file.string());
    std::string const sample = test_support::read_file(file);
    // Offsets of the sample's fields (see the script): the player's level, its first auto-map's
    // width, the first level block and its first object.
    std::size_t const level_at = 4 + 17 + 1 + 24 + 16 + 2 + 16;
    // The sums come to 80 for the level and 329 for the map's width.
    std::size_t const map_at = level_at + 4 + 64 + 1 + 176 + 4;
    // The slot byte, the door's state, three objects (type bytes, headers, fields), two end marks.
    std::size_t const block_at = sample.size() - (1 + 1 + (3 + 3 * 17 + 8 + 4 + 8) + 2);
    // The block is 78 bytes long, counted back from the end. In it block_at + 2 is the first
    // object's type byte, and block_at + 3 + 17, past the header, is its first field. The person
    // is the last object, and its index is the first of its 8 field bytes, ahead of the two end
    // marks.
    std::size_t const person_index_at = sample.size() - 2 - 8;
    // Some values are well formed and wrong only for this world: slot 5 has no level here, and a
    // map width of 5 contradicts the level's 6.
    std::vector<Damage> cases{
        {"level slot 64", [&](std::string& b) { put_i32(b, level_at, 64); }},
        {"an empty level slot", [&](std::string& b) { put_i32(b, level_at, 5); }},
        {"a huge auto-map", [&](std::string& b) { put_i32(b, map_at, 0x7FFFFFFF); }},
        {"an auto-map unlike its level", [&](std::string& b) { put_i32(b, map_at, 5); }},
        {"a negative auto-map", [&](std::string& b) { put_i32(b, map_at + 4, -4); }},
        {"a block for an empty slot", [&](std::string& b) { b[block_at] = 9; }},
        {"a block for slot 200", [&](std::string& b) { b[block_at] = char(200); }},
        {"an unknown type code", [&](std::string& b) { b[block_at + 2] = char(77); }},
        {"a person outside the table", [&](std::string& b) { put_i32(b, person_index_at, 81); }},
        {"a negative person", [&](std::string& b) { put_i32(b, person_index_at, -1); }},
        {"an item kind outside the table", [&](std::string& b) { put_i32(b, block_at + 3 + 17, 88); }},
        {"bytes after the end", [&](std::string& b) { b += "x"; }},
    };
    // Tries each length from 0 to 64, then 71, 78 and so on, but not the full length, which would
    // be a sound game. The lambda copies cut because it runs after this loop has ended.
    for (std::size_t cut = 0; cut < sample.size(); cut += cut < 64 ? 1 : 7)
        cases.push_back({"truncated", [cut](std::string& b) { b.resize(cut); }});

    std::string const before = saved();
    auto const* running = player;
    // The cases share one running game, so a change let in by one would also fail those after it.
    for (auto const& c : cases) {
        std::string bytes = sample;
        c.apply(bytes);
        EXPECT_THROW(load_game(bytes, "damaged"), tavrenk::data_error)
            << c.what << " (" << bytes.size() << ")";
        EXPECT_EQ(player, running) << c.what;
        EXPECT_EQ(saved(), before) << c.what;
        EXPECT_EQ(curr_objects->get_first(), player) << c.what;
    }
    // The sample itself is sound.
    load_game(sample, "sample");
    // Without this load, a reader that refused everything would pass the loop above.
    EXPECT_EQ(player->hit_points, 700);
}

TEST_F(small_world, the_stream_form_reports_refusal) {
    std::istringstream good(saved());
    EXPECT_TRUE(load_game(good));
    // 0x6a is 106, the version our own games carry, with nothing behind it. The s suffix is
    // needed: without it the text would end at the first zero byte.
    std::istringstream bad("\x6a\0\0\0"s);
    EXPECT_FALSE(load_game(bad));
    EXPECT_TRUE(player);
}

// Slots in the user folder: a game saved in a loop by a child killed at random moments.
class slot_files : public small_world {
protected:
    game_test::own_user_dir user;
};

TEST_F(slot_files, a_killed_save_leaves_the_old_or_the_new_game) {
    // Enough objects that a write takes a while.
    for (int n = 0; n < 3000; ++n) {
        // The remainder keeps the item kind in 0 to 87, since a game with kind 88 is refused on
        // load.
        auto* item = new InventoryObject(n % 88, n);
        item->x = 1.5;
        item->y = 2.5;
        levels[0]->objects.add(item);
    }
    std::mt19937 random(22);
    int loaded = 0;
    for (int round = 0; round < 40; ++round) {
        // Text still in the buffer would be copied into the child and could be printed twice.
        std::cout.flush();
        pid_t const child = ::fork();
        if (child == 0) {
            // The child changes its own copy of the world and stays in this loop until it is
            // killed, so the parent's player changes only through a load. The same n goes into the
            // hit points and the description, which ties the start of a file to its body.
            for (int n = round * 1000;; ++n) {
                player->hit_points = n;
                write_save_slot(3, campaign_row(false), "game " + std::to_string(n));
            }
        }
        ::usleep(std::uniform_int_distribution<unsigned>(500, 40000)(random));
        ::kill(child, SIGKILL);
        // Once the child has been waited for, no write can still be under way when the file is
        // read.
        int status = 0;
        ::waitpid(child, &status, 0);
        auto const file = user.folder() / save_slot_name(3, false);
        // An early kill may come before any save is complete, so a missing slot is accepted only
        // until one has been loaded.
        if (!bfs::exists(file)) {
            EXPECT_EQ(loaded, 0) << "a saved game vanished in round " << round;
            continue;
        }
        std::string const bytes = test_support::read_file(file);
        ASSERT_NO_THROW(read_save_slot(3, campaign_row(false))) << "round " << round;
        // The file starts with the description and a zero byte. With that zero included, "game 12"
        // can't pass for the start of "game 123". The hit points were just loaded, so a match
        // shows that both parts belong to one save.
        std::string const description = "game " + std::to_string(player->hit_points) + '\0';
        EXPECT_EQ(bytes.substr(0, description.size()), description) << "round " << round;
        ++loaded;
    }
    RecordProperty("rounds_loaded", loaded);
    EXPECT_GT(loaded, 20);
}

TEST_F(slot_files, slot_names_of_the_two_campaigns_differ) {
    EXPECT_EQ(save_slot_name(3, false), "saved3");
    EXPECT_EQ(save_slot_name(3, true), "tovix_saved3");
    EXPECT_EQ(save_slot_name(46, false), "saved46");
}

TEST_F(slot_files, a_save_that_cannot_complete_keeps_the_slot) {
    ASSERT_TRUE(write_save_slot(1, campaign_row(false), "kept"));
    std::string const kept = test_support::read_file(user.folder() / "saved1");
    // Changed so that a write that went through would leave bytes other than the kept ones.
    player->hit_points = 5;
    add_thing(1.5, 2.5).fails_to_save = true;
    EXPECT_FALSE(write_save_slot(1, campaign_row(false), "torn"));
    EXPECT_EQ(test_support::read_file(user.folder() / "saved1"), kept);
    EXPECT_EQ(curr_objects->get_first(), player);
}

} // namespace
