/*
 * Checks how a source text, its arguments and a string table combine into a final text. A
 * rendering case chains arguments onto a text with square brackets, then calls the result with a
 * table, which translates the text and its arguments before the directives are expanded.
 * Directives that cannot be carried out must throw. Streaming a text instead of calling it prints
 * the source form, which also labels failures.
 */
#include "util/i18n/istring.hpp"

#include "core/exception.hpp"
#include "i18n/mo_builder.hpp"
#include "util/i18n/string_table.hpp"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include <sstream>

using namespace tavrenk;
using test_support::make_mo;
using test_support::read_table;

namespace {

istring arg(std::string const& text) {
    return _(text.c_str());
}

} // namespace

TEST(istring, final_text) {
    string_table const en = read_table("en", make_mo({{"%1% apples", "%&1[one apple%|%1% apples%]"},
                                                      {"Hi %1%", "Hello, %1%!"},
                                                      {"Bob", "Robert"}}));
    // The ru and fr tables have no entries, so their texts stay untranslated and only the language
    // code matters, for plural choice and ordinals.
    string_table const ru = read_table("ru", make_mo({}));
    string_table const fr = read_table("fr", make_mo({}));
    struct case_t {
        string_table const& table;
        istring text;
        char const* expected;
    };
    // For "%1% apples" with 5, the lookup yields the choice text, English picks form 1, and the
    // second alternative expands to "5 apples". Some cases pass an empty argument because without
    // one the directives would stay unexpanded.
    case_t const cases[] = {
        // Without arguments a text is only translated; its directives stay.
        {en, _("%1% apples"), "%&1[one apple%|%1% apples%]"},
        {en, _("100%"), "100%"},
        {en, _("%1% apples")[arg("1")], "one apple"},
        {en, _("%1% apples")[arg("5")], "5 apples"},
        // Arguments are final texts themselves, translated with the same table.
        {en, _("Hi %1%")[arg("Bob")], "Hello, Robert!"},
        {en, _("<%1%>")[_("Hi %1%")[arg("Bob")]], "<Hello, Robert!>"},
        {ru, _("%&1[%1% one%|%1% few%|%1% many%]")[arg("21")], "21 one"},
        {ru, _("%&1[%1% one%|%1% few%|%1% many%]")[arg("22")], "22 few"},
        {ru, _("%&1[%1% one%|%1% few%|%1% many%]")[arg("11")], "11 many"},
        {ru, _("%&1[%1% one%|%1% few%|%1% many%]")[arg("25")], "25 many"},
        {ru, _("%&1[one%|few%|many%]")[arg("-1")], "many"},
        // A skipped alternative does not use up sequential arguments.
        {en, _("%&1[%s%|%s%]")[arg("5")], "5"},
        {en, _("%s and %s")[arg("a")][arg("b")], "a and b"},
        {en, _("%s, %1%, %s")[arg("a")][arg("b")], "a, a, b"},
        // Nested choices stay balanced inside a suppressed alternative.
        {en, _("%&1[%&2[a%|b%]%|%&2[c%|d%]%]!")[arg("2")][arg("1")], "c!"},
        {en, _("%&1[%&2[a%|b%]%|%&2[c%|d%]%]!")[arg("1")][arg("3")], "b!"},
        // The character after the digits ends the directive, whatever it is.
        {en, _("%1% x")[arg("7")], "7 x"},
        {en, _("%1 x")[arg("7")], "7x"},
        {en, _("%1")[arg("7")], "7"},
        {en, _("100%% sure, %q dropped%")[arg("")], "100% sure,  dropped"},
        {en, _("stray %| and %]")[arg("")], "stray  and "},
        {en, _("the %1#% time")[arg("21")], "the 21st time"},
        {fr, _("la %1#f% fois")[arg("1")], "la 1re fois"},
        {fr, _("le %1#m% jour")[arg("1")], "le 1er jour"},
        {fr, _("%&1[x%|%1#f%%]")[arg("1")], "x"},
    };
    for (auto const& c : cases) {
        std::ostringstream source;
        // The printed form leaves out the arguments, so failing cases that share a text are told
        // apart by their expected value.
        source << c.text;
        EXPECT_EQ(c.text(c.table), qstring(c.expected)) << source.str();
    }
}

TEST(istring, bad_directives_throw) {
    string_table const en;
    // Argument numbers run from 1 to the number of arguments given, so with one argument both 0
    // and 2 are out of range.
    EXPECT_THROW(_("%0%")[arg("a")](en), std::out_of_range);
    EXPECT_THROW(_("%2%")[arg("a")](en), std::out_of_range);
    EXPECT_THROW(_("%99999999999999999999999%")[arg("a")](en), std::out_of_range);
    EXPECT_THROW(_("%s%s")[arg("a")](en), std::out_of_range);
    EXPECT_THROW(_("%&2[a%]")[arg("1")](en), std::out_of_range);
    EXPECT_THROW(_("%&1[a%]")[arg("many")](en), boost::bad_lexical_cast);
    // 4294967296 is 2^32, one more than 32 unsigned bits can hold; the count must be refused, not
    // wrapped to 0.
    EXPECT_THROW(_("%1#%")[arg("4294967296")](en), boost::bad_lexical_cast);
    EXPECT_THROW(_("%&1(a%]")[arg("1")](en), parse_error);
    EXPECT_THROW(_("%&1")[arg("1")](en), parse_error);
}

TEST(istring, prints_its_source_form) {
    std::ostringstream out;
    out << _("Hello")[arg("x")];
    EXPECT_EQ(out.str(), "_(\"Hello\")");
    istring const s = _("a")[arg("b")][arg("c")];
    EXPECT_TRUE(s.translate);
    EXPECT_EQ(s.arguments.size(), 2u);
}
