#include "game/tovix/world/difficulty.hpp"

#include "game/common/state.hpp"

#include <array>

namespace tavrenk::korvanthine::tovix {
namespace {

// From very easy to very hard: (multiplier * n + offset) / divisor.
struct Scale {
    int multiplier;
    int offset;
    int divisor;
};
constexpr std::array<Scale, 5> scales{{{1, 2, 3}, {2, 2, 3}, {1, 0, 1}, {3, 0, 2}, {2, 0, 1}}};

} // namespace

long long scale_by_difficulty(long long n) {
    int const level = difficulty;
    if (level < 0 || level >= static_cast<int>(scales.size())) return n;
    Scale const& s = scales[static_cast<std::size_t>(level)];
    return (s.multiplier * n + s.offset) / s.divisor;
}

} // namespace tavrenk::korvanthine::tovix
