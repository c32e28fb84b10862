#include "core/run_main.hpp"

#include "core/auto_init.hpp"
#include "core/clock.hpp"
#include "core/command_line.hpp"
#include "core/exception.hpp"
#include "core/log.hpp"
#include "core/project_config.hpp"
#include "util/fs/data_path.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <functional>
#include <iostream>

extern char** environ;

namespace tavrenk {
namespace {

// Calls its action when it goes; an exception from the action ends the process.
class scope_guard {
public:
    explicit scope_guard(std::function<void()> action) : action_(std::move(action)) {}
    ~scope_guard() {
        if (action_) action_();
    }
    scope_guard(scope_guard const&) = delete;
    scope_guard& operator=(scope_guard const&) = delete;

private:
    std::function<void()> action_;
};

template <class F> int do_run_main(F const& f) {
    try {
        set_terminal_window_title(project_config::project_title);
        auto const& args = get_command_line_args();
        fs::init(args.empty() ? std::string() : args.front());
        log_file general_log(get_user_dir() / "log.txt", log_level::nfo);
        log_file error_log(get_user_dir() / "error_log.txt", log_level::err);
        clock::init();
        auto_initializer services;
        // Queued writes reach the disk while the log files can still tell about failures.
        scope_guard flush([] {
            try {
                fs::sync();
            } catch (...) {
                log_current_exception();
            }
        });
        return f();
    } catch (...) {
        return log_current_exception() ? 1 : 0;
    }
}

} // namespace

int run_main(int argc, char** argv, int (*program)()) {
    init_command_line(argc, argv);
    return run_main(program);
}

int run_main(int (*program)()) {
    return do_run_main(program);
}

void set_terminal_window_title(std::string const& title) {
    std::cout << "\33]0;" << title << "\a" << std::flush;
}

void launch_url(std::string const& address) {
    // The address is one argument of the opener, never text for a shell.
    char opener[] = "xdg-open";
    std::string argument = address;
    char* argv[] = {opener, argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) return;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace tavrenk
