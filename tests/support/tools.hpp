#pragma once
// Helpers for tests that check our formats against outside tools and that need a fresh process.

#include "core/command_line.hpp"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

// Stores the arguments as the run wrapper does; the strings stay valid until the process exits.
inline void store_args(std::vector<std::string> const& args) {
    auto* argv = new char* [args.size() + 1] {};
    for (std::size_t i = 0; i < args.size(); ++i)
        argv[i] = ::strdup(args[i].c_str());
    tavrenk::init_command_line(static_cast<int>(args.size()), argv);
}

// A folder of its own for one test, removed afterwards.
struct temp_dir {
    boost::filesystem::path path = boost::filesystem::temp_directory_path() /
                                   boost::filesystem::unique_path("tavrenk-test-%%%%-%%%%-%%%%");
    temp_dir() { boost::filesystem::create_directories(path); }
    ~temp_dir() { boost::filesystem::remove_all(path); }

    std::string write(std::string const& name, std::string const& bytes) const {
        auto const file = (path / name).string();
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
};

// A whole file's bytes; empty when it cannot be read.
inline std::string read_file(boost::filesystem::path const& file) {
    std::ifstream in(file.string(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes a whole file, making its folder first.
inline void write_file(boost::filesystem::path const& file, std::string const& bytes) {
    if (file.has_parent_path()) boost::filesystem::create_directories(file.parent_path());
    std::ofstream(file.string(), std::ios::binary) << bytes;
}

// Captures what is written to the error stream (where the log writes) while it lives.
struct capture_cerr {
    std::ostringstream buffer;
    std::streambuf* old = std::cerr.rdbuf(buffer.rdbuf());
    capture_cerr() = default;
    capture_cerr(capture_cerr const&) = delete;
    capture_cerr& operator=(capture_cerr const&) = delete;
    ~capture_cerr() { std::cerr.rdbuf(old); }
};

inline bool have_tool(std::string const& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command and returns its standard output; a failing command fails the test.
inline std::string run_command(std::string const& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return out;
    }
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0) << command;
    return out;
}

// Runs body in a forked child, for process-wide state that must start fresh, and returns what
// body returned. A child that throws or dies gives a text saying so.
inline std::string run_in_child(std::function<std::string()> const& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "<no pipe>";
    std::cout.flush();
    std::cerr.flush();
    pid_t const pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string out;
        try {
            out = body();
        } catch (std::exception const& e) {
            out = std::string("<child threw: ") + e.what() + ">";
        } catch (...) {
            out = "<child threw>";
        }
        for (std::size_t done = 0; done < out.size();) {
            auto const n = ::write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "<child died>";
    return out;
}

// Forks a child whose file descriptor `fd` (1 or 2) goes into a pipe, runs `body` there (which must
// end the process itself, by exit or exec) and returns what the child wrote and its wait status.
struct child_output {
    int status = 0;
    std::string text;
};

inline child_output run_capturing(int fd, std::function<void()> const& body) {
    child_output result;
    int fds[2];
    if (::pipe(fds) != 0) return {-1, "<no pipe>"};
    std::cout.flush();
    std::cerr.flush();
    pid_t const pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], fd);
        ::close(fds[0]);
        body();
        ::_exit(127);
    }
    ::close(fds[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        result.text.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    ::waitpid(pid, &result.status, 0);
    return result;
}

inline std::string hex(std::string const& bytes) {
    static char const digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

} // namespace test_support
