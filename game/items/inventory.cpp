#include "game/items/inventory.hpp"

#include <algorithm>

namespace tavrenk::korvanthine {

std::array<std::uint16_t, num_item_kinds> Inventory::counts{};

namespace {
bool is_kind(int kind) {
    return kind >= 0 && kind < num_item_kinds;
}
} // namespace

int Inventory::get_num(int kind) {
    return is_kind(kind) ? counts[kind] : 0;
}

bool Inventory::add(int kind, int delta) {
    if (!is_kind(kind)) return false;
    long const now = static_cast<long>(counts[kind]) + delta;
    if (now < 0) return false;
    counts[kind] = static_cast<std::uint16_t>(std::min<long>(now, max_count));
    return true;
}

bool Inventory::get_equipped_state(int kind) {
    if (get_num(kind) == 0 || !item_types[kind].equippable) return false;
    for (int better = item_types[kind].next_better; better >= 0; better = item_types[better].next_better)
        if (get_num(better) > 0) return false;
    return true;
}

void Inventory::clear() {
    counts.fill(0);
}

} // namespace tavrenk::korvanthine
