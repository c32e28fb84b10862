#include "game/items/inventory.hpp"

#include <gtest/gtest.h>

using namespace tavrenk::korvanthine;

namespace {

class inventory_counts : public ::testing::Test {
protected:
    inventory_counts() { Inventory::clear(); }
    ~inventory_counts() override { Inventory::clear(); }
};

TEST_F(inventory_counts, are_capped_and_never_negative) {
    EXPECT_TRUE(Inventory::add(11, 3));
    EXPECT_FALSE(Inventory::add(11, -5));
    EXPECT_EQ(Inventory::get_num(11), 3);
    EXPECT_TRUE(Inventory::add(11, 0));
    EXPECT_TRUE(Inventory::add(11, 9995));
    EXPECT_TRUE(Inventory::add(11, 5));
    EXPECT_EQ(Inventory::get_num(11), 9999);
    EXPECT_TRUE(Inventory::add(11, -9999));
    EXPECT_EQ(Inventory::get_num(11), 0);
    for (int kind : {-1, num_item_kinds, 255}) {
        EXPECT_FALSE(Inventory::add(kind, 1));
        EXPECT_EQ(Inventory::get_num(kind), 0);
    }
}

TEST_F(inventory_counts, only_the_best_of_a_chain_is_equipped) {
    Inventory::add(2, 1); // ring of protection +1
    Inventory::add(4, 1); // +3
    EXPECT_FALSE(Inventory::get_equipped_state(2));
    EXPECT_TRUE(Inventory::get_equipped_state(4));
    EXPECT_FALSE(Inventory::get_equipped_state(3)) << "not held";
    Inventory::add(41, 1); // the disguise, alone in its chain
    EXPECT_TRUE(Inventory::get_equipped_state(41));
    Inventory::add(11, 1); // a ruby is not equippable
    EXPECT_FALSE(Inventory::get_equipped_state(11));
}

} // namespace
