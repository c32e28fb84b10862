#pragma once
// What the tests of persons 60 to 80 share, on top of the talks and world states of persons 0 to 19.

#include "persons/persons_00_19.hpp"

#include <cstdint>

namespace persons_test {

// Item kinds and quests of these persons.
namespace goods {
constexpr int gold = 0, healing_potion = 1, protection_1 = 2, protection_2 = 3, protection_3 = 4,
              protection_4 = 5, protection_5 = 6, fruit = 9, drugged_fruit = 10, ruby = 11, topaz = 15,
              emerald = 16, sapphire = 17, mana_potion = 23, mithril = 27, disguise = 41, mana_20 = 49,
              mana_40 = 50, mana_70 = 51, mana_100 = 52, mana_150 = 53, boots = 58, note = 65, holy_book = 69;
}
namespace quests {
constexpr int main = 0, rescue = 7, palace = 8, fire = 10;
}
constexpr std::uint16_t lightning_bolt = 0x20, fireball = 0x40, stream_of_death = 0x100;

class persons_60_80 : public persons_00_19 {};

} // namespace persons_test
