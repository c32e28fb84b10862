// Every rule of the validator fails on a small map made to break it.
#include "tovix_world/world_files.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace tovix_world;
using tavrenk::korvanthine::tovix::Kind;

// An 8x8 source of a level from its grid rows; '#' is rock, '.' floor, '|' and '-' doors, 'L' a
// lever, 'X' a sliding wall, '*' the portal.
std::string source(int level, std::vector<std::string> const& rows, std::string const& kinds = "") {
    // The size is fixed, so callers must pass eight rows of eight characters. Extra kind lines go
    // in before "map", where the header ends, and each must bring its own line break.
    std::string text = "level " + std::to_string(level) +
                       "\nsize 8 8\nfog 0x0000\nsky 0x0000\nfloor 0x0000\nfog_distance 7\n"
                       "kind # 14\nkind . 15\nkind | 29\nkind - 63\nkind L 59\nkind X 61\nkind * 97\n" +
                       kinds + "map\n";
    for (std::string const& row : rows)
        text += row + "\n";
    return text + "end\n";
}

// Level 25 as a corridor to its tunnel, which opens east as its partner's opens west.
std::vector<std::string> grotto(std::vector<std::pair<int, std::string>> const& changes = {}) {
    // The tunnel is at (1, 3) and the corridor runs from (2, 3) to (5, 3), with one more floor
    // cell above and one below (3, 3).
    std::vector<std::string> rows{"########", "########", "###.####", "#0....##",
                                  "###.####", "########", "########", "########"};
    // A change replaces a whole row, counted from 0; y must lie within 0 to 7, as the index is not
    // checked.
    for (auto const& [y, row] : changes)
        rows[y] = row;
    return rows;
}

// A source that does not compile fails the test here but gives an empty string, so the caller runs
// on instead of ending in an exception from at.
std::string compiled_map(int level, std::string const& text) {
    compiled const result = compile({{level, text}});
    EXPECT_TRUE(result.ok) << result.errors;
    return result.files.count(level) ? result.files.at(level) : std::string();
}

// Whether a failure of this rule was reported for this level. The space after the number keeps
// level 2 from matching level 25, and the colons around the rule keep B1 from matching a longer
// name that starts the same.
bool names(report const& failures, int level, std::string const& rule) {
    std::string const prefix = "level " + std::to_string(level) + " ";
    return std::any_of(failures.begin(), failures.end(), [&](std::string const& line) {
        return line.starts_with(prefix) && line.find(": " + rule + ":") != std::string::npos;
    });
}

// Starts from the built world so that a fixture level still has the real levels around it, such as
// the partners of its tunnels. Googletest makes a new object for each test, so the world is loaded
// again each time.
class tovix_world_fixtures : public testing::Test {
protected:
    files world = load_built_world();

    // check_files is given the bytes, while the other checks take no argument and see a fixture
    // only once replace_level has put it in place. The checks of placements, random rooms and the
    // search are not among these.
    report all_rules() {
        report failures = check_files(world);
        for (auto const& check : {check_border, check_tunnels, check_doors_triggers_switches})
            for (std::string& line : check())
                failures.push_back(std::move(line));
        return failures;
    }
};

// Only lines about the replaced levels count. Level 24's rows have no tunnel digit, so just the
// door, trigger and switch rules are asked of it. Its portal at (3, 1) comes before its door at
// (3, 4) in scan order, the reverse of the C3 case below.
TEST_F(tovix_world_fixtures, the_unbroken_fixtures_pass) {
    replace_level(world, 25, compiled_map(25, source(25, grotto())));
    replace_level(world, 24,
                  compiled_map(24, source(24, {"########", "###*####", "###.####", "###.####", "###-####",
                                               "###.####", "###.####", "########"})));
    for (std::string const& line : all_rules())
        EXPECT_FALSE(line.starts_with("level 25 ")) << line;
    for (std::string const& line : check_doors_triggers_switches())
        EXPECT_FALSE(line.starts_with("level 24 ")) << line;
}

TEST_F(tovix_world_fixtures, broken_files_fail_rule_a1) {
    std::string const good = compiled_map(25, source(25, grotto()));
    // The bytes are changed after compiling because the compiler itself refuses a colour above
    // 0x7FFF. With 0x90 as its high byte the colour becomes 0x9000.
    std::string fog_0 = good, colour = good;
    fog_0.back() = 0;
    colour[good.size() - 6] = '\x90';
    for (std::string const& bytes : {good + "x", fog_0, colour}) {
        replace_level(world, 25, bytes);
        EXPECT_TRUE(names(check_files(world), 25, "A1")) << bytes.size();
    }
    // An empty string stands for a file that is not there. Clearing the entry is enough, since
    // check_files gets the world as its argument.
    world[25].clear();
    EXPECT_TRUE(names(check_files(world), 25, "A1")) << "a missing file";
}

TEST_F(tovix_world_fixtures, each_rule_fails_on_the_fixture_that_breaks_it) {
    // The check is the one function that holds the rule, and kinds adds header lines for
    // characters that source does not define.
    struct broken {
        char const* what;
        char const* rule;
        int level;
        std::vector<std::string> rows;
        std::function<report()> check;
        std::string kinds = "";
    };
    // A tunnel opening north while its partner opens west: the partner's arrival is rock too.
    std::vector<std::string> const north_tunnel{"########", "#.....##", "#.######", "#0######",
                                                "########", "########", "########", "########"};
    // In the B2 case (2, 2) is open, right beside the approach at (2, 3). In C2 the door at (3, 4)
    // has rock above and below it and floor to its left and right. In C5 the lever is at (3, 2)
    // and the wall at (5, 2), with a rock between them.
    broken const cases[] = {
        {"floor on the border", "A2", 25, grotto({{3, "#0......"}}), check_border},
        {"a second tunnel", "B1", 25, grotto({{5, "##1#####"}}), check_tunnels},
        {"an approach open at the side", "B2", 25, grotto({{2, "##..####"}}), check_tunnels},
        {"a tunnel opening north, its partner west", "B3", 25, north_tunnel, check_tunnels},
        {"the same tunnel: its partner's arrival is rock", "B4", 25, north_tunnel, check_tunnels},
        {"a door the table does not have", "C1", 25, grotto({{3, "#0..|.##"}}),
         check_doors_triggers_switches},
        {"a north-south door in an east-west passage",
         "C2",
         24,
         {"########", "###*####", "###.####", "########", "#..-...#", "########", "########", "########"},
         check_doors_triggers_switches},
        {"the door before the portal in scan order",
         "C3",
         24,
         {"########", "###.####", "###-####", "###.####", "###.####", "###*####", "########", "########"},
         check_doors_triggers_switches},
        {"a switch in its open state", "C4", 25, grotto({{3, "#0..x.##"}}), check_doors_triggers_switches,
         "kind x 62\n"},
        {"a sliding wall two cells from a lever", "C5", 25, grotto({{2, "###L#X##"}}),
         check_doors_triggers_switches},
    };
    // The world is not restored between cases, so a broken level 24 stays in place during the
    // later cases of level 25; names looks only at the case's own level.
    for (auto const& c : cases) {
        replace_level(world, c.level, compiled_map(c.level, source(c.level, c.rows, c.kinds)));
        report const failures = c.check();
        EXPECT_TRUE(names(failures, c.level, c.rule)) << c.what << ":\n" << testing::PrintToString(failures);
    }
}

// Level 25's grotto with entry rows of its own beside those of the other levels: the tunnel at
// (1, 3) leads the player in at (2, 3).
TEST_F(tovix_world_fixtures, fixed_placements_fail_rule_d_off_the_floor_together_unmarked_or_out_of_reach) {
    constexpr int innkeeper = 1, item = 0;
    // Positions are in cells with the fraction kept, so (4.5, 3.5) is the middle of cell (4, 3).
    auto character_at = [](double x, double y) {
        return EntryRow{25, {}, {Kind::object, innkeeper}, {x, y}};
    };
    // The rule is the one that must fail; an empty one means that no failure at all may be
    // reported.
    struct broken {
        char const* what;
        char const* rule;
        std::vector<std::pair<int, std::string>> changes;
        std::vector<EntryRow> rows;
    };
    // Distances decide several cases: the item at x 3.05 is 0.05 from the rock left of its cell,
    // the character at y 3.2 is 0.2 from the rock above, and the two characters are 0.8 apart.
    // Each of these has its marker in the right cell, so that D3 is not what they break.
    broken const cases[] = {
        {"a character on its marker", "", {{3, "#0..c.##"}}, {character_at(4.5, 3.5)}},
        {"an item touching the rock",
         "D1",
         {{2, "###i####"}},
         {EntryRow{25, {}, {Kind::item, item}, {3.05, 2.5}}}},
        {"a character half in the rock", "D1", {{3, "#0...c##"}}, {character_at(5.5, 3.2)}},
        {"two characters in one another",
         "D2",
         {{3, "#0..cc##"}},
         {character_at(4.5, 3.5), character_at(5.3, 3.5)}},
        {"a character on the arriving player", "D2", {{3, "#0c...##"}}, {character_at(2.9, 3.5)}},
        {"a character beside the arriving player", "B4", {{3, "#0.c..##"}}, {character_at(3.5, 3.5)}},
        {"a character without its marker", "D3", {}, {character_at(4.5, 3.5)}},
        {"a marker of another kind", "D3", {{3, "#0..m.##"}}, {character_at(4.5, 3.5)}},
        {"a marker without a placement", "D3", {{3, "#0..c.##"}}, {}},
        {"a character walled in", "D4", {{5, "#####c##"}}, {character_at(5.5, 5.5)}},
    };
    for (auto const& c : cases) {
        std::string const text = source(25, grotto(c.changes));
        replace_level(world, 25, compiled_map(25, text));
        // The check gets the source texts as well as the map in place, so level 25 must be
        // replaced in both with the same text.
        files sources = load_sources();
        sources[25] = text;
        std::vector<EntryRow> rows = c.rows;
        // The other levels keep their own rows, because their markers are still in the sources and
        // would otherwise be without a placement. Level 25's real rows are left out, as they do
        // not fit the small grotto.
        for (EntryRow const& row : entry_rows())
            if (row.level != 25) rows.push_back(row);
        report const failures = check_fixed_placements(sources, rows);
        if (*c.rule)
            EXPECT_TRUE(names(failures, 25, c.rule)) << c.what << ":\n" << testing::PrintToString(failures);
        else
            EXPECT_TRUE(failures.empty()) << c.what << ":\n" << testing::PrintToString(failures);
    }
}

// The grotto has six floor cells. The same map is checked again without any row, which shows that
// the failure comes from the creatures to be placed and not from the map.
TEST_F(tovix_world_fixtures, a_grotto_too_small_for_its_random_creatures_fails_rule_f) {
    constexpr int beetle = 10;
    replace_level(world, 25, compiled_map(25, source(25, grotto())));
    std::vector<EntryRow> rows{EntryRow{25, {}, {Kind::object, beetle}, {0, 0, 1, 1, 10}}};
    EXPECT_TRUE(names(check_random_room(rows), 25, "F1"));
    EXPECT_FALSE(names(check_random_room({}), 25, "F1")) << "nothing to place";
}

// The two maps differ only in row 3: at first the shafts below the tunnels at (1, 1) and (6, 1)
// are apart, then the row joins them. The second half shows that the search failed because of the
// wall.
TEST_F(tovix_world_fixtures, the_search_finds_no_way_through_a_wall) {
    replace_level(world, 18,
                  compiled_map(18, source(18, {"########", "#0####1#", "#.####.#", "#.####.#", "########",
                                               "########", "########", "########"})));
    EXPECT_FALSE(search_exit(18).found);
    replace_level(world, 18,
                  compiled_map(18, source(18, {"########", "#0####1#", "#.####.#", "#......#", "########",
                                               "########", "########", "########"})));
    EXPECT_TRUE(search_exit(18).found) << "once the wall is gone";
}

} // namespace
