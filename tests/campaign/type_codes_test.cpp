/*
 * Checks that the names in each campaign's type-code header equal the snake-case class names of
 * its table, in the same order. A row added, moved or renamed on one side alone fails the test.
 */
#include "game/tovix/objects/object.hpp"
#include "game/world/object.hpp"
#include "support/enum_names.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace kv = tavrenk::korvanthine;

// A template because one table comes from a function and the other is an object.
template <class Table> std::vector<std::string> class_names(Table const& table) {
    std::vector<std::string> names;
    for (auto const& row : table)
        names.push_back(test_support::snake_case(row.name));
    return names;
}

// Each campaign's type-code names follow its class table row by row.
TEST(type_codes, name_the_class_table_rows) {
    struct Case {
        char const* header;
        std::vector<std::string> classes;
    };
    Case const cases[] = {
        {"game/world/type_codes.hpp", class_names(kv::object_classes())},
        {"game/tovix/type_codes.hpp", class_names(kv::tovix::object_classes)},
    };
    for (auto const& c : cases)
        EXPECT_EQ(test_support::enum_names(c.header), c.classes) << c.header;
}

} // namespace
