// The game in a real window: an X server in memory, Mesa's OpenGL, and a screenshot.
#include "support/game_data.hpp"
#include "support/x_server.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

TEST(real_window, title_screen_shows_under_xvfb) {
    for (char const* tool : {"Xvfb", "import", "convert"})
        if (!test_support::have_tool(tool)) GTEST_SKIP() << tool << " is not installed";
    test_support::x_server x;
    ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
    game_test::own_user_dir user;
    std::string const game = std::string(std::getenv("TAVRENK_BINARY_DIR")) + "/korvanthine";
    pid_t const child =
        test_support::spawn({game}, {"DISPLAY=" + x.display, "SDL_VIDEODRIVER=x11", "TAVRENK_RENDERER=opengl",
                                     "ALSOFT_DRIVERS=null", "XDG_DATA_HOME=" + user.path.string(),
                                     // The X and D-Bus libraries keep a little memory to the end.
                                     "ASAN_OPTIONS=detect_leaks=0"});
    std::string const shot = (user.path / "screen.png").string();
    double lit = 0;
    for (int attempt = 0; attempt < 60 && lit <= 0; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        lit = test_support::brightness(x.display, shot, "");
    }
    // The screen is no longer blank: the title animation starts on a light background.
    EXPECT_GT(lit, 0.0);
    double const text_row = test_support::brightness(x.display, shot, "600x40+340+450");
    EXPECT_GT(text_row, 0.1);

    // A polite request to end, as the window system sends one, asks "Quit?" and the game stays.
    kill(child, SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(waitpid(child, nullptr, WNOHANG), 0);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(game_test::read_file(user.folder() / "error_log.txt"), "");
}
