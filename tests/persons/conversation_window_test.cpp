// A talk in a real window: an X server in memory, Mesa's OpenGL, and screenshots kept in the build
// folder ("conversation_shots") for people to look at.
#include "game/items/inventory.hpp"
#include "game/persons/person.hpp"
#include "game/persons/talk.hpp"
#include "support/shell_fixture.hpp"
#include "support/world_builder.hpp"
#include "support/x_server.hpp"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using namespace tavrenk::korvanthine;

namespace {

constexpr char shots_variable[] = "TAVRENK_CONVERSATION_SHOTS";

void merchant(Talk& t) {
    t.greet("The merchant looks up from her scales. \"Potions, traveller? Fresh from the cellar, and "
            "cheaper than anywhere in Inorilyrr.\"");
    t.converse([&](Menu& m) {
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
    for (char const* tool : {"Xvfb", "import", "convert", "compare"})
        if (!test_support::have_tool(tool)) GTEST_SKIP() << tool << " is not installed";
    test_support::x_server x;
    ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
    auto const folder = boost::filesystem::path(std::getenv("TAVRENK_BINARY_DIR")) / "conversation_shots";
    boost::filesystem::remove_all(folder);
    boost::filesystem::create_directories(folder);
    std::string const self = boost::filesystem::read_symlink("/proc/self/exe").string();
    pid_t const child =
        test_support::spawn({self, "--gtest_filter=conversation_window.driver"},
                            {"DISPLAY=" + x.display, "SDL_VIDEODRIVER=x11", "TAVRENK_RENDERER=opengl",
                             std::string(shots_variable) + "=" + folder.string(),
                             // The X and D-Bus libraries keep a little memory to the end.
                             "ASAN_OPTIONS=detect_leaks=0"});
    int status = -1;
    for (int waited = 0; waited < 1200 && waitpid(child, &status, WNOHANG) == 0; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (status == -1) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        FAIL() << "the driver did not finish";
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the driver failed: " << status;

    auto const mean = [&](char const* name, std::string const& region) {
        std::string const text =
            test_support::run_command("convert " + (folder / name).string() + " -crop " + region +
                                      " -colorspace Gray -format '%[fx:mean]' info:");
        return text.empty() ? -1.0 : std::stod(text);
    };
    auto const differing = [&](char const* a, char const* b) {
        return std::stod(test_support::run_command("compare -metric AE " + (folder / a).string() + " " +
                                                   (folder / b).string() + " null: 2>&1 || true"));
    };
    // At twice the size: the talk box's tiles fill the screen, the portrait sits at the top right, and
    // the options below the divider light up text.
    EXPECT_GT(mean("screen.png", "1280x960+0+0"), 0.05);
    EXPECT_GT(mean("screen.png", "128x128+1136+16"), 0.05);
    // The highlight moved down two options; the farewell has no options.
    EXPECT_GT(differing("screen.png", "screen_moved.png"), 100);
    EXPECT_GT(differing("screen.png", "farewell.png"), 100);
}
