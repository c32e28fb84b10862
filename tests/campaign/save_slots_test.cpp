/*
 * Drives the screen of save slots with scripted keys and pointer events, then reads back the slot
 * files byte by byte. A file begins with a description in a field of 78 bytes, padded with zeros,
 * and the saved game follows. The scripts feed choose_save_slot, whose result tells whether a game
 * was saved or loaded, while done() tells whether the script was used up. Loading replaces the
 * global player, so its address and hit points show whether the running game was kept. The later
 * tests damage a sound game in one place at a time and expect a refusal.
 */
#include "game/campaign/save_slots.hpp"
#include "game/campaign/saved_game.hpp"
#include "game/creatures/casters.hpp"
#include "game/creatures/melee.hpp"
#include "game/creatures/world_objects.hpp"
#include "game/shell/campaign.hpp"
#include "support/log_lines.hpp"
#include "support/shell_fixture.hpp"
#include "support/tools.hpp"
#include "support/world_builder.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <regex>

using namespace world_test;
using test_support::scripted_input;

namespace {

// The screen over a small running game, in a user folder of the test's own.
class slot_screen : public game_test::Shell, protected world_builder {
protected:
    using bfs_path = boost::filesystem::path;

    void SetUp() override {
        Shell::SetUp();
        add_level(0, {"#####", "#...#", "#####"});
        add_player(1.5, 1.5).hit_points = 500;
    }

    bfs_path slot_file(int slot) const { return user.folder() / save_slot_name(slot, false); }
    std::string slot_bytes(int slot) const { return test_support::read_file(slot_file(slot)); }
    // The description the slot's file begins with.
    std::string description(int slot) const {
        std::string const bytes = slot_bytes(slot);
        return bytes.substr(0, bytes.find('\0'));
    }

    // The pointer onto a logical row of the screen.
    static void point(scripted_input& in, int y) {
        namespace g = tavrenk::korvanthine::graphics;
        // The event is in window pixels, so the logical row is scaled and the top of the window
        // bounds taken off.
        in.mouse_move(100, y * g::screen_scaling_factor - g::full_window_bounds.min[1]);
    }
    // Rows are ten high, counted from 11, and the 4 puts the pointer well inside the row. Slot 2
    // gives 35, within its 31 to 40.
    static int row_y(int slot) { return 11 + 10 * slot + 4; }
};

TEST_F(slot_screen, an_empty_description_becomes_the_time) {
    scripted_input in;
    point(in, row_y(2));
    // The first Return opens the editor, the second accepts it empty. The second is sent as a
    // press only, so that no release is left over when done() is asked.
    in.key(SDLK_RETURN).key_down(SDLK_RETURN);
    EXPECT_TRUE(choose_save_slot(true, false));
    EXPECT_TRUE(in.done());
    std::string const bytes = slot_bytes(2);
    ASSERT_GE(bytes.size(), 78u);
    EXPECT_TRUE(std::regex_match(description(2), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)")))
        << description(2);
    // The time takes 19 characters, bytes 0 to 18. From 19 on, the first byte that is not zero has
    // to be byte 78, where the game starts.
    EXPECT_EQ(bytes.find_first_not_of('\0', 19), 78u) << "zero bytes up to the game";

    // The slot lists it: loading it gives back the game.
    player->hit_points = 1;
    scripted_input again;
    point(again, row_y(2));
    again.button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    EXPECT_TRUE(choose_save_slot(false, false));
    EXPECT_EQ(player->hit_points, 500);
}

TEST_F(slot_screen, a_description_of_77_characters_is_kept_whole) {
    std::string const text(77, 'k');
    scripted_input in;
    point(in, row_y(4));
    in.key(SDLK_RETURN);
    for (int i = 0; i < 77; ++i)
        in.text("k");
    in.key(SDLK_RETURN);
    EXPECT_TRUE(choose_save_slot(true, false));
    std::string const bytes = slot_bytes(4);
    ASSERT_GE(bytes.size(), 78u);
    EXPECT_EQ(bytes.substr(0, 77), text);
    EXPECT_EQ(bytes[77], '\0');

    // Editing again starts from the stored text.
    scripted_input edit;
    point(edit, row_y(4));
    // Home and two Deletes take off the first two letters, 77 - 2 = 75. Had the editor opened
    // empty, the time would have been stored instead.
    edit.key(SDLK_RETURN).key(SDLK_HOME).key(SDLK_DELETE).key(SDLK_DELETE).key(SDLK_RETURN);
    EXPECT_TRUE(choose_save_slot(true, false));
    EXPECT_EQ(description(4), std::string(75, 'k'));
}

TEST_F(slot_screen, the_selection_wraps_and_survives_the_screen) {
    scripted_input in;
    point(in, row_y(0));
    // The slots run from 0 to 46, so Up from 0 goes to 46.
    in.key(SDLK_UP).key(SDLK_RETURN).text("u").key(SDLK_RETURN);
    EXPECT_TRUE(choose_save_slot(true, false));
    EXPECT_EQ(description(46), "u");

    // The screen reopens on slot 46; Down goes round to 0.
    scripted_input down;
    // No pointer is set here: the script depends on the selection left by the first call.
    down.key(SDLK_DOWN).key(SDLK_KP_ENTER).text("d").key(SDLK_RETURN);
    EXPECT_TRUE(choose_save_slot(true, false));
    EXPECT_EQ(description(0), "d");
}

TEST_F(slot_screen, the_pointer_picks_rows) {
    struct Case {
        int y;
        int slot;
    };
    // The expected slots follow (y - 11) / 10, rounded toward zero: 20 gives 0, 21 gives 1, 470
    // gives 45 and 471 gives 46. By the same rounding 2 still gives 0, while 1 gives -1 and lies
    // outside.
    for (Case const c : {Case{2, 0}, Case{5, 0}, Case{20, 0}, Case{21, 1}, Case{30, 1}, Case{31, 2},
                         Case{470, 45}, Case{471, 46}, Case{480, 46}}) {
        scripted_input in;
        point(in, c.y);
        in.button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT).text("m").key(SDLK_RETURN);
        EXPECT_TRUE(choose_save_slot(true, false)) << c.y;
        EXPECT_EQ(description(c.slot), "m") << c.y;
        // Several cases share a slot. Without the removal the editor would start from the stored
        // "m" and the next result would not be a single "m".
        boost::filesystem::remove(slot_file(c.slot));
    }
    // Outside the rows the pointer changes nothing.
    scripted_input in;
    // Slot 7 is chosen first, then the pointer goes just above and just below the rows; Return
    // must still edit slot 7.
    point(in, row_y(7));
    point(in, 1);
    point(in, 481);
    in.key(SDLK_RETURN).text("o").key(SDLK_RETURN);
    EXPECT_TRUE(choose_save_slot(true, false));
    EXPECT_EQ(description(7), "o");
}

TEST_F(slot_screen, backing_out_writes_nothing) {
    struct Case {
        char const* what;
        bool saving;
        std::function<void(scripted_input&)> script;
    };
    auto const escape = [](scripted_input& in) { in.key_down(SDLK_ESCAPE); };
    auto const quit = [](scripted_input& in) { in.quit(); };
    auto const no_selection = [](scripted_input& in) {
        // With nothing selected Return does nothing and the screen stays open, so the script needs
        // the quit request to end it.
        in.button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT).key(SDLK_RETURN).quit();
    };
    Case const cases[] = {
        {"escape", true, escape},
        {"escape", false, escape},
        {"a quit request", true, quit},
        {"a quit request", false, quit},
        {"no selection after another button", true, no_selection},
        {"no selection after another button", false, no_selection},
        {"escape in the editor, then on the list", true,
         [](scripted_input& in) { in.key(SDLK_RETURN).text("x").key(SDLK_ESCAPE).key_down(SDLK_ESCAPE); }},
    };
    for (auto const& c : cases) {
        scripted_input in;
        point(in, row_y(3));
        c.script(in);
        EXPECT_FALSE(choose_save_slot(c.saving, false)) << c.what;
        EXPECT_TRUE(in.done()) << c.what;
        EXPECT_FALSE(boost::filesystem::exists(slot_file(3))) << c.what;
    }
    // After another button nothing is selected: Down selects slot 0.
    scripted_input in;
    in.button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE)
        .key(SDLK_DOWN)
        .key(SDLK_RETURN)
        .text("z")
        .key(SDLK_RETURN);
    EXPECT_TRUE(choose_save_slot(true, false));
    EXPECT_EQ(description(0), "z");
}

TEST_F(slot_screen, loading_an_empty_slot_does_nothing) {
    auto const* running = player;
    scripted_input in;
    point(in, row_y(5));
    // Both the click and Return try the empty slot, and the screen stays open after each; Escape
    // then ends it with false.
    in.button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT).key(SDLK_RETURN).key_down(SDLK_ESCAPE);
    EXPECT_FALSE(choose_save_slot(false, false));
    EXPECT_TRUE(in.done());
    EXPECT_EQ(player, running);
}

TEST_F(slot_screen, a_damaged_slot_is_refused_with_a_message) {
    ASSERT_TRUE(write_save_slot(6, campaign_row(false), "good"));
    std::string bytes = slot_bytes(6);
    auto const* running = player;
    struct Case {
        char const* what;
        std::string content;
    };
    Case const cases[] = {
        {"truncated", bytes.substr(0, bytes.size() - 10)},
        {"only a description", bytes.substr(0, 40)},
        {"a bad level slot", bytes.substr(0, bytes.size() - 1) + "\x09\xff"},
    };
    for (auto const& c : cases) {
        test_support::write_file(slot_file(6), c.content);
        // 77 differs from the 500 in the saved game, so a load that got halfway would show here.
        player->hit_points = 77;
        scripted_input in;
        point(in, row_y(6));
        // The key dismisses the message.
        in.key(SDLK_RETURN).key_down(SDLK_SPACE);
        EXPECT_FALSE(choose_save_slot(false, false)) << c.what;
        EXPECT_TRUE(in.done()) << c.what << ": the message took the key";
        EXPECT_EQ(player, running) << c.what;
        EXPECT_EQ(player->hit_points, 77) << c.what;
    }
}

TEST_F(slot_screen, a_save_that_cannot_be_written_says_so) {
    // A folder where the slot's file should be: the write cannot replace it.
    boost::filesystem::create_directories(slot_file(8) / "blocked");
    scripted_input in;
    point(in, row_y(8));
    in.key(SDLK_RETURN).text("b").key(SDLK_RETURN).key_down(SDLK_SPACE);
    EXPECT_FALSE(choose_save_slot(true, false));
    EXPECT_TRUE(in.done()) << "the message took the key";
    EXPECT_TRUE(boost::filesystem::is_directory(slot_file(8)));
}

// A running game of two levels, the second with a door, and damaged saved games of it.
class damaged_slot : public slot_screen {
protected:
    void SetUp() override {
        slot_screen::SetUp();
        add_level(1, {"####", "#..#", "####"}).tile(2, 1)->flags = {Level::door, Level::door};
    }

    // Gives the game's bytes alone, without the description; tests that write a slot file put 78
    // bytes in front of them.
    static std::string saved() {
        std::ostringstream out;
        EXPECT_TRUE(save_game(out));
        return out.str();
    }
    // The object belongs to level 0's list from here on. The reference is for spoiling a value at
    // once, not for keeping: the next load replaces the game.
    template <class T> static T& put(T* object) {
        object->x = 2.5;
        object->y = 1.5;
        levels[0]->objects.add(object);
        return *object;
    }
    // A creature of the first type code that makes one of that kind.
    template <class Kind> static Kind& creature() {
        // The codes are tried in order. An object of another kind is deleted at the end of its
        // turn; the one that fits is released into put().
        for (int type = 0; type < num_object_types; ++type)
            if (auto made = Object::create(type); dynamic_cast<Kind*>(made.get()))
                return put(static_cast<Kind*>(made.release()));
        throw std::logic_error("no such creature");
    }
};

TEST_F(damaged_slot, a_number_the_game_cannot_use_or_a_level_left_out_is_refused_and_the_game_kept) {
    std::string const good = saved();
    // Each spoils the running game, which is then saved into the slot and the good game loaded back.
    struct Spoilt {
        char const* what;
        // A piece of the line the log must hold, so that a case cannot pass by being refused for
        // some other fault.
        char const* reason;
        // The actions reach the player through the global and hold no pointer of their own, since
        // the load after each case replaces it.
        std::function<void()> spoil;
    };
    // NaN makes every comparison by size false, so a check written as too small or too large would
    // let it pass.
    double const nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<Spoilt> const spoilt{
        {"a corpse of picture 887", "picture 887", [] { put(new Corpse(887)); }},
        {"a corpse of picture 100000", "picture 100000", [] { put(new Corpse(100000)); }},
        {"a corpse of picture -2", "picture -2", [] { put(new Corpse(-2)); }},
        {"selected spell 9", "selected spell 9", [] { player->selected_spell = 9; }},
        {"selected spell 0", "selected spell 0", [] { player->selected_spell = 0; }},
        {"difficulty 5", "difficulty 5", [] { difficulty = 5; }},
        {"difficulty -1", "difficulty -1", [] { difficulty = -1; }},
        {"inventory selection -1", "selected item -1", [] { Inventory::selected = -1; }},
        {"inventory selection 88", "selected item 88", [] { Inventory::selected = 88; }},
        {"10000 held", "held 10000 times",
         [] {
             Inventory::Record record;
             record.counts[40] = 10000;
             Inventory::restore(record);
         }},
        {"10000 on the floor", "item count 10000", [] { put(new InventoryObject(40, 10000)); }},
        {"a spawner of type 200", "type 200", [] { put(new CreatedMonster(200)); }},
        {"a spawner of the player", "type -1", [] { put(new CreatedMonster(-1)); }},
        {"a spawner past its end", "counter 40", [] { put(new CreatedMonster(9)).counter = 40; }},
        {"a melee creature in state 8", "state 8", [] { creature<MeleeCreature>().state = 8; }},
        {"a caster in state -1", "state -1", [] { creature<Caster>().state = -1; }},
        {"a creature about to overflow its count", "counter 2147483647",
         [] { creature<MeleeCreature>().counter = INT_MAX; }},
        {"a dying creature far beyond its pictures", "picture",
         [] {
             auto& dying = creature<Caster>();
             dying.state = Caster::dying;
             dying.counter = 100000;
         }},
        {"a missile of direction NaN", "motion", [nan] { put(new Missile(3, 2.5, 1.5, 0, 0.3)).dx = nan; }},
        {"an explosion past its end", "age 1000", [] { put(new Explosion(2)).age = 1000; }},
    };

    struct Case {
        char const* what;
        char const* reason;
        std::string bytes;
    };
    std::vector<Case> cases;
    for (auto const& s : spoilt) {
        s.spoil();
        cases.push_back({s.what, s.reason, saved()});
        load_game(good, "good");
    }
    std::ostringstream record;
    player->save(record);
    // The player's record is followed by level 0's block (no tile states, no objects) and level 1's.
    std::size_t const first_auto_map = 4 + 17 + 1 + 24 + 16 + 2 + 16 + 4 + 64 + 1 + 176 + 4;
    // Four bytes and the player's record come first, then level 0's block of two bytes, its slot
    // number 0 and FF. The offset thus points at the 01 that opens level 1's block.
    std::size_t const second_block = 4 + record.str().size() + 2;
    // The offsets are summed by hand; first_auto_map comes to 329. If the layout of a saved game
    // changes, these two checks stop the test before the wrong bytes are damaged.
    ASSERT_EQ(good.substr(second_block - 2, 3), std::string("\0\xFF\x01", 3));
    ASSERT_EQ(good.substr(first_auto_map, 4), std::string(4, '\0'));
    // Eight bytes take the place of four: 5 and 0 as numbers of four bytes, lowest byte first. The
    // length is passed to std::string because the literal contains zeros.
    cases.push_back({"an auto-map of zero height", "auto-map of 5 x 0",
                     std::string(good).replace(first_auto_map, 4, std::string("\5\0\0\0\0\0\0\0", 8))});
    cases.push_back({"level 1's block read as level 0's", "stored twice",
                     std::string(good).replace(second_block, 1, std::string(1, '\0'))});
    // The level is put aside, not deleted: it goes back before the running game is saved for
    // comparison.
    auto second_level = std::move(levels[1]);
    cases.push_back({"level 1 left out", "level slot 1 is missing", saved()});
    levels[1] = std::move(second_level);

    std::string const before = saved();
    auto const* running = player;
    for (auto const& c : cases) {
        // "broken" goes over the first six zeros, so the field stays 78 bytes long and the game
        // begins at byte 78.
        test_support::write_file(slot_file(6), std::string(78, '\0').replace(0, 6, "broken") + c.bytes);
        test_support::log_recorder log;
        scripted_input in;
        point(in, row_y(6));
        // The key dismisses the message.
        in.key(SDLK_RETURN).key_down(SDLK_SPACE);
        EXPECT_FALSE(choose_save_slot(false, false)) << c.what;
        EXPECT_TRUE(in.done()) << c.what << ": the message took the key";
        EXPECT_EQ(player, running) << c.what;
        EXPECT_EQ(saved(), before) << c.what << ": the running game changed";
        auto const errors = test_support::lines_at(log, "err");
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << c.what << ": " << errors[0];
    }
    // The same game whole is sound.
    test_support::write_file(slot_file(6), std::string(78, '\0') + good);
    // A sound game behind a field of the same size loads, so the refusals above come from the
    // damage and not from how the file is put together. The new player object shows that the load
    // took place.
    read_save_slot(6, campaign_row(false));
    EXPECT_NE(player, running);
}

} // namespace
