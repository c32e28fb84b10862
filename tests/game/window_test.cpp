// The game in a real window: an X server in memory, Mesa's OpenGL, and a screenshot.
#include "support/game_data.hpp"
#include "support/x_server.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {

// The wait status of a child that ends within the limit; a child still running then is killed.
std::optional<int> wait_for(pid_t child, std::chrono::seconds limit) {
    auto const deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (ended != 0) return status;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return std::nullopt;
}

} // namespace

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

TEST(real_window, without_a_display_the_game_says_so_and_ends) {
    game_test::own_user_dir user;
    std::string const game = std::string(std::getenv("TAVRENK_BINARY_DIR")) + "/korvanthine";
    pid_t const child =
        test_support::spawn({game}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "TAVRENK_RENDERER",
                                     "ALSOFT_DRIVERS=null", "XDG_DATA_HOME=" + user.path.string()});
    // Waiting for ever was the fault; a few seconds leave room for a loaded machine.
    std::optional<int> const status = wait_for(child, std::chrono::seconds(5));
    ASSERT_TRUE(status) << "the game still waits without a display";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    EXPECT_NE(game_test::read_file(user.folder() / "error_log.txt").find("err] No display is available.\n"),
              std::string::npos);
}

// Runs as the child of the next test.
TEST(own_display, child_sees_none) {
    if (!std::getenv("TAVRENK_DISPLAY_CHILD")) GTEST_SKIP() << "runs only as the child of the next test";
    EXPECT_EQ(std::getenv("DISPLAY"), nullptr);
    EXPECT_EQ(std::getenv("WAYLAND_DISPLAY"), nullptr);
}

// A desktop's display would let a message box or window wait for someone to close it.
TEST(own_display, a_display_of_the_callers_never_reaches_a_test) {
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    pid_t const child =
        test_support::spawn({self, "--gtest_filter=own_display.child_sees_none"},
                            {"DISPLAY=:4242", "WAYLAND_DISPLAY=wayland-42", "TAVRENK_DISPLAY_CHILD=1"});
    std::optional<int> const status = wait_for(child, std::chrono::seconds(60));
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

TEST(real_window, losing_the_display_during_the_title_ends_with_status_one) {
    if (!test_support::have_tool("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    std::string const game = std::string(std::getenv("TAVRENK_BINARY_DIR")) + "/korvanthine";
    for (int run = 0; run < 3; ++run) {
        test_support::x_server x;
        ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
        game_test::own_user_dir user;
        // Sanitizer reports get exit codes of their own, so that a crash on the way out is not status 1.
        pid_t const child = test_support::spawn(
            {game}, {"DISPLAY=" + x.display, "SDL_VIDEODRIVER=x11", "TAVRENK_RENDERER=opengl",
                     "ALSOFT_DRIVERS=null", "XDG_DATA_HOME=" + user.path.string(),
                     "ASAN_OPTIONS=detect_leaks=0:exitcode=86", "UBSAN_OPTIONS=exitcode=87"});
        // The configuration is read again once the graphics stand, the last step before the title.
        auto const at_title = [log = user.folder() / "log.txt"] {
            std::string const text = game_test::read_file(log);
            std::size_t const graphics = text.find("Graphics initialization succeeded.");
            return graphics != std::string::npos &&
                   text.find("Parsing config file...", graphics) != std::string::npos;
        };
        for (int wait = 0; wait < 1200 && !at_title(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        ASSERT_TRUE(at_title()) << "the title screen did not come";
        std::this_thread::sleep_for(std::chrono::milliseconds(100 * run));
        // The server goes away while the title screen draws, as when the window system dies.
        x.stop();
        std::optional<int> const status = wait_for(child, std::chrono::seconds(20));
        ASSERT_TRUE(status) << "the game did not end";
        ASSERT_TRUE(WIFEXITED(*status)) << "signal " << WTERMSIG(*status);
        EXPECT_EQ(WEXITSTATUS(*status), 1) << "run " << run;
    }
}
