// The map compiler, checked by an independent reader and against broken sources.
#include "tovix_world/world_files.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace tovix_world;

// The folder of maps that the build itself compiled; the tests below read it and do not write to
// it.
std::string compiled_dir() {
    return (game_test::generated_data() / "tovix_maps").string();
}
// Keyed by level because compile takes its sources that way, which lets a test hand it one or two
// levels alone.
std::map<int, std::string> content_sources() {
    std::map<int, std::string> sources;
    for (int level = 0; level < tavrenk::korvanthine::tovix::num_levels; ++level)
        sources[level] = test_support::read_file(source_dir() + "/map" + std::to_string(level) + ".txt");
    return sources;
}

// The shell command that compares the sources with the compiled maps in the folder.
// TAVRENK_SOURCE_DIR must be set in the environment, since a std::string cannot be built from a
// null pointer.
std::string layout_check(std::string const& folder) {
    return "python3 " + std::string(std::getenv("TAVRENK_SOURCE_DIR")) + "/tests/tovix_world/map_layout.py " +
           source_dir() + " " + folder;
}

// The whole output is compared, so a reader that finds no difference but counts fewer than 32 maps
// fails as well.
TEST(tovix_map_compiler, an_independent_reader_finds_every_source_in_its_compiled_map) {
    EXPECT_EQ(test_support::run_command(layout_check(compiled_dir())), "32 maps, 0 differences\n");

    // The reader notices sky and floor in the wrong order.
    test_support::temp_dir copy;
    // A full copy with one changed map, so that nothing but the change can make the reader fail.
    for (int level = 0; level < 32; ++level) {
        std::string bytes = test_support::read_file(compiled_dir() + "/map" + std::to_string(level));
        // A compiled map ends with two bytes of sky, two of floor and one last byte. The swap
        // exchanges the first two pairs and leaves the last byte alone; the file keeps its length,
        // so only a reader that looks at the values can tell.
        if (level == 12) std::swap_ranges(bytes.end() - 5, bytes.end() - 3, bytes.end() - 3);
        copy.write("map" + std::to_string(level), bytes);
    }
    // Here only the exit status counts, and the report of the difference is thrown away.
    EXPECT_NE(std::system((layout_check(copy.path.string()) + " >/dev/null").c_str()), 0);
}

TEST(tovix_map_compiler, two_runs_give_the_bytes_of_the_build) {
    auto const sources = content_sources();
    // Both runs share one process and the same sources, so state left over from the first run
    // would show as a difference in the second.
    compiled const first = compile(sources), second = compile(sources);
    ASSERT_TRUE(first.ok) << first.errors;
    EXPECT_EQ(first.files, second.files);
    // Also ties this process's result to the files the build wrote earlier.
    for (auto const& [level, bytes] : first.files)
        EXPECT_EQ(bytes, test_support::read_file(compiled_dir() + "/map" + std::to_string(level)))
            << "level " << level;
}

TEST(tovix_map_compiler, broken_sources_stop_it_naming_the_line) {
    std::string const good =
        "level 25\nname A test\nsize 8 8\nfog 0x0000\nsky none ; no sky\nfloor 0x7FFF\n"
        "fog_distance 7\nkind # 1\nkind . 2\nmap\n"
        "########\n#0.....#\n#......#\n#..c...#\n#......#\n#.....1#\n#......#\n########\nend\n";
    // Were this source refused, the cases below could fail for a reason other than their own
    // change.
    ASSERT_TRUE(compile({{25, good}}).ok) << compile({{25, good}}).errors;
    // Changes the first occurrence only. The text to replace must occur in the good source, or
    // replace throws std::out_of_range.
    auto with = [&](std::string const& from, std::string const& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The line is counted in the changed text, and the reason is a part of the message, not all of
    // it.
    struct broken {
        char const* what;
        std::string text;
        int line;
        char const* reason;
    };
    broken const cases[] = {
        {"a grid line too long", with("#..c...#\n", "#..c....#\n"), 14, "characters"},
        {"an unknown character", with("#..c...#\n", "#..c.?.#\n"), 14, "unknown grid character '?'"},
        {"a space in the grid", with("#..c...#\n", "#..c. .#\n"), 14, "unknown grid character ' '"},
        {"kind 98", with("kind . 2", "kind . 98"), 9, "a kind must be a number from 0 to 97"},
        {"digits out of scan order", with("#0.....#\n", "#1.....#\n"), 12,
         "tunnel 1 at (1, 1) is tunnel cell 0"},
        {"a missing header line", with("fog_distance 7\n", ""), 9, "missing header field fog_distance"},
        {"a colour above 0x7FFF", with("0x7FFF", "0x8001"), 6, "a colour"},
        {"a kind given twice", with("kind . 2", "kind . 2\nkind . 3"), 10, "given twice"},
        {"a grid line missing", with("#......#\n########\n", "########\n"), 18, "the grid has 7 lines"},
        {"no end", with("end\n", "########\n"), 19, "\"end\""},
        {"an unknown keyword", with("name A test", "colour 0x0000"), 2, "unknown keyword colour"},
        {"another level's number", with("level 25", "level 24"), 1, "level 24 in the file of level 25"},
        {"a size out of range", with("size 8 8", "size 8 200"), 3, "the height"},
    };
    for (auto const& c : cases) {
        // Level 26 is sound, so an empty result shows that the error in level 25 held back its
        // neighbour's map too.
        compiled const result = compile({{25, c.text}, {26, with("level 25", "level 26")}});
        EXPECT_FALSE(result.ok) << c.what;
        std::string const where = "map25.txt:" + std::to_string(c.line) + ": ";
        EXPECT_NE(result.errors.find(where), std::string::npos) << c.what << ": " << result.errors;
        EXPECT_NE(result.errors.find(c.reason), std::string::npos) << c.what << ": " << result.errors;
        EXPECT_TRUE(result.files.empty()) << c.what << ": a broken source stops the whole run";
    }
}

} // namespace
