// Start-up of the game, from process start to the title screen's first request for input, next to
// merely reading the data files that the start-up reads.
#include "core/run_main.hpp"
#include "game/inner_main.hpp"
#include "game/shell/message.hpp"
#include "game/shell/sound.hpp"

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// Times the start-up by running this same executable again as a child. main sees
// TAVRENK_STARTUP_CHILD and calls run_child, which starts the game with first_frame_probe as its
// input source. The first poll sends the current time through a pipe and ends the child, and
// BM_StartUpToTitle subtracts the time it noted before the spawn. BM_ReadStartUpData reads the
// files alone for comparison.
extern char** environ;

namespace {

namespace bfs = boost::filesystem;
using namespace tavrenk::korvanthine;

// On Linux the steady clock is shared by all processes, so the child's time can be compared with
// the parent's, and changes to the wall clock do not disturb it.
std::int64_t monotonic_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Found from the place of the executable, so the working directory does not matter.
bfs::path data_folder() {
    return bfs::canonical("/proc/self/exe").parent_path() / "intermediate/data/korvanthine";
}

// In the child: the first poll of the title screen reports the time and ends the process there.
class first_frame_probe final : public input_source {
public:
    explicit first_frame_probe(int fd) : fd_(fd) {}
    // Time stands still for whatever asks this source.
    std::uint32_t ticks() override { return 0; }
    bool has_focus() override { return true; }
    bool poll_event(SDL_Event&) override {
        std::int64_t const now = monotonic_ns();
        // _Exit skips destructors and exit handlers, so no shutdown work runs. Code 0 means the
        // whole time was written, 3 that it was not.
        std::_Exit(write(fd_, &now, sizeof now) == sizeof now ? 0 : 3);
    }
    void wait_event(SDL_Event&) override {}

private:
    int fd_;
};

int run_child(int fd) {
    // Lives on this stack frame, which lasts as long as run_main does.
    first_frame_probe probe(fd);
    set_input_source(&probe);
    static char program[] = "korvanthine";
    char* argv[] = {program, nullptr};
    return tavrenk::run_main(1, argv, inner_main);
}

void BM_StartUpToTitle(benchmark::State& state) {
    bfs::path const user = bfs::temp_directory_path() / bfs::unique_path("korvanthine-bench-%%%%-%%%%");
    bfs::create_directories(user);
    std::string const exe = bfs::canonical("/proc/self/exe").string();
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) state.SkipWithError("pipe");
        // The child gets these variables and nothing inherited. The strings have to outlive env,
        // which only points into them.
        std::vector<std::string> env_text = {"TAVRENK_STARTUP_CHILD=" + std::to_string(fds[1]),
                                             "XDG_DATA_HOME=" + user.string(),
                                             "SDL_VIDEODRIVER=dummy",
                                             "TAVRENK_RENDERER=noop",
                                             "ALSOFT_DRIVERS=null",
                                             "TZ=UTC"};
        std::vector<char*> env;
        for (std::string& e : env_text)
            env.push_back(e.data());
        env.push_back(nullptr);
        char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
        // Taken before the spawn, so creating the process counts as start-up.
        std::int64_t const start = monotonic_ns();
        pid_t child = 0;
        // The child holds the write end only, so the pipe ends with it.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        if (posix_spawn(&child, exe.c_str(), &actions, nullptr, argv, env.data()) != 0)
            state.SkipWithError("spawn");
        posix_spawn_file_actions_destroy(&actions);
        // While the parent kept its own write end open, read would block for ever if the child
        // died without reporting; now it returns 0.
        close(fds[1]);
        std::int64_t ready = 0;
        bool const got = read(fds[0], &ready, sizeof ready) == sizeof ready;
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        // Besides a complete time, the child has to have exited normally with code 0; a crash or a
        // short write ends the benchmark.
        if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not start");
            break;
        }
        // Nanoseconds to seconds: a difference of 350,000,000 is reported as 0.35.
        state.SetIterationTime(static_cast<double>(ready - start) * 1e-9);
    }
    bfs::remove_all(user);
}
BENCHMARK(BM_StartUpToTitle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ReadStartUpData(benchmark::State& state) {
    bfs::path const data = data_folder();
    std::vector<std::string> names = {"all_graphics", "tovix_mapping", "default.fnt", "icon.bmp"};
    for (char const* sound : sound_names)
        names.push_back(std::string("sounds/") + sound);
    // Three programs with two stages each make six files, such as shader_bin/bitmap.v.glsl.bin.
    for (char const* program : {"bitmap", "color", "panel3d"})
        for (char const* stage : {"v", "f"})
            names.push_back(std::string("shader_bin/") + program + "." + stage + ".glsl.bin");
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Reset in each iteration, so the counter shows the size of one pass.
        bytes = 0;
        for (std::string const& name : names) {
            std::ifstream in((data / name).string(), std::ios::binary | std::ios::ate);
            // Opened at the end, so tellg gives the size. For a missing file it gives -1, which
            // becomes 0, and the empty content is reported below.
            std::string content(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
            in.seekg(0);
            in.read(content.data(), static_cast<std::streamsize>(content.size()));
            if (content.empty()) state.SkipWithError(("missing " + name).c_str());
            bytes += content.size();
            benchmark::DoNotOptimize(content.data());
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReadStartUpData)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Tested before the benchmark library starts, so the child runs the game and no benchmarks.
    // The variable holds the number of the pipe's write end.
    if (char const* fd = std::getenv("TAVRENK_STARTUP_CHILD")) return run_child(std::atoi(fd));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
