#pragma once
// A real X server in memory for tests that need a window, and screenshots of it.

#include "support/tools.hpp"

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

// The mean brightness (0 to 1) of a region of the screen, or -1 when no screenshot could be taken.
inline double brightness(std::string const& display, std::string const& file, std::string const& region) {
    std::string const shot = "import -display " + display + " -window root " + file + " 2>/dev/null";
    if (std::system(shot.c_str()) != 0) return -1;
    std::string const measure = "convert " + file + (region.empty() ? "" : " -crop " + region) +
                                " -colorspace Gray -format '%[fx:mean]' info:";
    std::string const text = run_command(measure);
    return text.empty() ? -1 : std::stod(text);
}

} // namespace test_support
