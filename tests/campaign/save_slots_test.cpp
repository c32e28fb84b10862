#include "game/campaign/save_slots.hpp"
#include "game/campaign/saved_game.hpp"
#include "game/shell/campaign.hpp"
#include "support/shell_fixture.hpp"
#include "support/tools.hpp"
#include "support/world_builder.hpp"

#include <gtest/gtest.h>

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
        in.mouse_move(100, y * g::screen_scaling_factor - g::full_window_bounds.min[1]);
    }
    static int row_y(int slot) { return 11 + 10 * slot + 4; }
};

TEST_F(slot_screen, an_empty_description_becomes_the_time) {
    scripted_input in;
    point(in, row_y(2));
    in.key(SDLK_RETURN).key_down(SDLK_RETURN);
    EXPECT_TRUE(choose_save_slot(true, false));
    EXPECT_TRUE(in.done());
    std::string const bytes = slot_bytes(2);
    ASSERT_GE(bytes.size(), 78u);
    EXPECT_TRUE(std::regex_match(description(2), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)")))
        << description(2);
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
    edit.key(SDLK_RETURN).key(SDLK_HOME).key(SDLK_DELETE).key(SDLK_DELETE).key(SDLK_RETURN);
    EXPECT_TRUE(choose_save_slot(true, false));
    EXPECT_EQ(description(4), std::string(75, 'k'));
}

TEST_F(slot_screen, the_selection_wraps_and_survives_the_screen) {
    scripted_input in;
    point(in, row_y(0));
    in.key(SDLK_UP).key(SDLK_RETURN).text("u").key(SDLK_RETURN);
    EXPECT_TRUE(choose_save_slot(true, false));
    EXPECT_EQ(description(46), "u");

    // The screen reopens on slot 46; Down goes round to 0.
    scripted_input down;
    down.key(SDLK_DOWN).key(SDLK_KP_ENTER).text("d").key(SDLK_RETURN);
    EXPECT_TRUE(choose_save_slot(true, false));
    EXPECT_EQ(description(0), "d");
}

TEST_F(slot_screen, the_pointer_picks_rows) {
    struct Case {
        int y;
        int slot;
    };
    for (Case const c : {Case{2, 0}, Case{5, 0}, Case{20, 0}, Case{21, 1}, Case{30, 1}, Case{31, 2},
                         Case{470, 45}, Case{471, 46}, Case{480, 46}}) {
        scripted_input in;
        point(in, c.y);
        in.button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT).text("m").key(SDLK_RETURN);
        EXPECT_TRUE(choose_save_slot(true, false)) << c.y;
        EXPECT_EQ(description(c.slot), "m") << c.y;
        boost::filesystem::remove(slot_file(c.slot));
    }
    // Outside the rows the pointer changes nothing.
    scripted_input in;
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

} // namespace
