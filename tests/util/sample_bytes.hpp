#pragma once

#include "support/tools.hpp"

#include <cstdint>
#include <iterator>
#include <string>

namespace test {

// The standard output of a shell command given the bytes on its standard input.
inline std::string pipe_through(std::string const& command, std::string const& input) {
    test_support::temp_dir dir;
    return test_support::run_command(command + " < " + dir.write("input", input));
}

// Deterministic bytes: random-looking when text is false, word-like text otherwise.
inline std::string sample_bytes(std::size_t size, bool text = false, unsigned seed = 1) {
    static char const* const words[] = {"the ",  "tower ",  "of ",    "ash ",   "stands ",  "above ",  "a ",
                                        "grey ", "river, ", "where ", "seven ", "wardens ", "sleep.\n"};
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
