#include "common.hpp"

#include "util/fs/dir_archive.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

using namespace fs_test;

namespace {

// Version n: a header naming n and the length, then a body that depends on n; sizes vary so that a
// torn or mixed file shows.
std::string version(unsigned n) {
    std::string body((n * 7919u) % 60000u + 1, static_cast<char>('a' + n % 26));
    return "v" + std::to_string(n) + " " + std::to_string(body.size()) + "\n" + body;
}

bool is_complete_version(std::string const& s) {
    unsigned n = 0;
    size_t length = 0;
    if (std::sscanf(s.c_str(), "v%u %zu\n", &n, &length) != 2) return false;
    return s == version(n);
}

} // namespace

TEST(dir_archive, a_save_killed_at_any_moment_leaves_one_complete_version) {
    temp_dir t;
    {
        tavrenk::fs::dir_archive a(t.path.string());
        a.write("save", version(0));
    }
    std::mt19937 random(12345);
    unsigned next = 1;
    for (int trial = 0; trial < 300; ++trial) {
        pid_t const child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves ever-new contents under one name until killed, quietly.
            if (!std::freopen("/dev/null", "w", stderr)) std::_Exit(2);
            tavrenk::fs::dir_archive a(t.path.string());
            for (unsigned n = next;; ++n) {
                a.write("save", version(n));
                a.wait_written("save");
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        auto const content = read_file(t.path / "save");
        ASSERT_TRUE(bfs::is_regular_file(t.path / "save")) << "trial " << trial;
        ASSERT_TRUE(is_complete_version(content)) << "trial " << trial << ": " << content.substr(0, 20);
        next += 1000;
    }
}
