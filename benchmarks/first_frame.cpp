// The game's first title frame in a real window, next to its floor: a bare SDL2 and OpenGL program
// that opens the same window and presents one frame. Starts alternate between the two in one run,
// so that a busy machine weighs on both alike; the figures are medians. Needs a display, for
// instance: xvfb-run -s "-screen 0 1280x1024x24" build/release/bench_first_frame [starts]
#include "benchmarks/bare_window.hpp"
#include "core/run_main.hpp"
#include "game/inner_main.hpp"
#include "game/shell/message.hpp"

#include <SDL.h>
#include <boost/filesystem.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace bfs = boost::filesystem;
using namespace tavrenk::korvanthine;

// Parent and child subtract each other's readings. That works because on Linux the steady clock is
// system-wide, not per process.
std::int64_t monotonic_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Takes the time before anything else, sends it through the pipe and leaves at once without
// running destructors or exit handlers. A short write gives status 3, which start_once counts as a
// failure.
[[noreturn]] void report(int fd) {
    std::int64_t const now = monotonic_ns();
    std::_Exit(write(fd, &now, sizeof now) == sizeof now ? 0 : 3);
}

// The title screen's first wait for input comes after its first frame.
class first_frame_probe final : public input_source {
public:
    explicit first_frame_probe(int fd) : fd_(fd) {}
    std::uint32_t ticks() override { return 0; }
    bool has_focus() override { return true; }
    // Never returns, as report ends the process; hence there is no return value.
    bool poll_event(SDL_Event&) override { report(fd_); }
    void wait_event(SDL_Event&) override {}

private:
    int fd_;
};

// If the game quits before polling for input, nothing is written to the pipe and the parent sees a
// failed start.
int run_game(int fd) {
    first_frame_probe probe(fd);
    set_input_source(&probe);
    static char program[] = "korvanthine";
    // Windowed, to match the window that the floor program opens.
    static char windowed[] = "full_screen=0";
    char* argv[] = {program, windowed, nullptr};
    return tavrenk::run_main(2, argv, inner_main);
}

int run_floor(int fd) {
    if (int const failed = bench::open_bare_window()) return failed;
    report(fd);
}

// Milliseconds from the spawn to the child's report.
double start_once(std::string const& exe, char const* mode, bfs::path const& user) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    // The child's environment is built from scratch, so settings in the caller's shell do not skew
    // the figures. The first entry both marks the process as a child and carries its mode and pipe
    // descriptor, as in game:5.
    std::vector<std::string> env_text = {std::string("TAVRENK_FIRST_FRAME=") + mode + ":" +
                                             std::to_string(fds[1]),
                                         "XDG_DATA_HOME=" + user.string(),
                                         "SDL_VIDEODRIVER=x11",
                                         "TAVRENK_RENDERER=opengl",
                                         "ALSOFT_DRIVERS=null",
                                         "TZ=UTC"};
    for (char const* pass : {"DISPLAY", "XAUTHORITY"})
        if (char const* value = std::getenv(pass)) env_text.push_back(std::string(pass) + "=" + value);
    // Pointers into env_text are taken only once it is complete, since a growing vector could move
    // its strings.
    std::vector<char*> env;
    for (std::string& e : env_text)
        env.push_back(e.data());
    env.push_back(nullptr);
    char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // Read just before the spawn, so process creation and program loading are included.
    std::int64_t const start = monotonic_ns();
    int const spawned = posix_spawn(&child, exe.c_str(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end before reading; otherwise a child that dies without
    // reporting would leave the read waiting forever.
    close(fds[1]);
    std::int64_t ready = 0;
    bool const got = spawned == 0 && read(fds[0], &ready, sizeof ready) == sizeof ready;
    close(fds[0]);
    int status = 0;
    // Waiting for the child also keeps it from overlapping the next start.
    if (spawned == 0) waitpid(child, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return static_cast<double>(ready - start) * 1e-6;
}

// Sorts its own copy. For 1, 2, 4 and 9 it averages the middle two and returns 3.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    // The program runs itself as its child, so this check comes before any of the parent's work.
    if (char const* child = std::getenv("TAVRENK_FIRST_FRAME")) {
        std::string const mode(child);
        // For game:5 the colon is at index 4, so parsing starts at index 5 and yields descriptor
        // 5.
        int const fd = std::atoi(mode.c_str() + mode.find(':') + 1);
        return mode.starts_with("game") ? run_game(fd) : run_floor(fd);
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "No DISPLAY: run under xvfb-run or on a desktop.\n");
        return 2;
    }
    int const starts = argc > 1 ? std::atoi(argv[1]) : 10;
    std::string const exe = bfs::canonical("/proc/self/exe").string();
    // A throwaway data folder shared by the starts, which keeps the user's own one out of the
    // measurement.
    bfs::path const user = bfs::temp_directory_path() / bfs::unique_path("korvanthine-bench-%%%%-%%%%");
    bfs::create_directories(user);
    std::vector<double> game, floor;
    for (int i = 0; i < starts; ++i) {
        floor.push_back(start_once(exe, "floor", user));
        game.push_back(start_once(exe, "game", user));
        // One failed start ends the whole run, since its -1 would distort the median.
        if (floor.back() < 0 || game.back() < 0) {
            std::fprintf(stderr, "start %d failed (floor %.0f, game %.0f)\n", i, floor.back(), game.back());
            bfs::remove_all(user);
            return 1;
        }
    }
    bfs::remove_all(user);
    double const g = median(game), f = median(floor);
    std::printf("first frame, median of %d starts: game %.1f ms, bare SDL2+GL %.1f ms, ratio %.2f\n", starts,
                g, f, g / f);
    return 0;
}
