#pragma once

#include <cstdint>

namespace tavrenk::korvanthine::spell {

// The player's spells as bits of `known_spells` (player.hpp): bit n is spell n, the digit key that
// selects it.
enum bit : std::uint16_t {
    death_spark = 1 << 1,
    healing = 1 << 2,
    frost_bolt = 1 << 3,
    stinking_cloud = 1 << 4,
    lightning_bolt = 1 << 5,
    fireball = 1 << 6,
    frost_blast = 1 << 7,
    stream_of_death = 1 << 8,
    all = death_spark | healing | frost_bolt | stinking_cloud | lightning_bolt | fireball | frost_blast |
          stream_of_death,
};

} // namespace tavrenk::korvanthine::spell
