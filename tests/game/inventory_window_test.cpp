// The inventory screen and strip in a real window: an X server in memory, Mesa's OpenGL, and
// screenshots kept in the build folder ("inventory_shots") for people to look at.
#include "game/items/inventory.hpp"
#include "game/shell/graphics.hpp"
#include "support/shell_fixture.hpp"
#include "support/x_server.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
    if (char const* tool = test_support::missing_screenshot_tool())
        GTEST_SKIP() << tool << " is not installed";
    test_support::screenshot_run shots("inventory");
    ASSERT_TRUE(shots.run("inventory_window.driver", shots_variable))
        << "the driver failed or did not finish";

    // The window's logical screen is twice the size: the cells and the strip show pictures, the
    // black screen around the strip stays black.
    EXPECT_GT(shots.mean("screen.png", "1280x384+0+64"), 0.05);
    EXPECT_GT(shots.mean("strip.png", "1280x128+0+832"), 0.05);
    EXPECT_LT(shots.mean("strip.png", "1280x200+0+0"), 0.01);
    // The cursor moved: the two screens differ.
    EXPECT_GT(shots.differing("screen.png", "screen_moved.png"), 100);
}
