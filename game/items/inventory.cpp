/*
 * Keeps the item counts and a selection among the usable kinds held. The selection is an index
 * into a list that usable() rebuilds from the counts at each call, so add() shifts it when a kind
 * enters or leaves that list, and clamp() then fits it and the strip's window to the new length.
 * Money is two ordinary item kinds worth 1 and 10.
 */
#include "game/items/inventory.hpp"

#include "core/log.hpp"
#include "core/save_load.hpp"

#include <algorithm>
#include <ostream>

namespace tavrenk::korvanthine {

std::array<std::uint16_t, num_item_kinds> Inventory::counts{};
int Inventory::selected = 0;
int Inventory::first_visible = 0;

namespace {

constexpr int num_protection_rings = item::protection_ring_5 - item::protection_ring_1 + 1;

bool is_kind(int kind) {
    return kind >= 0 && kind < num_item_kinds;
}

// The display position of entry n of a list, 0 when the list has no such entry.
int position(Inventory::KindList const& list, int n) {
    return get_inverse_inventory_order(list.at(n));
}

} // namespace

int Inventory::get_num(int kind) {
    return is_kind(kind) ? counts[kind] : 0;
}

char const* Inventory::get_name(int kind) {
    return is_kind(kind) ? item_types[kind].name : "";
}

int Inventory::get_pic(int kind) {
    return is_kind(kind) ? item_types[kind].picture : -1;
}

bool Inventory::get_usable_flag(int kind) {
    return is_kind(kind) && item_types[kind].usable;
}

bool Inventory::get_equipped_state(int kind) {
    if (get_num(kind) == 0 || !item_types[kind].equippable) return false;
    // Holding a better item anywhere along the chain turns the worse one off. The chain must end
    // in a negative index, or the walk would not stop.
    for (int better = item_types[kind].next_better; better >= 0; better = item_types[better].next_better)
        if (get_num(better) > 0) return false;
    return true;
}

int Inventory::get_protection() {
    for (int n = num_protection_rings; n >= 1; --n)
        if (get_equipped_state(item::protection_ring_1 + n - 1)) return n;
    return 0;
}

Inventory::KindList Inventory::held() {
    KindList list;
    for (int kind : inventory_order)
        if (counts[kind] > 0) list.kinds[list.size++] = kind;
    return list;
}

Inventory::KindList Inventory::usable() {
    KindList list;
    for (int kind : inventory_order)
        if (counts[kind] > 0 && item_types[kind].usable) list.kinds[list.size++] = kind;
    return list;
}

void Inventory::clamp() {
    int const n = usable().size;
    selected = std::max(0, std::min(selected, n - 1));
    // The window starts no later than n - 10 and moves on just far enough to show the selection:
    // with 15 usable items, selection 12 and start 0, it becomes 3. Shorter lists start at 0.
    first_visible = std::max(std::max(0, selected - (strip_slots - 1)),
                             std::min({first_visible, n - strip_slots, selected}));
}

bool Inventory::add(int kind, int delta) {
    if (!is_kind(kind)) return false;
    long const now = static_cast<long>(counts[kind]) + delta;
    if (now < 0) return false;
    if (delta == 0) return true;
    bool const usable_kind = item_types[kind].usable;
    int const k = get_inverse_inventory_order(kind);
    // An item entering or leaving the usable list before the selection shifts the indices.
    if (counts[kind] == 0 && usable_kind && selected != 0) {
        auto const list = usable();
        // The list still lacks the new kind, so a position above k marks an index about to move:
        // with kinds at 3 and 8 and the second selected, adding one at 5 makes the index 2.
        if (position(list, selected) > k) ++selected;
        if (position(list, first_visible) > k) ++first_visible;
    }
    counts[kind] = static_cast<std::uint16_t>(std::min<long>(now, max_count));
    if (counts[kind] == 0 && usable_kind) {
        auto const list = usable();
        // This list already lacks the kind. If the selected kind itself ran out, its index now
        // names the next one, and stepping back selects the previous; clamp() mends an index
        // outside the list.
        if (position(list, selected) > k) --selected;
        if (position(list, first_visible) > k) --first_visible;
    }
    clamp();
    return true;
}

bool Inventory::add_money(int amount) {
    long const gold = counts[item::gold_coin];
    long const mithril = counts[item::mithril_coin];
    if (amount + gold + 10 * mithril < 0) return false;
    if (amount > 0) {
        add(item::gold_coin, amount % 10);
        add(item::mithril_coin, amount / 10);
    } else if (amount < 0) {
        long const pay = -static_cast<long>(amount);
        long const m = std::min(mithril, pay / 10);
        long const g = pay - 10 * m;
        // Paying 25 from 3 gold and 4 mithril gives m = 2 and g = 5; the change makes 13 gold and
        // 3 mithril, and paying leaves 8 and 1. A coin to change exists, because the check at the
        // top means gold can fall short only when mithril exceeds m.
        if (gold < g) {
            add(item::mithril_coin, -1);
            add(item::gold_coin, 10);
        }
        add(item::mithril_coin, static_cast<int>(-m));
        add(item::gold_coin, static_cast<int>(-g));
    }
    return true;
}

int Inventory::count_money() {
    return counts[item::gold_coin] + 10 * counts[item::mithril_coin];
}

void Inventory::clear() {
    counts.fill(0);
    selected = 0;
    first_visible = 0;
}

bool Inventory::save(std::ostream& out) {
    tavrenk::save(out, static_cast<unsigned char>(0));
    for (std::uint16_t const count : counts)
        tavrenk::save(out, static_cast<unsigned short>(count));
    tavrenk::save(out, static_cast<int>(selected));
    return true;
}

std::string Inventory::fault(Record const& record) {
    for (int kind = 0; kind < num_item_kinds; ++kind)
        if (record.counts[kind] > max_count)
            return format("item kind %d is held %d times, more than %d", kind, record.counts[kind],
                          max_count);
    // The strip clamps any selection inside the table.
    if (!is_kind(record.selected))
        return format("the selected item %d lies outside the item table", record.selected);
    return {};
}

void Inventory::restore(Record const& record) {
    // Nothing is checked here, so fault() must have passed the record first.
    counts = record.counts;
    selected = record.selected;
}

void Inventory::move_left() {
    if (selected > 0) --selected;
}

void Inventory::move_right() {
    if (selected < usable().size - 1) ++selected;
}

bool Inventory::use(bool second_campaign) {
    // A restored selection can lie past the usable list. With nothing usable, at(0) gives -1, for
    // which use_item() returns false.
    clamp();
    return use_item(usable().at(selected), second_campaign);
}

} // namespace tavrenk::korvanthine
