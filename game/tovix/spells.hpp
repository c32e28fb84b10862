#pragma once

#include <cstdint>

namespace tavrenk::korvanthine::tovix::spell {

// The hero's spells as bits of `known_spells`: bit n is spell n, the digit key that selects it.
enum bit : std::uint16_t {
    death_spark = 1 << 1,
    flame_bolt = 1 << 2,
    lightning_bolt = 1 << 3,
    death_bolt = 1 << 4,
};

} // namespace tavrenk::korvanthine::tovix::spell
