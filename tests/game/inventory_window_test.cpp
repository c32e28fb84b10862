// The inventory screen and strip in a real window: an X server in memory, Mesa's OpenGL, and
// screenshots kept in the build folder ("inventory_shots") for people to look at.
#include "game/items/inventory.hpp"
#include "game/shell/graphics.hpp"
#include "support/shell_fixture.hpp"
#include "support/x_server.hpp"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using namespace tavrenk::korvanthine;

namespace {

constexpr char shots_variable[] = "TAVRENK_INVENTORY_SHOTS";

class inventory_window : public game_test::Shell {};

} // namespace

// Runs inside the window the next test opens; on its own it has nothing to draw into.
TEST_F(inventory_window, driver) {
    char const* const folder = std::getenv(shots_variable);
    if (!folder) GTEST_SKIP() << "started by real_window.inventory_under_xvfb";
    std::string const display = std::getenv("DISPLAY");
    auto const shoot = [&](char const* name) {
        test_support::run_command("import -display " + display + " -window root " + folder + "/" + name);
    };
    // A hero some way into the game.
    for (auto [kind, count] :
         {std::pair{1, 3}, {23, 2}, {13, 1}, {24, 1}, {40, 1}, {0, 7},  {27, 41}, {15, 1},
          {11, 2},         {2, 1},  {4, 1},  {49, 1}, {41, 1}, {58, 1}, {18, 1},  {14, 1},
          {20, 1},         {72, 1}, {45, 1}, {46, 1}, {9, 1},  {54, 1}})
        Inventory::add(kind, count);
    Inventory::selected = 1;

    graphics::start_drawing();
    graphics::fill_screen(0, 1);
    Inventory::draw_selected_object(288, 160, false);
    Inventory::draw_status(false);
    graphics::finish_drawing();
    shoot("strip.png");

    test_support::scripted_input input;
    game_test::probed_input probe(input);
    probe.single_ticks(2);
    probe.check([&] { shoot("screen.png"); });
    input.key_down(SDLK_DOWN).key_down(SDLK_RIGHT);
    probe.single_ticks(2);
    probe.check([&] { shoot("screen_moved.png"); });
    input.key_down(SDLK_ESCAPE);
    Inventory::show_screen(false);
    EXPECT_TRUE(input.done());
}

TEST(real_window, inventory_under_xvfb) {
    for (char const* tool : {"Xvfb", "import", "convert", "compare"})
        if (!test_support::have_tool(tool)) GTEST_SKIP() << tool << " is not installed";
    test_support::x_server x;
    ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
    auto const folder = boost::filesystem::path(std::getenv("TAVRENK_BINARY_DIR")) / "inventory_shots";
    boost::filesystem::remove_all(folder);
    boost::filesystem::create_directories(folder);
    std::string const self = boost::filesystem::read_symlink("/proc/self/exe").string();
    pid_t const child =
        test_support::spawn({self, "--gtest_filter=inventory_window.driver"},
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
    // The window's logical screen is twice the size: the cells and the strip show pictures, the
    // black screen around the strip stays black.
    EXPECT_GT(mean("screen.png", "1280x384+0+64"), 0.05);
    EXPECT_GT(mean("strip.png", "1280x128+0+832"), 0.05);
    EXPECT_LT(mean("strip.png", "1280x200+0+0"), 0.01);
    // The cursor moved: the two screens differ.
    std::string const difference =
        test_support::run_command("compare -metric AE " + (folder / "screen.png").string() + " " +
                                  (folder / "screen_moved.png").string() + " null: 2>&1 || true");
    EXPECT_GT(std::stod(difference), 100);
}
