/*
 * Checks the constant item tables for consistency: the rows of item_types, the enum of kinds that
 * indexes them, and the display order with its inverse. A kind is a bare row number shared by all
 * three, so an entry inserted or dropped in one of them silently misdirects the others.
 */
#include "game/items/item_types.hpp"
#include "support/enum_names.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>
#include <sstream>
#include <string>

using namespace tavrenk::korvanthine;

namespace {

// An exclusive bound: the highest picture a row may name is 886.
constexpr int num_bitmaps = 887;

TEST(item_table, every_row) {
    std::set<int> const usable{1,  13, 20, 23, 24, 28, 29, 30, 40, 42, 54,
                               57, 62, 63, 64, 65, 68, 69, 72, 73, 79};
    for (int kind = 0; kind < num_item_kinds; ++kind) {
        auto const& row = item_types[kind];
        EXPECT_FALSE(std::string(row.name).empty()) << kind;
        EXPECT_GE(row.picture, 0) << kind;
        EXPECT_LT(row.picture, num_bitmaps) << kind;
        EXPECT_EQ(row.usable, usable.count(kind) == 1) << kind;
        // A kind may be used or equipped, but not both.
        EXPECT_FALSE(row.usable && row.equippable) << kind;
        if (!row.equippable) {
            // Here 0 means no chain, while -1 marks the top of one, which is why 0 is not accepted
            // as a link below.
            EXPECT_EQ(row.next_better, 0) << kind;
            continue;
        }
        // A chain climbs through equippable kinds to its top.
        int steps = 0;
        // Kind 2, for instance, leads to 3 and on upwards until a row holds -1.
        for (int k = row.next_better; k != -1; k = item_types[k].next_better, ++steps) {
            // An assertion that ends the test, because the loop goes on to index the table with k.
            ASSERT_TRUE(k > 0 && k < num_item_kinds && item_types[k].equippable) << kind;
            // A chain that ran in a circle would never reach -1; more steps than there are kinds
            // gives it away.
            ASSERT_LT(steps, num_item_kinds) << kind;
        }
    }
}

TEST(item_table, spot_rows) {
    EXPECT_STREQ(item_types[0].name, "gold coin");
    EXPECT_EQ(item_types[0].picture, 44);
    EXPECT_STREQ(item_types[27].name, "mithril coin");
    EXPECT_EQ(item_types[27].picture, 410);
    EXPECT_STREQ(item_types[2].name, "ring of protection +1");
    EXPECT_EQ(item_types[2].next_better, 3);
    EXPECT_EQ(item_types[6].next_better, -1);
    EXPECT_EQ(item_types[49].next_better, 50);
    EXPECT_EQ(item_types[53].next_better, -1);
    EXPECT_STREQ(item_types[45].name, "Sword of Saint Alarich the Darkslayer");
    EXPECT_STREQ(item_types[28].name, "scroll found in Nunraema magic guild");
    EXPECT_STREQ(item_types[80].name, "dragon gem");
    EXPECT_EQ(item_types[80].picture, 65);
    EXPECT_STREQ(item_types[87].name, "slime in bottle");
    EXPECT_EQ(item_types[87].picture, 885);
    EXPECT_FALSE(item_types[87].usable);
    EXPECT_TRUE(item_types[79].usable);
}

// A kind's name is made of words of its row's name (a dragon gem's first word names the gem whose
// picture it shares), so a kind added or dropped in the middle shifts every name after it off its row.
TEST(item_kinds, each_name_fits_its_row) {
    auto const names = test_support::enum_names("game/items/item_kinds.hpp");
    // The names are matched to rows by position and indexed up to num_item_kinds below, so a wrong
    // number has to stop the test here.
    ASSERT_EQ(names.size(), std::size_t{num_item_kinds});
    EXPECT_EQ(item::count, num_item_kinds);
    for (int kind = 0; kind < num_item_kinds; ++kind) {
        std::string row = item_types[kind].name;
        // Lower case on the row's side lets the enum's words be found in it. The cast to unsigned
        // char is needed because tolower is undefined for negative values other than EOF.
        for (char& c : row)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::stringstream words(std::regex_replace(names[kind], std::regex("_"), " "));
        std::string word;
        bool first = true;
        // The flag is cleared in the loop header so that the continue statements below clear it
        // too.
        for (; words >> word; first = false) {
            if (row == "dragon gem" && first) {
                int const gem = word == "ruby"      ? item::ruby
                                : word == "topaz"   ? item::topaz
                                : word == "emerald" ? item::emerald
                                                    : item::sapphire;
                EXPECT_EQ(item_types[gem].picture, item_types[kind].picture) << names[kind];
                continue;
            }
            // This word need not occur in the row; the rest of the name is still checked.
            if (word == "tovix") continue;
            EXPECT_NE(row.find(word), std::string::npos) << names[kind] << " is row " << kind << ", " << row;
        }
    }
}

TEST(inventory_order, is_a_permutation_with_its_inverse) {
    // Sorting a copy leaves the table itself in order for the inverse check. If a kind occurred
    // twice, another would be missing and the sorted values would no longer match their indices.
    auto sorted = inventory_order;
    std::sort(sorted.begin(), sorted.end());
    for (int kind = 0; kind < num_item_kinds; ++kind)
        EXPECT_EQ(sorted[kind], kind);
    for (int position = 0; position < num_item_kinds; ++position)
        EXPECT_EQ(get_inverse_inventory_order(inventory_order[position]), position);
    EXPECT_EQ(get_inverse_inventory_order(1), 0);
    EXPECT_EQ(get_inverse_inventory_order(54), 87);
    EXPECT_EQ(get_inverse_inventory_order(0), 14);
    // An invalid kind gets 0, which is also the position of kind 1, so the result alone does not
    // tell the two apart.
    EXPECT_EQ(get_inverse_inventory_order(-1), 0);
}

} // namespace
