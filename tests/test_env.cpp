// Linked into every test program: the headless environment the tests expect, set before
// anything else runs. Values already in the environment win, so a developer can override them.
#include <boost/filesystem.hpp>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

struct test_environment {
    boost::filesystem::path home;

    test_environment() {
        for (auto [name, value] : {std::pair{"SDL_VIDEODRIVER", "dummy"}, std::pair{"ALSOFT_DRIVERS", "null"},
                                   std::pair{"TAVRENK_RENDERER", "noop"}, std::pair{"TZ", "UTC"},
                                   std::pair{"TAVRENK_SOURCE_DIR", TAVRENK_SOURCE_DIR},
                                   std::pair{"TAVRENK_BINARY_DIR", TAVRENK_BINARY_DIR}})
            setenv(name, value, 0);
        tzset();
        // A display of the developer's would show message boxes and windows that wait for someone;
        // only a test that started a server of its own gives one to its children.
        if (!std::getenv("TAVRENK_TEST_OWN_DISPLAY")) {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
        }
        if (!std::getenv("XDG_DATA_HOME")) {
            // A user folder of this process's own, so parallel tests never share saved files.
            home = boost::filesystem::path(TAVRENK_BINARY_DIR) / "test-home" / std::to_string(getpid());
            boost::filesystem::create_directories(home);
            setenv("XDG_DATA_HOME", home.c_str(), 1);
        }
    }

    ~test_environment() {
        // Forked children share the path; only the process that made it removes it.
        if (!home.empty() && home.filename().string() == std::to_string(getpid())) {
            boost::system::error_code ignored;
            boost::filesystem::remove_all(home, ignored);
        }
    }
};

test_environment const environment;

} // namespace
