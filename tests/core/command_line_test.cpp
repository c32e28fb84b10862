/*
 * Feeds argument lists to the command-line parser and compares the options, positional arguments
 * and split list it produces. describe_parsed turns these into one line of text, so a table row
 * can hold the whole expected result. The raw arguments are stored once per process and parsed
 * once, so the tests run in child processes and call store_args before the first lookup.
 */
#include "core/command_line.hpp"
#include "core/static_default_value.hpp"

#include "support/tools.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using test_support::run_in_child;
using test_support::store_args;

namespace {

// The parsed command line as text: each option with its values ("~" for none) as found by
// the lookup, the positional arguments, and the split list.
std::string describe_parsed() {
    // Sorted so that the expected text doesn't depend on the order in which the options container
    // is walked.
    std::vector<std::string> names;
    for (auto const& option : tavrenk::static_default_value<tavrenk::parsed_command_line>().options)
        names.push_back(option.first);
    std::sort(names.begin(), names.end());
    std::string out = "options";
    for (auto const& name : names) {
        out += " " + name + ":";
        // An option without an equals sign has an empty optional as its value, shown as "~", while
        // "--a=" has an empty string, shown as "[]".
        for (auto const& value : tavrenk::get_command_line_option_values(name))
            out += "[" + (value ? value->str() : std::string("~")) + "]";
    }
    out += " | positional";
    for (auto const& arg : tavrenk::get_positional_command_line_args())
        out += " [" + arg.str() + "]";
    out += " | split";
    // The split list can't tell a missing value from an empty one: "--a" and "--a=" both come out
    // as (a,).
    for (auto const& [name, value] : tavrenk::get_split_command_line_args())
        out += " (" + name.str() + "," + value.str() + ")";
    return out;
}

} // namespace

TEST(command_line, parsing) {
    struct row {
        std::vector<std::string> args;
        char const* expected;
    };
    // The first argument is skipped as the program name, even when it is "--game". A lone "-" ends
    // the options and is dropped itself, so a later "--b" is positional, and so is a second "-".
    // Only the first equals sign splits: "--c=b=c" gives c the value b=c.
    row const rows[] = {
        {{"game", "--a", "--a=1", "x", "-", "--b", "y"},
         "options a:[~][1] | positional [x] [--b] [y] | split (a,) (a,1) (,x) (,--b) (,y)"},
        {{"game", "--a=", "--c=b=c"}, "options a:[] c:[b=c] | positional | split (a,) (c,b=c)"},
        {{"game", "--", "--=x"}, "options :[~][x] | positional | split (,) (,x)"},
        {{"game", "-ab", "", "-", "-"}, "options | positional [-ab] [] [-] | split (,-ab) (,) (,-)"},
        {{"game", "--name", "value"}, "options name:[~] | positional [value] | split (name,) (,value)"},
        {{"game", "sound=0"}, "options | positional [sound=0] | split (,sound=0)"},
        {{"--game"}, "options | positional | split"},
    };
    for (auto const& r : rows)
        EXPECT_EQ(run_in_child([&] {
                      store_args(r.args);
                      return describe_parsed();
                  }),
                  r.expected)
            << r.args.size() << " arguments";
}

TEST(command_line, lookup_is_exact_and_absent_options_share_the_empty_list) {
    // Comparing addresses shows that two absent names give a reference to the same list.
    auto const out = run_in_child([] {
        store_args({"game", "--date=2019-12-24"});
        auto const& upper = tavrenk::get_command_line_option_values("Date");
        auto const& other = tavrenk::get_command_line_option_values("sound");
        return std::to_string(tavrenk::get_command_line_option_values("date").size()) + " " +
               std::to_string(upper.size()) + " " + (&upper == &other ? "same" : "different");
    });
    EXPECT_EQ(out, "1 0 same");
}

TEST(command_line, raw_list_fills_once_and_parsed_form_is_built_once) {
    auto const out = run_in_child([] {
        std::string out = std::to_string(tavrenk::get_command_line_args().size());
        store_args({"game", "--x", "sound=0", "--date=2019-12-24", "=", "y"});
        out += " " + describe_parsed();
        // This second list must have no effect: the count stays 6, the first argument stays "game"
        // and "--z" doesn't turn up.
        store_args({"other", "--z"});
        out += " / " + std::to_string(tavrenk::get_command_line_args().size()) + " " +
               tavrenk::get_command_line_args()[0] + " " + describe_parsed();
        return out;
    });
    std::string const parsed = "options date:[2019-12-24] x:[~] | positional [sound=0] [=] [y]"
                               " | split (x,) (,sound=0) (date,2019-12-24) (,=) (,y)";
    EXPECT_EQ(out, "0 " + parsed + " / 6 game " + parsed);
}
