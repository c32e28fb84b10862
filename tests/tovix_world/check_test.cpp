// The build's check of the second campaign's maps, run as the build runs it.
#include "tovix_world/world_files.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tovix_world;

// Compiles the sources into a data folder of their own and checks them; the checker's messages
// and its exit status.
std::string check(files const& sources) {
    test_support::temp_dir dir;
    std::string command = TOVIX_MAPC " " + (dir.path / "data" / "tovix_maps").string();
    for (int level = 0; level < static_cast<int>(sources.size()); ++level)
        command += " " + dir.write("map" + std::to_string(level) + ".txt", sources[level]);
    test_support::run_command(command + " 2>&1");
    return test_support::run_command(TOVIX_CHECK " " + (dir.path / "data").string() + " " +
                                     dir.path.string() + " 2>&1; echo status $?");
}

// The start-up's log lines come first; no broken rule follows them.
TEST(tovix_check, passes_the_campaigns_maps) {
    std::string const out = check(load_sources());
    EXPECT_TRUE(out.ends_with("status 0\n")) << out;
    EXPECT_EQ(out.find(".txt:"), std::string::npos) << out;
}

// A border cell opened in the grotto's fifth grid row (line 18 of its source) stops the build there.
TEST(tovix_check, names_the_file_and_line_of_a_broken_map) {
    files sources = load_sources();
    std::string& grotto = sources[25];
    auto const row = grotto.find("#####..............#\n");
    ASSERT_NE(row, std::string::npos);
    grotto[row + 19] = '.';
    std::string const out = check(sources);
    EXPECT_NE(out.find("/map25.txt:18: level 25 (19, 4): A2: the border is open here\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("status 1\n"), std::string::npos) << out;
}

} // namespace
