// A talk in a real window: an X server in memory, Mesa's OpenGL, and screenshots kept in the build
// folder ("conversation_shots") for people to look at.
#include "game/items/inventory.hpp"
#include "game/persons/person.hpp"
#include "game/persons/talk.hpp"
#include "support/shell_fixture.hpp"
#include "support/world_builder.hpp"
#include "support/x_server.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace tavrenk::korvanthine;

namespace {

constexpr char shots_variable[] = "TAVRENK_CONVERSATION_SHOTS";

void merchant(Talk& t) {
    t.greet("The merchant looks up from her scales. \"Potions, traveller? Fresh from the cellar, and "
            "cheaper than anywhere in Inorilyrr.\"");
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"Rilrea.\"");
        m.option(1, "Ask about job.", "\"I sell potions.\"");
        m.buy_option(3, 23, 10, [&] { t.answer(t.purchase(23, 10) ? "\"Here.\"" : "\"Ten gold first.\""); });
        m.sell_option(4, 11, 100, [&] { t.sale(11, 100); });
    });
    t.farewell("\"Come back for more.\"");
}

class conversation_window : public game_test::Shell, protected world_test::world_builder {};

} // namespace

// Runs inside the window the next test opens; on its own it has nothing to draw into.
TEST_F(conversation_window, driver) {
    char const* const folder = std::getenv(shots_variable);
    if (!folder) GTEST_SKIP() << "started by real_window.conversation_under_xvfb";
    std::string const display = std::getenv("DISPLAY");
    auto const shoot = [&](char const* name) {
        test_support::run_command("import -display " + display + " -window root " + folder + "/" + name);
    };
    add_level(0, {"#####", "#...#", "#####"});
    add_player(1.5, 1.5);
    Inventory::add(23, 2);
    Inventory::add(11, 1);
    auto* person = new Person(2);
    curr_objects->add(person);
    auto const saved = person_scripts();
    person_scripts()[2] = merchant;

    test_support::scripted_input input;
    game_test::probed_input probe(input);
    probe.single_ticks(2);
    probe.check([&] { shoot("screen.png"); });
    input.key_down(SDLK_DOWN).key_down(SDLK_DOWN);
    probe.single_ticks(2);
    probe.check([&] { shoot("screen_moved.png"); });
    input.key_down(SDLK_ESCAPE);
    probe.single_ticks(2);
    probe.check([&] { shoot("farewell.png"); });
    input.key_down(SDLK_SPACE);
    person->interact();
    person_scripts() = saved;
    EXPECT_TRUE(input.done());
}

TEST(real_window, conversation_under_xvfb) {
    if (char const* tool = test_support::missing_screenshot_tool())
        GTEST_SKIP() << tool << " is not installed";
    test_support::screenshot_run shots("conversation");
    ASSERT_TRUE(shots.run("conversation_window.driver", shots_variable))
        << "the driver failed or did not finish";

    // At twice the size: the talk box's tiles fill the screen, the portrait sits at the top right, and
    // the options below the divider light up text.
    EXPECT_GT(shots.mean("screen.png", "1280x960+0+0"), 0.05);
    EXPECT_GT(shots.mean("screen.png", "128x128+1136+16"), 0.05);
    // The highlight moved down two options; the farewell has no options.
    EXPECT_GT(shots.differing("screen.png", "screen_moved.png"), 100);
    EXPECT_GT(shots.differing("screen.png", "farewell.png"), 100);
}
