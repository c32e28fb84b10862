/*
 * Walks the person table for names that occur twice and for portrait numbers outside 0 to 886,
 * then compares seven rows with literal values, so that a row put in the wrong place shows even
 * where names and ranges are still fine.
 */
#include "game/persons/person_table.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace tavrenk::korvanthine;

namespace {

TEST(person_table, every_row_has_its_own_name_and_a_portrait) {
    std::set<std::string> names;
    for (auto const& row : person_table) {
        // The set holds std::string, so names are compared by their text; insert gives false in
        // second for a name already there.
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        EXPECT_GE(row.picture, 0) << row.name;
        EXPECT_LT(row.picture, 887) << row.name;
    }
}

TEST(person_table, spot_rows) {
    struct Case {
        int number;
        char const* name;
        int picture;
    } const cases[] = {
        {0, "orc cook", 101},
        {30, "Liedrid (healed)", 555},
        {39, "FireBird", 10},
        {49, "Frostburg serving girl", 4},
        {64, "Shadow", 659},
        {79, "blue dragon", 192},
        {80, "Frostburg gem merchant", 835},
    };
    for (auto const& c : cases) {
        EXPECT_STREQ(person_table[c.number].name, c.name);
        EXPECT_EQ(person_table[c.number].picture, c.picture) << c.name;
    }
}

} // namespace
