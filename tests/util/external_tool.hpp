#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

namespace test {

inline bool have_tool(std::string const& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// A file with the given bytes, removed again when the object goes.
struct temp_file {
    std::string path;
    explicit temp_file(std::string const& bytes) {
        char name[] = "/tmp/tavrenk-test-XXXXXX";
        int const fd = mkstemp(name);
        EXPECT_GE(fd, 0);
        close(fd);
        path = name;
        std::ofstream(path, std::ios::binary) << bytes;
    }
    ~temp_file() { std::remove(path.c_str()); }
    temp_file(temp_file const&) = delete;
    temp_file& operator=(temp_file const&) = delete;
};

struct tool_result {
    int status;
    std::string output;
};

// Runs a shell command with the bytes on its standard input and collects its standard output.
inline tool_result run_tool(std::string const& command, std::string const& input) {
    temp_file in(input);
    FILE* pipe = popen((command + " < " + in.path).c_str(), "r");
    EXPECT_NE(pipe, nullptr) << command;
    if (!pipe)
        return {-1, {}};
    std::string output;
    char buffer[65536];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    return {pclose(pipe), output};
}

// Deterministic bytes: random-looking when text is false, word-like text otherwise.
inline std::string sample_bytes(std::size_t size, bool text = false, unsigned seed = 1) {
    static char const* const words[] = {"the ", "tower ", "of ", "ash ", "stands ", "above ", "a ", "grey ",
                                        "river, ", "where ", "seven ", "wardens ", "sleep.\n"};
    std::string s;
    s.reserve(size + 16);
    uint64_t x = 0x9E3779B97F4A7C15ull * seed;
    auto next = [&] {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    };
    while (s.size() < size) {
        if (text)
            s += words[next() % std::size(words)];
        else
            s.push_back(static_cast<char>(next() >> 56));
    }
    s.resize(size);
    return s;
}

} // namespace test
