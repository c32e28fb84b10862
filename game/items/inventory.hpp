#pragma once

#include "game/items/item_types.hpp"

#include <array>
#include <cstdint>

namespace tavrenk::korvanthine {

// The one inventory both campaigns share: a count of every item kind.
class Inventory {
public:
    static constexpr auto const& item_types = korvanthine::item_types;
    static constexpr int max_count = 9999;

    // 0 for a kind outside the table.
    static int get_num(int kind);
    // Changes a count, capped at max_count; false, changing nothing, when it would fall below 0 or
    // the kind is outside the table.
    static bool add(int kind, int delta);
    // Held, equippable, and nothing better along its chain held.
    static bool get_equipped_state(int kind);
    static void clear();

private:
    static std::array<std::uint16_t, num_item_kinds> counts;
};

} // namespace tavrenk::korvanthine
