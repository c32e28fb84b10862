#pragma once
// Steering and counting the game's random draws: the sequence restarts from its seed, so a test
// can place the draws it needs next and count how many a step took.

#include "game/world/state.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace test_support {

using Draw = std::function<bool(std::uint32_t)>;

// Restarts the sequence and moves it on to where the next draws, one per condition, meet the
// conditions (on the raw values, which every rand(n) takes modulo n).
inline void arrange_draws(std::vector<Draw> const& conditions) {
    using tavrenk::korvanthine::rand;
    using tavrenk::korvanthine::reset_rand;
    reset_rand();
    std::vector<std::uint32_t> values(200'000);
    for (auto& v : values)
        v = static_cast<std::uint32_t>(rand(0));
    for (std::size_t skipped = 0; skipped + conditions.size() <= values.size(); ++skipped) {
        bool fits = true;
        for (std::size_t i = 0; i < conditions.size() && fits; ++i)
            fits = conditions[i](values[skipped + i]);
        if (!fits) continue;
        reset_rand();
        for (std::size_t i = 0; i < skipped; ++i)
            rand(0);
        return;
    }
    FAIL() << "no such run of draws";
}

inline void arrange_draw(Draw const& condition) {
    arrange_draws({condition});
}

// Conditions on a draw of rand(100001).
inline Draw roll(std::function<bool(int)> test) {
    return [test](std::uint32_t v) { return test(static_cast<int>(v % 100001u)); };
}

// Counts the draws since the sequence was restarted (or arranged at the start); the sequence is
// left somewhere else afterwards.
class draw_counter {
public:
    draw_counter() { mark(); }
    // From here on.
    void mark() {
        // Put the marking draw back: replay up to just before it.
        std::uint32_t const mark_value = tavrenk::korvanthine::rand(0);
        tavrenk::korvanthine::reset_rand();
        skipped_ = 0;
        while (static_cast<std::uint32_t>(tavrenk::korvanthine::rand(0)) != mark_value)
            ++skipped_;
        tavrenk::korvanthine::reset_rand();
        for (int i = 0; i < skipped_; ++i)
            tavrenk::korvanthine::rand(0);
    }
    int count() {
        std::uint32_t const next = tavrenk::korvanthine::rand(0);
        tavrenk::korvanthine::reset_rand();
        for (int i = 0; i < skipped_; ++i)
            tavrenk::korvanthine::rand(0);
        int n = 0;
        while (static_cast<std::uint32_t>(tavrenk::korvanthine::rand(0)) != next && n < 1'000'000)
            ++n;
        mark();
        return n;
    }

private:
    int skipped_ = 0;
};

} // namespace test_support
