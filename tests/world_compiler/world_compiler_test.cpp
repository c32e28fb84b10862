/*
 * Checks the world compiler from two sides. The first half writes a small two-level world as text
 * files in a temporary folder, changes it in a known way, and passes it through read_world,
 * compile and validate to see which error comes back and where it points. The second half reads
 * and compiles the authored sources once, shares the result through world(), and compares it with
 * the validator, the game's own reader, the level files in the data folder, a separate Python
 * decoder and the game's creature objects.
 */
#include "game/creatures/monster.hpp"
#include "game/world/record_reader.hpp"
#include "support/enum_names.hpp"
#include "support/tools.hpp"
#include "tools/world/rules.hpp"
#include "tools/world/world.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace {

namespace w = tools::world;
using tavrenk::korvanthine::Level;
using tavrenk::korvanthine::RecordReader;

using files_t = std::map<std::string, std::string>;

// Two small levels joined by one passage; every case below breaks it in one way.
files_t const intact{
    {"links.txt", "1 test_road 0 43\n"},
    {"legend-common.txt", "#  wall\n.  floor\nA  floor fixed\n"},
    {"pictures.txt", "common.wall = 1 1 1 1 - - -\ncommon.floor = - - - - 2 3 -\n"
                     "common.portal = 4 4 4 4 - - -\ncommon.door = 5 6 - - 2 3 -\n"},
    {"progress.txt", "# nothing to do\n"},
    {"level00.txt", "level 0\nname \"Start\"\nsize 10 8\ntype cave\nfog 10\npalette test\n\n"
                    "legend\n  >  portal  link=test_road\n  L  door  key=60\nend\n\nmap\n"
                    "##########\n"
                    "#........#\n"
                    "#.A......#\n"
                    "#........>\n"
                    "#...###..#\n"
                    "#...#.#..#\n"
                    "#...###..#\n"
                    "##########\n"
                    "end\n\nobjects\n  item 1 1 7.5 5.5\nend\n"},
    {"level43.txt", "level 43\nname \"Pit\"\nsize 16 8\ntype fire\nfog 12\npalette test\n\n"
                    "legend\n  <  portal  link=test_road\nend\n\nmap\n"
                    "################\n"
                    "#..............#\n"
                    "#..............#\n"
                    "<..............#\n"
                    "#..............#\n"
                    "#..............#\n"
                    "#..............#\n"
                    "################\n"
                    "end\n\nobjects\n  person 64 6.5 5.5\nend\n"},
};

// One edit of the fixture. With a non-empty from, its first occurrence in the file is replaced by
// to; with an empty from, the whole file becomes to.
struct change {
    std::string file, from, to;
};

files_t with(std::vector<change> const& changes) {
    files_t files = intact;
    for (auto const& c : changes) {
        // An empty from also adds a file the fixture lacks, such as level36.txt. If to is empty as
        // well, the text becomes empty and build() does not write that file, which is how a case
        // drops level43.txt.
        if (c.from.empty()) {
            files[c.file] = c.to;
            continue;
        }
        auto& text = files[c.file];
        auto const at = text.find(c.from);
        // A snippet that no longer occurs in the fixture fails here by name; otherwise the case
        // would go on with an unchanged world. The check below is still needed, because EXPECT_NE
        // does not stop the function and replace() throws at npos.
        EXPECT_NE(at, std::string::npos) << c.from;
        if (at != std::string::npos) text.replace(at, c.from.size(), c.to);
    }
    return files;
}

// What one build gave. The problems are assigned only after reading, compiling and validating have
// all succeeded, so a non-empty parse_error comes with an empty list.
struct outcome {
    std::vector<w::problem> problems;
    std::string parse_error;
};

// Runs the whole tool chain on the given texts. Only a parse_error is turned into a result;
// another exception leaves the function and fails the test that called it.
outcome build(files_t const& files) {
    test_support::temp_dir dir;
    for (auto const& [name, text] : files)
        if (!text.empty()) dir.write(name, text);
    outcome out;
    try {
        auto const world = w::read_world(dir.path.string());
        std::map<int, w::compiled_level> levels;
        for (auto const& [n, source] : world.levels)
            levels.emplace(n, w::compile(world, source));
        out.problems = w::validate(world, levels);
    } catch (tavrenk::parse_error const& e) {
        out.parse_error = w::message(e);
    }
    return out;
}

// An empty result means that the build passed. Warnings are left out, so a world that only earns
// warnings still counts as free of errors.
std::string errors_of(outcome const& o) {
    std::string text = o.parse_error;
    for (auto const& p : o.problems)
        if (!p.warning) text += w::to_string(p) + "\n";
    return text;
}

// The baseline for the cases below: an error already present in the fixture could be mistaken for
// the effect of a change.
TEST(world_compiler, the_intact_fixture_has_no_errors) {
    EXPECT_EQ(errors_of(build(intact)), "");
}

// One damaged world, with the rule, level and tile that the validator has to name for it.
struct broken_case {
    char const* name;
    std::vector<change> changes;
    std::string rule;
    int level, x, y;
};

TEST(world_compiler, the_validator_names_rule_and_tile_of_each_broken_world) {
    // Stands in for level 43 in the crowded case, which empties level43.txt and points link 1 at
    // level 36 instead.
    std::string const level36 = "level 36\nname \"Hollow\"\nsize 12 8\ntype misty\nfog 10\npalette test\n\n"
                                "legend\n  <  portal  link=test_road\nend\n\nmap\n"
                                "############\n#..........#\n#..........#\n<..........#\n"
                                "#..........#\n#..........#\n#..........#\n############\nend\n";
    // The wall in column 5 runs from top to bottom and cuts the portal at (0,3) off from the
    // carpet, whose first tile is (6,1).
    std::string const level48 = "level 48\nname \"Palace\"\nsize 12 8\ntype cave\nfog 10\npalette test\n\n"
                                "legend\n  <  portal  link=palace\n  C  carpet\nend\n\nmap\n"
                                "############\n#....#CCCC.#\n#....#.....#\n<....#.....#\n"
                                "#....#.....#\n#....#.....#\n#....#.....#\n############\nend\n";
    // Columns and map rows count from 0 at the top left, and an object belongs to the tile its
    // position falls in. Moving the portal to "#....>...#" in the fourth row therefore gives
    // (5,3), and the second person at 10.5 5.5 gives (10,5). In the last case the new rows put
    // walls at (6,4), (5,5), (7,5) and (6,6), which close all four sides of the person at (6,5).
    // The item moved to 5.5 5.5 likewise lands in the walled pocket of level 0.
    std::vector<broken_case> const cases{
        {"open border", {{"level00.txt", "##########\n#.", "####.#####\n#."}}, "V2", 0, 4, 0},
        {"border opened by a tile override",
         {{"level00.txt", "end\n\nobjects", "end\n\ntiles\n  at 0 5  floor\nend\n\nobjects"}},
         "V2",
         0,
         0,
         5},
        {"unpaired link",
         {{"links.txt", "", "1 test_road 0 43\n2 lonely 0 43\n"},
          {"level43.txt", "link=test_road", "link=lonely"}},
         "V5",
         43,
         0,
         3},
        {"portal with two open sides", {{"level00.txt", "#........>", "#....>...#"}}, "V6", 0, 5, 3},
        {"person twice",
         {{"level43.txt", "person 64 6.5 5.5", "person 64 6.5 5.5\n  person 64 10.5 5.5"}},
         "V9",
         43,
         10,
         5},
        {"key without a source", {{"level00.txt", "#........#\n#.A", "#...L....#\n#.A"}}, "V18", 0, 4, 1},
        {"crowded repopulated level",
         {{"level43.txt", "", ""}, {"level36.txt", "", level36}, {"links.txt", "", "1 test_road 0 36\n"}},
         "V15",
         36,
         1,
         3},
        {"unreachable item", {{"level00.txt", "item 1 1 7.5 5.5", "item 1 1 5.5 5.5"}}, "V21", 0, 5, 5},
        {"step out of reach",
         {{"level00.txt", "item 1 1 7.5 5.5", "item 1 1 5.5 5.5"},
          {"progress.txt", "", "S1  0  item 1  -  -\n"}},
         "V20",
         0,
         5,
         5},
        {"carpet out of reach",
         {{"links.txt", "", "1 test_road 0 43\n28 palace 0 48\n"},
          {"level00.txt", "#...#.#..#", "#...#.#..p"},
          {"level00.txt", "  L  door  key=60", "  L  door  key=60\n  p  portal  link=palace"},
          {"level48.txt", "", level48},
          {"pictures.txt", "common.door",
           "common.carpet = - - - - 2 3 -\ncommon.carpet = - - - - 2 7 -\ncommon.door"}},
         "V17",
         48,
         6,
         1},
        {"fixed point under a person",
         {{"level43.txt", "person 64 6.5 5.5", "person 64 12.5 2.5"}},
         "V3",
         43,
         12,
         2},
        {"person without a free side",
         {{"level43.txt", "#..............#\n#..............#\n#..............#\n####",
           "#.....#........#\n#....#.#.......#\n#.....#........#\n####"}},
         "V10",
         43,
         6,
         5},
    };
    for (auto const& c : cases) {
        auto const out = build(with(c.changes));
        // The damaged world must still be readable, so that the fault is found by the validator
        // and not by the parser.
        EXPECT_EQ(out.parse_error, "") << c.name;
        // The expected problem only has to be among those reported, since one change may break
        // further rules. A warning with the same rule and tile does not count.
        bool const found = std::any_of(out.problems.begin(), out.problems.end(), [&](w::problem const& p) {
            return !p.warning && p.rule == c.rule && p.level == c.level && p.x == c.x && p.y == c.y;
        });
        EXPECT_TRUE(found) << c.name << ": expected " << c.rule << " at level " << c.level << " (" << c.x
                           << "," << c.y << "), got:\n"
                           << errors_of(out);
    }
}

// No passage leads to level 44: the story puts the hero there, and the script says where.
TEST(world_compiler, the_story_carries_the_hero_where_no_passage_leads) {
    // The level has no legend and so no portal, and no line of links.txt names it.
    std::string const level44 =
        "level 44\nname \"Throne\"\nsize 8 8\ntype overcast\nfog 32\npalette test\n\n"
        "map\n########\n#......#\n#......#\n#......#\n#......#\n#......#\n#......#\n"
        "########\nend\n\nobjects\n  item 54 1 5.5 5.5\n  creature supreme_creator 3.5 5.5\nend\n";
    files_t files = with({{"level44.txt", "", level44}});
    // Step S1 ends with the move "at 44 1 1", which puts the hero on level 44, where S2 asks for
    // item 54. The assignment replaces the fixture's whole script.
    files["progress.txt"] = "S1  0  item 1  -  at 44 1 1\nS2  44  item 54  -  -\n";
    EXPECT_EQ(errors_of(build(files)), "");
    // The same script with "-" in place of the move. This shows that the pass above came from the
    // move and not from a validator that ignores level 44.
    files["progress.txt"] = "S1  0  item 1  -  -\nS2  44  item 54  -  -\n";
    EXPECT_NE(errors_of(build(files)).find("item 54 cannot be reached"), std::string::npos)
        << "without the move no route leads there";
}

TEST(world_compiler, faulty_sources_are_refused_naming_file_and_line) {
    struct parse_case {
        char const* name;
        std::vector<change> changes;
        std::string where;
    };
    std::vector<parse_case> const cases{
        {"undeclared glyph", {{"level00.txt", "#.A......#", "#.A...Z..#"}}, "level00.txt:16:"},
        {"short row", {{"level00.txt", "#........>", "#.......>"}}, "level00.txt:17:"},
        {"missing row", {{"level00.txt", "##########\nend", "end"}}, "level00.txt:"},
        {"picture beyond the bank",
         {{"pictures.txt", "common.floor = - - - - 2 3 -", "common.floor = - - - - 2 887 -"}},
         "pictures.txt:2:"},
        {"unknown link", {{"level43.txt", "link=test_road", "link=nowhere"}}, "level43.txt:9:"},
        {"unknown creature",
         {{"level43.txt", "person 64 6.5 5.5", "person 64 6.5 5.5\n  creature dragon 3.5 3.5"}},
         "level43.txt:25:"},
        {"portal without a link", {{"level43.txt", "portal  link=test_road", "portal"}}, "level43.txt:9:"},
        {"tile override outside the level",
         {{"level00.txt", "end\n\nobjects", "end\n\ntiles\n  at 10 5  floor\nend\n\nobjects"}},
         "level00.txt:25:"},
        {"link number used twice", {{"links.txt", "", "1 test_road 0 43\n1 again 0 43\n"}}, "links.txt:2:"},
        {"missing palette entry",
         {{"pictures.txt", "common.portal = 4 4 4 4 - - -\n", ""}},
         "level00.txt:9:"},
    };
    for (auto const& c : cases) {
        auto const out = build(with(c.changes));
        // The place is searched for within the message, so other text may surround it. If nothing
        // was refused, parse_error is empty, the search fails, and the validator's errors are
        // printed instead.
        EXPECT_NE(out.parse_error.find(c.where), std::string::npos)
            << c.name << ": expected " << c.where << ", got " << out.parse_error << errors_of(out);
    }
}

// --- The authored world ----------------------------------------------------------------------

struct authored {
    // Read by the member initializer, so the sources are complete before the constructor body
    // compiles them.
    w::world_source world = w::read_world(WORLD_SOURCE_DIR);
    std::map<int, w::compiled_level> levels;
    authored() {
        for (auto const& [n, source] : world.levels)
            levels.emplace(n, w::compile(world, source));
    }
};

// Built on the first call and then shared by the tests that follow in the same run. The const does
// not reach through the level pointers, so a test could alter a compiled level for the later ones;
// they must only be read. If a source is refused, the exception leaves the static unset and the
// next call tries again.
authored const& world() {
    static authored const a;
    return a;
}

TEST(world_compiler, the_authored_world_passes_the_validator) {
    outcome out;
    out.problems = w::validate(world().world, world().levels);
    EXPECT_EQ(errors_of(out), "");
}

// The level as the game's own writer puts it out, kept in memory. The tests below use it as the
// reference for the reader, the data files and the decoder.
std::string bytes_of(Level const& level) {
    std::ostringstream out;
    EXPECT_TRUE(level.write(out));
    return out.str();
}

// Each object's type byte and record as the object writes it, front to back of the list.
std::vector<std::string> records_of(Level& level) {
    std::vector<std::string> out;
    for (auto const& o : level.objects) {
        std::ostringstream bytes;
        // The type goes in front so that two objects of different types with equal records do not
        // compare as equal.
        bytes << static_cast<char>(o.get_type());
        EXPECT_TRUE(o.save(bytes));
        out.push_back(bytes.str());
    }
    return out;
}

// Joins the tiles row by row, each with both its record and its state, so a difference in either
// one shows up.
std::string tiles_of(Level const& level) {
    std::ostringstream bytes;
    for (int y = 0; y < level.height(); ++y)
        for (int x = 0; x < level.width(); ++x) {
            level.tile(x, y)->save(bytes);
            level.tile(x, y)->save_state(bytes);
        }
    return bytes.str();
}

TEST(world_compiler, compiled_levels_read_back_through_the_game_reader_unchanged) {
    w::register_placed_objects();
    for (auto const& [n, level] : world().levels) {
        std::string const bytes = bytes_of(*level.level);
        RecordReader in(bytes, "level" + std::to_string(n));
        Level back(in);
        // Together the two checks demand that the reader used exactly the bytes written: it did
        // not run out early, and it left nothing over.
        EXPECT_FALSE(in.truncated()) << n;
        EXPECT_TRUE(in.at_end()) << n;
        EXPECT_EQ(back.type, level.source->type);
        EXPECT_EQ(back.fog_distance, level.source->fog);
        // Compared inside EXPECT_TRUE, so a mismatch prints the level number instead of pages of
        // raw bytes.
        EXPECT_TRUE(tiles_of(back) == tiles_of(*level.level)) << "the tiles of level " << n;
        // The reader links each object at the front, so the list comes back reversed.
        auto records = records_of(back);
        std::reverse(records.begin(), records.end());
        EXPECT_TRUE(records == records_of(*level.level)) << "the objects of level " << n;
    }
}

// The values expected of one compiled tile. The single flags value is checked against both entries
// of the tile's flags array.
struct spot {
    int level, x, y;
    std::uint16_t flags;
    int item, kind, tag;
};

TEST(world_compiler, compiled_tiles_are_what_the_sources_mean) {
    // The flags are spelled out as numbers, here 0x2507 in total and 0x4407 for the portal below.
    // Renumbering the game's flag constants would therefore fail this test instead of passing
    // unnoticed.
    constexpr std::uint16_t plain_door = 0x100 | 0x400 | 0x7 | 0x2000;
    constexpr std::uint16_t portal = 0x4000 | 0x400 | 0x7;
    std::vector<spot> const spots{
        {0, 2, 2, 0, 255, 0, 0},                          // the start
        {0, 20, 0, portal, 255, Level::teleporter, 1},    // L1 to Inorilyrr
        {0, 16, 1, 0x7 | 0x400, 255, Level::fountain, 1}, // the healing fountain
        {0, 18, 1, 0x7 | 0x400, 255, Level::fountain, 2}, // the mana fountain
        {0, 8, 10, plain_door, 255, Level::door_trigger, 0},
        {2, 20, 16, 0x100 | 0x400 | 0x7 | 0x40, 18, Level::door_trigger, 0}, // locked: never closes again
        {2, 30, 16, portal, 33, Level::teleporter, 17},                      // the Portal of Light
        {3, 35, 12, portal, 255, Level::teleporter, 8},
        {3, 24, 11, 0, 255, 0, 0}, // the statue's niche
        {5, 8, 30, plain_door | 0x40, 255, Level::door_trigger, 0},
        {5, 52, 6, plain_door, 255, Level::door_trigger, 0},
        {15, 24, 20, 0x100 | 0x400 | 0x7, 19, Level::door_trigger, 0},
        {10, 10, 20, portal, 44, Level::teleporter, 16},
        {16, 30, 0, 0x7, 255, 0, 0},
    };
    for (auto const& s : spots) {
        auto const* t = world().levels.at(s.level).level->tile(s.x, s.y);
        // Stops the test before the pointer is used, in case the spot lies outside the level.
        ASSERT_NE(t, nullptr);
        std::string const where =
            "level " + std::to_string(s.level) + " (" + std::to_string(s.x) + "," + std::to_string(s.y) + ")";
        EXPECT_EQ(t->flags[0], s.flags) << where;
        EXPECT_EQ(t->flags[1], s.flags) << where;
        EXPECT_EQ(t->item, s.item) << where;
        EXPECT_EQ(t->kind, s.kind) << where;
        EXPECT_EQ(t->tag, s.tag) << where;
    }
    // A wall shows its face only toward open ground.
    auto const& house = *world().levels.at(0).level->tile(6, 2);
    EXPECT_NE(house.images[0][1], Level::no_picture);
    EXPECT_NE(house.images[0][3], Level::no_picture);
    EXPECT_EQ(house.images[0][2], Level::no_picture);
}

// The view draws sky where a tile has no ceiling picture, so an open tile whose open neighbours
// are all roofed is a hole in the roof (a bed inside a house on an outdoor level, say).
TEST(world_compiler, no_tile_under_a_roof_shows_the_sky) {
    constexpr int ceiling = 4;
    for (auto const& [n, compiled] : world().levels) {
        Level const& level = *compiled.level;
        // A place outside the level has no tile and counts as closed, so neighbours beyond the
        // border are passed over.
        auto const open = [&](int x, int y) {
            auto const* t = level.tile(x, y);
            return t && !t->has(Level::opaque);
        };
        // Uses the tile without a null check, so it may be called only where open() has already
        // returned true. The conditions below are ordered that way.
        auto const roofed = [&](int x, int y) {
            return level.tile(x, y)->images[0][ceiling] != Level::no_picture;
        };
        for (int y = 0; y < level.height(); ++y)
            for (int x = 0; x < level.width(); ++x) {
                if (!open(x, y) || roofed(x, y)) continue;
                int open_sides = 0, roofed_sides = 0;
                // Only the four direct neighbours count, not the diagonal ones.
                for (auto const& [dx, dy] : {std::pair{0, 1}, {-1, 0}, {0, -1}, {1, 0}})
                    if (open(x + dx, y + dy)) {
                        ++open_sides;
                        roofed_sides += roofed(x + dx, y + dy);
                    }
                // With three open neighbours, three roofed ones fail (3 < 3 is false) while two
                // pass, as at the edge of a roof. A tile with no open neighbour has to be let
                // through separately, because 0 < 0 is false too.
                EXPECT_TRUE(open_sides == 0 || roofed_sides < open_sides)
                    << "level " << n << " (" << x << "," << y << ") shows the sky under a roof";
            }
    }
}

TEST(world_compiler, the_build_writes_every_authored_level_into_the_data_set) {
    // Compares byte for byte with the files in the data folder, so these must have been built from
    // the current sources. A level file there without a source is not noticed.
    for (auto const& [n, level] : world().levels)
        EXPECT_TRUE(test_support::read_file(std::string(WORLD_DATA_DIR) + "/level" + std::to_string(n)) ==
                    bytes_of(*level.level))
            << "level" << n;
}

// The byte layout of every compiled level, decoded by a script that knows only the documented
// records, lists the objects in the order the sources give them.
TEST(world_compiler, an_independent_decoder_reads_every_compiled_level) {
    test_support::temp_dir dir;
    for (auto const& [n, level] : world().levels) {
        auto const file = dir.write("level" + std::to_string(n), bytes_of(*level.level));
        std::string const out =
            test_support::run_command("python3 " WORLD_TEST_DIR "/compiled_level.py " + file);
        std::istringstream lines(out);
        std::string line;
        std::getline(lines, line);
        auto const& src = *level.source;
        EXPECT_EQ(line, "level 106 " + std::to_string(src.width) + " " + std::to_string(src.height) + " " +
                            std::to_string(src.type) + " " + std::to_string(src.fog));
        // The script prints one line per object. The assertion ends the test when the lines run
        // out before the objects do.
        for (auto const& o : src.objects) {
            ASSERT_TRUE(std::getline(lines, line)) << n;
            std::istringstream fields(line);
            int code = 0;
            double x = 0, y = 0;
            fields >> code >> x >> y;
            EXPECT_EQ(code, o.type) << line;
            // Compared without a tolerance; positions such as 7.5 have an exact binary form.
            EXPECT_EQ(x, o.x) << line;
            EXPECT_EQ(y, o.y) << line;
            if (auto const* c = w::find_creature(o.type)) {
                // The angle, freeze, gassed and counter fields are read only to reach the state
                // behind them and are not checked.
                int version = 0, hit_points = 0, freeze = 0, gassed = 0, counter = 0, state = 0;
                double tx = 0, ty = 0, angle = 0;
                fields >> version >> tx >> ty >> angle >> hit_points >> freeze >> gassed >> counter >> state;
                EXPECT_EQ(version, 1) << line;
                EXPECT_EQ(tx, o.x) << line;
                EXPECT_EQ(ty, o.y) << line;
                EXPECT_EQ(hit_points, c->hit_points) << line;
                EXPECT_EQ(state, o.a) << line;
            } else if (o.kind == w::object_spec::item || o.kind == w::object_spec::person) {
                // Items and persons carry two more numbers. For the remaining kinds only the code
                // and position are checked.
                int a = 0, b = 0;
                fields >> a >> b;
                EXPECT_EQ(a, o.a) << line;
                EXPECT_EQ(b, o.b) << line;
            }
        }
        // An object too many in the compiled level shows up here, because its line stands where
        // the end line is expected.
        std::getline(lines, line);
        EXPECT_EQ(line, "end 0") << "level " << n;
    }
}

TEST(world_compiler, every_creature_row_is_a_known_creature_code_once) {
    std::set<int> codes;
    for (auto const& c : w::creature_classes) {
        // insert() reports false for a code already in the set, so a repeated code fails at its
        // second row.
        EXPECT_TRUE(codes.insert(c.code).second) << c.name;
        EXPECT_GT(c.hit_points, 0) << c.name;
        EXPECT_TRUE(!c.unique() || !w::is_swept(c.home)) << c.name;
        // The address is compared, not the contents, so two rows sharing a name cannot both pass.
        EXPECT_EQ(w::find_creature(c.name), &c);
        // The decoder test above picks out creature lines by looking up the code, so a creature
        // sharing one of these four codes would have the other object's line read as a creature's.
        EXPECT_NE(c.code, w::item_code);
        EXPECT_NE(c.code, w::person_code);
        EXPECT_NE(c.code, w::statue_code);
        EXPECT_NE(c.code, w::corpse_code);
    }
    for (auto const& c : w::tile_classes)
        EXPECT_EQ(w::find_tile_class(c.name), &c);
    for (auto const& c : w::repopulation)
        EXPECT_NE(w::find_creature(c.code), nullptr) << c.level;
    // Counts the entries that name a level; negative ones are left out.
    int stored = 0;
    for (int level : w::person_levels)
        stored += level >= 0;
    EXPECT_EQ(stored, 80);
}

// The tool's creature rows restate what the game's classes know; each must agree with the object the
// game makes for its code.
TEST(world_compiler, every_creature_row_agrees_with_the_game) {
    namespace kv = tavrenk::korvanthine;
    for (auto const& c : w::creature_classes) {
        auto const made = kv::Object::create(c.code);
        // The cast gives null both for a missing object and for one that is not a Monster, so the
        // assertion below covers both.
        auto const* creature = dynamic_cast<kv::Monster const*>(made.get());
        ASSERT_NE(creature, nullptr) << c.name;
        EXPECT_EQ(c.name, test_support::snake_case(kv::object_classes()[c.code].name));
        EXPECT_EQ(creature->get_type(), c.code) << c.name;
        EXPECT_EQ(creature->get_max_hit_points(), c.hit_points) << c.name;
        EXPECT_EQ(creature->is_flying(), c.flying) << c.name;
        EXPECT_DOUBLE_EQ(creature->get_radius(), c.radius) << c.name;
    }
}

} // namespace
