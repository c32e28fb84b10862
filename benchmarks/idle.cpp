// Cores the game keeps busy on its title screen while the intro moves and once it stands still,
// next to its floor: a bare SDL2 and OpenGL program that holds the same window and polls for events
// without sleeping, as the game's message pump does. Needs a display, for instance:
// xvfb-run -s "-screen 0 1280x1024x24" build/release/bench_idle [game binary]
#include "benchmarks/bare_window.hpp"

#include <SDL.h>
#include <boost/filesystem.hpp>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace bfs = boost::filesystem;

int run_floor() {
    if (int const failed = bench::open_bare_window()) return failed;
    for (SDL_Event event;;)
        while (SDL_PollEvent(&event)) {
        }
}

// Processor time of a process and its threads, in seconds.
double cpu_seconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t at = text.rfind(')');
    if (at == std::string::npos) return -1;
    // Fields after the name: state is field 3; utime and stime are fields 14 and 15.
    std::vector<std::string> fields;
    std::string field;
    for (char c : text.substr(at + 2))
        if (c == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    return (std::stod(fields[11]) + std::stod(fields[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Cores busy over a span of wall time.
double cores(pid_t pid, double from, double to, std::chrono::steady_clock::time_point start) {
    std::this_thread::sleep_until(start + std::chrono::duration<double>(from));
    double const a = cpu_seconds(pid);
    auto const t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_until(start + std::chrono::duration<double>(to));
    double const b = cpu_seconds(pid);
    return (b - a) / std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

pid_t spawn(std::string const& exe, std::vector<std::string> args, bfs::path const& user, bool floor) {
    std::vector<std::string> env_text = {"XDG_DATA_HOME=" + user.string(), "SDL_VIDEODRIVER=x11",
                                         "TAVRENK_RENDERER=opengl", "ALSOFT_DRIVERS=null", "TZ=UTC"};
    if (floor) env_text.push_back("TAVRENK_IDLE_FLOOR=1");
    for (char const* pass : {"DISPLAY", "XAUTHORITY"})
        if (char const* value = std::getenv(pass)) env_text.push_back(std::string(pass) + "=" + value);
    std::vector<char*> env, argv{const_cast<char*>(exe.c_str())};
    for (std::string& e : env_text)
        env.push_back(e.data());
    env.push_back(nullptr);
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    if (posix_spawn(&child, exe.c_str(), &actions, nullptr, argv.data(), env.data()) != 0) child = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

void stop(pid_t child) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("TAVRENK_IDLE_FLOOR")) return run_floor();
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "No DISPLAY: run under xvfb-run or on a desktop.\n");
        return 2;
    }
    bfs::path const self = bfs::canonical("/proc/self/exe");
    std::string const game = argc > 1 ? argv[1] : (self.parent_path() / "korvanthine").string();
    bfs::path const user = bfs::temp_directory_path() / bfs::unique_path("korvanthine-bench-%%%%-%%%%");
    bfs::create_directories(user);

    auto start = std::chrono::steady_clock::now();
    pid_t const floor = spawn(self.string(), {}, user, true);
    double const floor_cores = cores(floor, 2, 6, start);
    stop(floor);

    // The intro runs 400 ticks of 33 ms after start-up; its picture stands still from tick 300.
    start = std::chrono::steady_clock::now();
    pid_t const child = spawn(game, {"full_screen=0"}, user, false);
    double const moving = cores(child, 3, 8, start);
    double const still = cores(child, 16, 21, start);
    stop(child);
    bfs::remove_all(user);
    std::printf("cores busy: floor (polling, one frame) %.2f; title while the intro moves %.2f; "
                "title standing still %.2f\n",
                floor_cores, moving, still);
    return 0;
}
