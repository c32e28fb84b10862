/*
 * Checks the Inventory through its static interface: how counts change, what is equipped, how the
 * lists and the selection strip follow the display order, how money is paid and how the state is
 * saved. That state outlives a single test, so the fixture empties it before and after each one.
 * The tests fill it through add, which also keeps the selection and the first visible index in
 * step with the usable list.
 */
#include "game/items/inventory.hpp"
#include "game/world/record_reader.hpp"
#include "support/tools.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace tavrenk::korvanthine;

namespace {

class inventory : public ::testing::Test {
protected:
    inventory() { Inventory::clear(); }
    ~inventory() override { Inventory::clear(); }

    static void hold(std::vector<int> const& kinds) {
        for (int kind : kinds)
            Inventory::add(kind, 1);
    }
    // The list is a fixed array with a size beside it; entries from size onwards are not part of
    // the result, so the copy stops there.
    static std::vector<int> usable_kinds() {
        auto const list = Inventory::usable();
        return {list.kinds.begin(), list.kinds.begin() + list.size};
    }
    // The selection is an index into the usable list, not a kind, so it has to shift when an item
    // before it comes or goes.
    static int selected_kind() { return Inventory::usable().at(Inventory::selected); }
};

// The usable kinds in display order, the first fifteen of them.
constexpr int usable_in_order[] = {1, 23, 13, 79, 24, 28, 29, 30, 40, 62, 63, 64, 73, 20, 68};

// A removal larger than the stock is refused whole, while an addition past the cap succeeds and
// loses the excess: 3 + 9995 is 9998, and 5 more gives 9999.
TEST_F(inventory, counts_are_capped_and_never_negative) {
    EXPECT_TRUE(Inventory::add(11, 3));
    EXPECT_FALSE(Inventory::add(11, -5));
    EXPECT_EQ(Inventory::get_num(11), 3);
    EXPECT_TRUE(Inventory::add(11, 0));
    EXPECT_TRUE(Inventory::add(11, 9995));
    EXPECT_TRUE(Inventory::add(11, 5));
    EXPECT_EQ(Inventory::get_num(11), 9999);
    EXPECT_TRUE(Inventory::add(11, -9999));
    EXPECT_EQ(Inventory::get_num(11), 0);
    // Just below the table, just past its end and far beyond it: each gets a neutral answer, with
    // an empty name rather than a null one.
    for (int kind : {-1, num_item_kinds, 255}) {
        EXPECT_FALSE(Inventory::add(kind, 1));
        EXPECT_EQ(Inventory::get_num(kind), 0);
        EXPECT_STREQ(Inventory::get_name(kind), "");
        EXPECT_EQ(Inventory::get_pic(kind), -1);
        EXPECT_FALSE(Inventory::get_usable_flag(kind));
    }
    EXPECT_STREQ(Inventory::get_name(87), "slime in bottle");
    EXPECT_EQ(Inventory::get_pic(87), 885);
    EXPECT_TRUE(Inventory::get_usable_flag(79));
}

TEST_F(inventory, only_the_best_of_a_chain_is_equipped) {
    Inventory::add(2, 1); // ring of protection +1
    Inventory::add(4, 1); // +3
    // Kind 3 lies between 2 and 4 and is not held, so the search for something better has to climb
    // past a missing link.
    EXPECT_FALSE(Inventory::get_equipped_state(2));
    EXPECT_TRUE(Inventory::get_equipped_state(4));
    EXPECT_FALSE(Inventory::get_equipped_state(3)) << "not held";
    Inventory::add(6, 1); // +5, the top
    EXPECT_FALSE(Inventory::get_equipped_state(4));
    EXPECT_TRUE(Inventory::get_equipped_state(6));
    Inventory::add(41, 1); // the disguise, alone in its chain
    EXPECT_TRUE(Inventory::get_equipped_state(41));
    Inventory::add(11, 1); // a ruby is not equippable
    EXPECT_FALSE(Inventory::get_equipped_state(11));
}

TEST_F(inventory, lists_follow_the_display_order) {
    // The kinds go in out of display order, so the lists have to sort them. Kinds 0, 27 and 11 are
    // held but not usable and drop out of the second list.
    hold({54, 0, 13, 1, 11, 27});
    auto const held = Inventory::held();
    EXPECT_EQ(std::vector<int>(held.kinds.begin(), held.kinds.begin() + held.size),
              (std::vector<int>{1, 13, 0, 27, 11, 54}));
    EXPECT_EQ(usable_kinds(), (std::vector<int>{1, 13, 54}));
    EXPECT_EQ(held.at(-1), -1);
    // Six kinds are held, so index 6 is the first one past the end.
    EXPECT_EQ(held.at(6), -1);
}

TEST_F(inventory, the_selection_stays_on_its_item) {
    struct upkeep_case {
        char const* what;
        std::vector<int> usable;
        int selected;
        int kind;
        int delta;
        int selected_kind; // afterwards
        int selected_after;
    };
    // When {1, 23, 24} shrinks to {23, 24}, index 1 has to become 0 to stay on kind 23. Index 0 is
    // the exception: it does not move, so a new first item takes the selection.
    upkeep_case const cases[] = {
        // healing potion, mana potion, scroll found in temple; the mana potion selected.
        {"a first sleeping potion sorts after the selection", {1, 23, 24}, 1, 13, 1, 23, 1},
        {"the last healing potion goes", {1, 23, 24}, 1, 1, -1, 23, 0},
        {"a first healing potion arrives before", {23, 24}, 1, 1, 1, 24, 2},
        {"selected 0 takes the new first item", {23, 24}, 0, 1, 1, 1, 0},
        {"a second potion of a held kind", {1, 23, 24}, 2, 1, 1, 24, 2},
        {"the selected item itself goes: the one before it sorts lower", {1, 23, 24}, 1, 23, -1, 1, 0},
        {"the last one goes and the clamp takes the one before", {1, 23, 24}, 2, 24, -1, 23, 1},
        {"a kind that is not usable moves nothing", {1, 23, 24}, 1, 0, 5, 23, 1},
    };
    for (auto const& c : cases) {
        Inventory::clear();
        hold(c.usable);
        // Set after the items are in, since each add may itself move the selection.
        Inventory::selected = c.selected;
        EXPECT_TRUE(Inventory::add(c.kind, c.delta)) << c.what;
        EXPECT_EQ(Inventory::selected, c.selected_after) << c.what;
        EXPECT_EQ(selected_kind(), c.selected_kind) << c.what;
    }
}

TEST_F(inventory, add_of_nothing_or_too_much_leaves_the_selection) {
    hold({1, 23, 24});
    Inventory::selected = 2;
    // With three items the clamp would pull this back to 0, so a 1 that survives shows that
    // neither call reached it.
    Inventory::first_visible = 1;
    EXPECT_TRUE(Inventory::add(1, 0));
    EXPECT_FALSE(Inventory::add(1, -2));
    EXPECT_EQ(Inventory::selected, 2);
    EXPECT_EQ(Inventory::first_visible, 1) << "no clamp ran";
}

TEST_F(inventory, the_strip_window_keeps_the_selection_in_view) {
    hold(std::vector<int>(std::begin(usable_in_order), std::end(usable_in_order)));
    // Ten items fit in the window, so with index 14 at its right end the first visible one is 14 -
    // 9 = 5.
    Inventory::selected = 14;
    Inventory::add(7, 1); // any change runs the clamp
    EXPECT_EQ(Inventory::first_visible, 5);
    // Using up the first item shifts both indices; the window shows the same items.
    Inventory::add(1, -1);
    EXPECT_EQ(Inventory::selected, 13);
    EXPECT_EQ(Inventory::first_visible, 4);
    EXPECT_EQ(selected_kind(), 68);
    // Back to the first: the window follows.
    for (int i = 0; i < 20; ++i)
        Inventory::move_left();
    EXPECT_EQ(Inventory::selected, 0);
    // Kind 7 is not usable, so the strip keeps its items and only the window is brought up to
    // date.
    Inventory::add(7, 1);
    EXPECT_EQ(Inventory::first_visible, 0);
    // Fewer than ten items always start at the first.
    Inventory::clear();
    hold({1, 23, 24});
    Inventory::first_visible = 2;
    // Past the end of a list of three; the clamp has to bring it down to the last index, 2.
    Inventory::selected = 7;
    Inventory::add(7, 1);
    EXPECT_EQ(Inventory::selected, 2);
    EXPECT_EQ(Inventory::first_visible, 0);
}

TEST_F(inventory, moves_stop_at_the_ends) {
    hold({1, 23});
    Inventory::move_left();
    EXPECT_EQ(Inventory::selected, 0);
    Inventory::move_right();
    Inventory::move_right();
    EXPECT_EQ(Inventory::selected, 1);
    Inventory::clear();
    Inventory::move_right();
    EXPECT_EQ(Inventory::selected, 0) << "nothing to select";
}

// A mithril coin is worth ten gold, and breaking one gives change in gold: 3 gold and 2 mithril
// make 23, and paying 15 leaves 8 gold. A gain of 23 comes as 2 mithril and 3 gold. A payment
// above the total is refused with both counts untouched, while a gain that runs into the cap still
// counts as paid.
TEST_F(inventory, money_is_paid_in_gold_and_mithril) {
    struct money_case {
        int gold, mithril, amount;
        bool paid;
        int gold_after, mithril_after;
    };
    money_case const cases[] = {
        {5, 2, -15, true, 0, 1},
        {3, 2, -15, true, 8, 0},
        {4, 1, -15, false, 4, 1},
        {0, 0, 23, true, 3, 2},
        {9, 9, 0, true, 9, 9},
        {0, 3, -30, true, 0, 0},
        {12, 0, -11, true, 1, 0},
        {0, 0, -1, false, 0, 0},
        {9999, 0, 5, true, 9999, 0},
        {0, 1, -1, true, 9, 0},
        {2, 2, -15, true, 7, 0},
        {0, 0, 2'000'000'000, true, 0, 9999},
        {1, 1, -2'000'000'000, false, 1, 1},
    };
    for (auto const& c : cases) {
        Inventory::clear();
        Inventory::add(item::gold_coin, c.gold);
        Inventory::add(item::mithril_coin, c.mithril);
        EXPECT_EQ(Inventory::count_money(), c.gold + 10 * c.mithril);
        EXPECT_EQ(Inventory::add_money(c.amount), c.paid) << c.gold << " " << c.mithril << " " << c.amount;
        EXPECT_EQ(Inventory::get_num(item::gold_coin), c.gold_after)
            << c.gold << " " << c.mithril << " " << c.amount;
        EXPECT_EQ(Inventory::get_num(item::mithril_coin), c.mithril_after)
            << c.gold << " " << c.mithril << " " << c.amount;
    }
}

TEST_F(inventory, record_round_trip) {
    hold({1, 23, 24});
    Inventory::add(0, 1233);
    Inventory::add(87, 9999);
    Inventory::selected = 2;
    std::ostringstream out;
    EXPECT_TRUE(Inventory::save(out));
    std::string const bytes = out.str();
    // One leading byte, 88 counts of two bytes and a four-byte selection: 1 + 176 + 4 = 181. Any
    // other size ends the test here, before the script unpacks fixed ranges.
    ASSERT_EQ(bytes.size(), 181u);
    // Checked by an independent reader of the layout.
    std::string const script =
        "import struct,sys; d=sys.stdin.buffer.read(); v=d[0]; c=struct.unpack('<88H',d[1:177]); "
        "s=struct.unpack('<i',d[177:181])[0]; print(v,c[0],c[1],c[23],c[24],c[87],sum(c),s)";
    test_support::temp_dir dir;
    test_support::write_file(dir.path / "record", bytes);
    // The sum covers the kinds not printed singly: 1233 + 1 + 1 + 1 + 9999 = 11235 leaves nothing
    // for the others.
    EXPECT_EQ(test_support::run_command("python3 -c \"" + script + "\" < " + (dir.path / "record").string()),
              "0 1233 1 1 1 9999 11235 2\n");

    Inventory::clear();
    // A clamp over three usable items would set this to 0, so a 3 afterwards shows that restore
    // neither loads nor clamps it.
    Inventory::first_visible = 3;
    RecordReader in(bytes, "record");
    Inventory::restore(Inventory::read_record(in));
    EXPECT_TRUE(in.at_end());
    EXPECT_EQ(Inventory::get_num(0), 1233);
    EXPECT_EQ(Inventory::get_num(87), 9999);
    EXPECT_EQ(Inventory::selected, 2);
    EXPECT_EQ(Inventory::first_visible, 3) << "not stored";
    std::ostringstream again;
    // Equal bytes compare all the counts at once, including the ones not looked up above.
    Inventory::save(again);
    EXPECT_EQ(again.str(), bytes);
}

} // namespace
