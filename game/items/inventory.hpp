#pragma once

#include "game/items/item_types.hpp"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace tavrenk::korvanthine {

// The one inventory both campaigns share: a count of every item kind and a selection among the
// usable items held. Lists of held items are always in display order.
class Inventory {
public:
    static constexpr auto const& item_types = korvanthine::item_types;
    static constexpr int max_count = 9999;
    static constexpr int strip_slots = 10;

    // Kinds in display order.
    struct KindList {
        std::array<int, num_item_kinds> kinds{};
        int size = 0;
        // The kind at an index, -1 outside the list.
        int at(int index) const { return index >= 0 && index < size ? kinds[index] : -1; }
    };

    // 0, "", -1 and false for a kind outside the table.
    static int get_num(int kind);
    static char const* get_name(int kind);
    static int get_pic(int kind);
    static bool get_usable_flag(int kind);
    // Held, equippable, and nothing better along its chain held.
    static bool get_equipped_state(int kind);
    // n for the best ring of protection +n in effect, 0 without one.
    static int get_protection();

    // Every kind held; the usable ones among them.
    static KindList held();
    static KindList usable();

    // Changes a count, capped at max_count, keeping the same item selected; false, changing nothing,
    // when it would fall below 0 or the kind is outside the table.
    static bool add(int kind, int delta);
    // Income arrives in as many mithril coins as it can; a payment changes one mithril coin into
    // gold when the gold alone cannot make up the rest. False, changing nothing, when too poor.
    static bool add_money(int amount);
    // Gold coins plus ten for every mithril coin.
    static int count_money();
    static void clear();

    // The stored inventory: a version byte, the 88 counts, the selection.
    struct Record {
        std::array<std::uint16_t, num_item_kinds> counts{};
        std::int32_t selected = 0;
    };
    static bool save(std::ostream& out);
    // Reads a record with a reader of the world's stored records; the version byte is ignored.
    template <class Reader> static Record read_record(Reader& in);
    // Why a read record cannot be put in place (a count above max_count, a selection that would
    // overflow the strip's arithmetic), empty when it can.
    static std::string fault(Record const& record);
    // Puts a read record in place; the strip's window stays where it was.
    static void restore(Record const& record);

    static void move_left();
    static void move_right();
    // Uses the selected usable item.
    static bool use(bool second_campaign);
    // The effect of an item; false for a kind outside the table, not held or without an effect,
    // true otherwise even when the effect found nothing to do. Defined with the effects, in the
    // world, which they act on.
    static bool use_item(int kind, bool second_campaign);

    // The strip along the bottom edge.
    static void draw_status(bool second_campaign);
    // The selected usable item in a 64x64 box.
    static void draw_selected_object(int x, int y, bool second_campaign);
    // The inventory screen, until Tab, Escape or the right mouse button.
    static void show_screen(bool second_campaign);

    // An index into the usable list; the inventory screen's cursor into the held list while it runs.
    static int selected;
    // The usable item shown in the strip's first slot.
    static int first_visible;

private:
    // Keeps the selection inside the usable list and the strip's window around it.
    static void clamp();

    static std::array<std::uint16_t, num_item_kinds> counts;
};

template <class Reader> Inventory::Record Inventory::read_record(Reader& in) {
    Record record;
    in.read_u8();
    for (auto& count : record.counts)
        count = in.read_u16();
    record.selected = in.read_i32();
    return record;
}

} // namespace tavrenk::korvanthine
