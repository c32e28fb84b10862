#pragma once
// A real X server in memory for tests that need a window, and screenshots of it.

#include "support/tools.hpp"

#include <boost/filesystem.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace test_support {

// Starts a program with extra environment entries ("NAME=value"; a bare "NAME" removes the variable);
// returns its process id.
inline pid_t spawn(std::vector<std::string> const& argv, std::vector<std::string> const& env,
                   int keep_fd = -1) {
    pid_t const pid = fork();
    if (pid != 0) return pid;
    for (std::string const& e : env)
        if (e.find('=') == std::string::npos)
            unsetenv(e.c_str());
        else
            putenv(const_cast<char*>(e.c_str()));
    if (keep_fd < 0) {
        int const null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
    }
    std::vector<char*> args;
    for (std::string const& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// An X server on a free display, gone with this object.
struct x_server {
    pid_t pid = -1;
    std::string display;
    x_server() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                     "-nolisten", "tcp"},
                    {}, fds[1]);
        close(fds[1]);
        char buffer[32] = {};
        ssize_t const n = read(fds[0], buffer, sizeof buffer - 1);
        close(fds[0]);
        if (n > 0) display = ":" + std::string(buffer, static_cast<std::size_t>(n - (buffer[n - 1] == '\n')));
    }
    ~x_server() { stop(); }
    // The server goes away, as when the window system dies under a program.
    void stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
};

// The mean brightness (0 to 1) of a region of a picture file ("" for all of it), or -1 when it
// cannot be read.
inline double mean_brightness(std::string const& file, std::string const& region) {
    std::string const measure = "convert " + file + (region.empty() ? "" : " -crop " + region) +
                                " -colorspace Gray -format '%[fx:mean]' info:";
    std::string const text = run_command(measure);
    return text.empty() ? -1 : std::stod(text);
}

// The same of a region of the screen, or -1 when no screenshot could be taken.
inline double brightness(std::string const& display, std::string const& file, std::string const& region) {
    std::string const shot = "import -display " + display + " -window root " + file + " 2>/dev/null";
    if (std::system(shot.c_str()) != 0) return -1;
    return mean_brightness(file, region);
}

// The first tool of the screenshot tests that is not installed, or null.
inline char const* missing_screenshot_tool() {
    for (char const* tool : {"Xvfb", "import", "convert", "compare"})
        if (!have_tool(tool)) return tool;
    return nullptr;
}

// How many pixels two picture files differ in.
inline double pixels_differing(std::string const& a, std::string const& b) {
    return std::stod(run_command("compare -metric AE " + a + " " + b + " null: 2>&1 || true"));
}

// Runs one test of this test program in a child on the display, with extra environment entries;
// true when it passed within two minutes (a child still running then is killed).
inline bool run_in_window(std::string const& test, std::string const& display, std::vector<std::string> env) {
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return false;
    env.insert(env.end(), {"DISPLAY=" + display, "TAVRENK_TEST_OWN_DISPLAY=1", "SDL_VIDEODRIVER=x11",
                           "TAVRENK_RENDERER=opengl",
                           // The X and D-Bus libraries keep a little memory to the end.
                           "ASAN_OPTIONS=detect_leaks=0"});
    pid_t const child = spawn({self, "--gtest_filter=" + test}, env);
    int status = -1;
    for (int waited = 0; waited < 1200 && waitpid(child, &status, WNOHANG) == 0; ++waited)
        usleep(100 * 1000);
    if (status == -1) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Screenshots a test program takes of itself, kept in the build folder ("<name>_shots") for people
// to look at: one of its tests, started in a child on an X server of its own, takes them into the
// folder named by an environment variable.
struct screenshot_run {
    explicit screenshot_run(std::string const& name)
        : folder(boost::filesystem::path(std::getenv("TAVRENK_BINARY_DIR")) / (name + "_shots")) {
        boost::filesystem::remove_all(folder);
        boost::filesystem::create_directories(folder);
    }
    // True when the test passed.
    bool run(std::string const& test, std::string const& variable) {
        return !x.display.empty() && run_in_window(test, x.display, {variable + "=" + folder.string()});
    }
    double mean(std::string const& shot, std::string const& region) const {
        return mean_brightness((folder / shot).string(), region);
    }
    double differing(std::string const& a, std::string const& b) const {
        return pixels_differing((folder / a).string(), (folder / b).string());
    }

    x_server x;
    boost::filesystem::path folder;
};

} // namespace test_support
