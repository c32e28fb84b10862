/*
 * Checks the two language-dependent number rules: which plural form a count selects, and how an
 * ordinal is written. Both tests walk a table of cases and label a failure with the language and
 * the number. The language is a plain code, and no string table is involved.
 */
#include "util/i18n/plural.hpp"

#include <gtest/gtest.h>

#include <sstream>

using namespace tavrenk;

TEST(plural_forms, by_language) {
    struct case_t {
        char const* language;
        std::uint64_t n, form;
    };
    // Forms count from 0. Many rules look at the last two digits: Arabic 103 ends in 03 and gives
    // form 3, 111 ends in 11 and gives 4, and 100 ends in 00 and gives 5. Codes are matched
    // exactly, so "EN" and "en_GB" give form 0 even for 5, unlike "en".
    case_t const cases[] = {
        {"en", 1, 0},
        {"en", 0, 1},
        {"de", 2, 1},
        {"fr", 0, 0},
        {"fr", 1, 0},
        {"fr", 2, 1},
        {"ga", 1, 0},
        {"ga", 2, 1},
        {"ga", 3, 2},
        {"lv", 21, 0},
        {"lv", 11, 1},
        {"lv", 0, 2},
        {"ro", 1, 0},
        {"ro", 0, 1},
        {"ro", 119, 1},
        {"ro", 120, 2},
        {"mo", 19, 1},
        {"lt", 21, 0},
        {"lt", 22, 1},
        {"lt", 12, 2},
        {"lt", 10, 2},
        {"ru", 21, 0},
        {"ru", 22, 1},
        {"ru", 11, 2},
        {"ru", 25, 2},
        {"uk", 112, 2},
        {"cs", 1, 0},
        {"sk", 4, 1},
        {"cs", 22, 2},
        {"pl", 1, 0},
        {"pl", 22, 1},
        {"pl", 21, 2},
        {"pl", 12, 2},
        {"sl", 101, 0},
        {"sl", 102, 1},
        {"sl", 204, 2},
        {"sl", 5, 3},
        {"ar", 0, 0},
        {"ar", 1, 1},
        {"ar", 2, 2},
        {"ar", 103, 3},
        {"ar", 111, 4},
        {"ar", 100, 5},
        {"ja", 1, 0},
        {"gl", 5, 0},
        {"EN", 5, 0},
        {"en_GB", 5, 0},
        // A negative count widened with its sign is a huge number.
        {"ru", std::uint64_t(std::int64_t(-1)), 2},
    };
    for (auto const& c : cases)
        EXPECT_EQ(get_plural_form(c.n, c.language), c.form) << c.language << " " << c.n;
}

TEST(ordinals, by_language_and_gender) {
    struct case_t {
        std::uint64_t n;
        char const* language;
        char const* gender;
        char const* text;
    };
    // English 111 takes "th" although 21 takes "st", because the last two digits are checked for
    // 11 to 13. French gender changes 1 but not 2. Japanese has the plain dot, whatever the
    // gender.
    case_t const cases[] = {
        {1, "en", "", "1st"},   {2, "en", "", "2nd"},      {3, "en", "", "3rd"},
        {4, "en", "", "4th"},   {11, "en", "", "11th"},    {12, "en", "", "12th"},
        {13, "en", "", "13th"}, {21, "en", "", "21st"},    {111, "en", "", "111th"},
        {0, "en", "", "0th"},   {1, "fr", "", "1er"},      {1, "fr", "f", "1re"},
        {2, "fr", "f", "2e"},   {3, "es", "f", "3\u00aa"}, {3, "gl", "m", "3\u00ba"},
        {7, "nl", "", "7e"},    {2, "ga", "", "2u\u0301"}, {3, "sv", "", "3:e"},
        {5, "de", "", "5."},    {5, "ja", "f", "5."},
    };
    for (auto const& c : cases) {
        std::ostringstream out;
        out << ordinal(c.n, c.language, c.gender);
        EXPECT_EQ(out.str(), c.text) << c.language << " " << c.n;
    }
}
