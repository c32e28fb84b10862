#pragma once

#include "core/exception.hpp"
#include "core/log.hpp"
#include "support/tools.hpp"

#include <boost/exception/get_error_info.hpp>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace fs_test {

// The file name that a file_not_found thrown by f carries.
inline std::string missing_name(std::function<void()> const& f) {
    try {
        f();
    } catch (tavrenk::file_not_found const& e) {
        auto const* name = boost::get_error_info<tavrenk::file_name_info>(e);
        return name ? *name : "<no name>";
    }
    return "<nothing thrown>";
}

namespace bfs = boost::filesystem;

using test_support::read_file;
using test_support::write_file;

// A fresh folder, removed with its content at the end.
struct temp_dir {
    bfs::path path = bfs::temp_directory_path() / bfs::unique_path("tavrenk-fs-%%%%-%%%%-%%%%");
    temp_dir() { bfs::create_directories(path); }
    ~temp_dir() {
        boost::system::error_code ec;
        bfs::remove_all(path, ec);
    }
    temp_dir(temp_dir const&) = delete;
    temp_dir& operator=(temp_dir const&) = delete;
    // The folder as a virtual path text under "ROOT".
    std::string virt(std::string const& rest = {}) const {
        return "ROOT" + path.string() + (rest.empty() ? "" : "/" + rest);
    }
};

// Works in a temporary folder, which is where BASE ("base" under it) and PWD point.
struct in_temp_dir : temp_dir {
    bfs::path old = bfs::current_path();
    in_temp_dir() { bfs::current_path(path); }
    ~in_temp_dir() { bfs::current_path(old); }
};

// Collects log lines from every thread.
struct log_capture : tavrenk::logger {
    std::string text;
    log_capture() { set_ready(true); }
    ~log_capture() override { set_ready(false); }
    void log(tavrenk::log_level, std::string const& line) override { text += line; }
};

// Runs body in a fresh process of this test binary, where process-wide state starts anew. The child's
// failures are shown on its error stream, which is what the death test reports.
template <class F> void in_fresh_process(F body) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::testing::TestPartResultArray results;
            {
                ::testing::ScopedFakeTestPartResultReporter reporter(
                    ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
                body();
            }
            bool failed = false;
            for (int i = 0; i < results.size(); ++i) {
                auto const& r = results.GetTestPartResult(i);
                if (r.failed()) {
                    failed = true;
                    std::fprintf(stderr, "%s:%d: %s\n", r.file_name() ? r.file_name() : "?", r.line_number(),
                                 r.message());
                }
            }
            std::fflush(nullptr);
            std::_Exit(failed ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace fs_test
