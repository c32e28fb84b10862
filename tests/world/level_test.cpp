/*
 * Checks tile records, the level file format, level bounds and the door and frame rules on small
 * levels built in memory. make_tile fills single tiles, sample_level joins six of them with two
 * objects, and the file tests compare that level's bytes with a Python script's, then cut or
 * overwrite them and read them back. Their offsets follow the file's order: a 20-byte header, the
 * tile records row by row, the state bytes, then the object list. The door tests follow an 8-bit
 * counter: 0 is closed, 1 to 32 opening, 33 to 224 open and 225 to 255 closing.
 */
#include "core/exception.hpp"
#include "support/log_lines.hpp"
#include "support/log_recorder.hpp"
#include "support/tools.hpp"
#include "support/world_builder.hpp"

#include <gtest/gtest.h>

#include <cstring>

using namespace world_test;

namespace {

// The macro must expand to a string literal, because it is joined to the file name at compile
// time.
std::string const script = TAVRENK_WORLD_TEST_DIR "/level_file.py";

using Images = std::array<std::uint16_t, Level::num_slots>;
constexpr std::uint16_t none = Level::no_picture;
constexpr Images wall_images{1, 2, 3, 4, none, none, none};

// The small fields come in as int so that calls can use plain numbers; each is narrowed to eight
// bits, so a value above 255 would wrap, 256 becoming 0. The default item, 255, is what a fresh
// tile holds.
Level::Tile make_tile(Images frame0, Images frame1, std::uint16_t flags0, std::uint16_t flags1,
                      int item = 255, int kind = 0, int tag = 0, int own_frame = 0, int door_state = 0) {
    Level::Tile tile;
    tile.images = {frame0, frame1};
    tile.flags = {flags0, flags1};
    tile.item = static_cast<std::uint8_t>(item);
    tile.kind = static_cast<std::uint8_t>(kind);
    tile.tag = static_cast<std::uint8_t>(tag);
    tile.own_frame = static_cast<std::uint8_t>(own_frame);
    tile.door_state = static_cast<std::uint8_t>(door_state);
    return tile;
}

// The same level as the script's sample.
std::unique_ptr<Level> sample_level(int type = 4) {
    // The type can be chosen because files up to version 101 load with type 0 and are compared
    // with a sample of that type.
    auto level = std::make_unique<Level>(3, 2);
    level->type = type;
    level->fog_distance = 24;
    Images const door{10, 11, 12, 13, none, 5, none};
    *level->tile(0, 0) = make_tile(wall_images, wall_images, 0x7, 0x7);
    *level->tile(1, 0) = make_tile(door, door, 0x2107, 0x2107, 255, 0, 0, 0, 40);
    *level->tile(2, 0) = make_tile(wall_images, wall_images, 0x4407, 0x4407, 255, 3, 9);
    *level->tile(0, 1) =
        make_tile(wall_images, Images{none, none, none, none, none, none, none}, 0x207, 0x200, 255, 0, 5, 1);
    // These arrays hold no defined values until fill has set all seven slots, so both fills come
    // before make_tile copies them.
    Images twenty, twenty_one;
    twenty.fill(20);
    twenty_one.fill(21);
    *level->tile(1, 1) = make_tile(twenty, twenty_one, 0x8707, 0x8707, 18, 1, 2, 0, 1);
    *level->tile(2, 1) = make_tile({none, none, none, none, none, 100, none},
                                   {none, none, none, none, none, 101, none}, 0x10, 0x10);
    // The coordinates are exact binary fractions, so they survive the file and the script's
    // printing unchanged. Objects are added at the front, so the list, and with it the saved file,
    // runs 7, -3.
    for (auto [x, y, mark] : {std::tuple{2.25, 1.75, -3}, std::tuple{1.5, 0.5, 7}}) {
        // The list takes ownership and deletes its objects when the level is destroyed.
        auto* thing = new Thing;
        thing->x = x;
        thing->y = y;
        thing->mark = mark;
        level->objects.add(thing);
    }
    return level;
}

// The arguments are one string that starts with the mode: "write", a path and optionally a
// version, or "read" and a path. Python 3 has to be installed for these tests.
std::string script_output(std::string const& arguments) {
    return test_support::run_command("python3 " + script + " " + arguments);
}

TEST(tile_record, length_depends_on_the_flag_words) {
    // Two frames of seven 16-bit pictures and two flag words make 14 * 2 + 2 * 2 = 32 bytes. Bit
    // 0x400 in either word adds item, kind and tag, giving 35; otherwise 0x100 or 0x200 adds the
    // tag alone, giving 33. 0x8707 has all three bits and still stores one tag.
    struct Case {
        std::uint16_t flags0, flags1;
        std::size_t size;
    } const cases[] = {
        {0, 0, 32},
        {0x100, 0, 33},
        {0, 0x100, 33},
        {0x200, 0x200, 33},
        {0x400, 0, 35},
        {0, 0x4400, 35},
        {0x8707, 0x8707, 35},
        {0x2107, 0x2107, 33},
        {0x10 | 0x7, 0x7, 32},
        {0x800 | 0x1000, 0, 32},
    };
    for (auto const& c : cases) {
        // Every optional field gets a value other than its default, so a field that was dropped
        // shows up in the copy. The own frame and door state add no bytes here; a level file keeps
        // them after all the tile records.
        auto const tile = make_tile(wall_images, wall_images, c.flags0, c.flags1, 18, 3, 9, 1, 40);
        std::ostringstream out;
        tile.save(out);
        auto const bytes = out.str();
        EXPECT_EQ(bytes.size(), c.size) << std::hex << c.flags0 << " " << c.flags1;
        RecordReader in(bytes, "tile");
        Level::Tile const copy(in);
        EXPECT_TRUE(in.at_end());
        EXPECT_FALSE(in.truncated());
        std::ostringstream again;
        // Saving the copy again compares all stored fields at once, pictures and flags included.
        copy.save(again);
        EXPECT_EQ(again.str(), bytes);
        // Absent fields keep their defaults.
        bool const triggers = (c.flags0 | c.flags1) & 0x400;
        EXPECT_EQ(copy.item, triggers ? 18 : 255);
        EXPECT_EQ(copy.kind, triggers ? 3 : 0);
        EXPECT_EQ(copy.tag, c.size > 32 ? 9 : 0);
    }
}

// A file written from the byte layout by a script of its own reads back to the same level, and
// ours is the same bytes, which the script reads as the sample.
TEST(level_file, matches_an_independent_script) {
    test_support::temp_dir dir;
    auto const theirs = (dir.path / "level0").string();
    script_output("write " + theirs);
    auto const their_bytes = test_support::read_file(theirs);

    // Loading objects of type 8 relies on this, so it is declared before read_level and lives to
    // the end of the test.
    thing_class const things(8);
    auto const ours = bytes_of(*sample_level());
    EXPECT_EQ(test_support::hex(ours), test_support::hex(their_bytes));

    auto const level = read_level(their_bytes);
    EXPECT_EQ(level->width(), 3);
    EXPECT_EQ(level->height(), 2);
    EXPECT_EQ(level->type, 4);
    EXPECT_EQ(level->fog_distance, 24);
    EXPECT_EQ(level->tile(1, 0)->door_state, 40);
    EXPECT_EQ(level->tile(0, 1)->own_frame, 1);
    EXPECT_EQ(level->tile(1, 1)->item, 18);
    EXPECT_EQ(level->tile(2, 0)->tag, 9);
    EXPECT_EQ(level->tile(2, 1)->images[1][5], 101);
    std::vector<int> marks;
    for (auto& object : level->objects)
        marks.push_back(static_cast<Thing&>(object).mark);
    // The file holds 7 before -3, and loading puts each record in front of the one before it.
    EXPECT_EQ(marks, (std::vector<int>{-3, 7})) << "a loaded list runs in reverse";

    auto const our_file = dir.write("ours", ours);
    auto const summary = script_output("read " + our_file);
    EXPECT_NE(summary.find("version 106 size 3 2 type 4 fog 24\n"), std::string::npos) << summary;
    // This is tile (0, 1): bit 0x200 stores its tag, but without 0x400 there is no item or kind,
    // which the script prints as dashes.
    EXPECT_NE(summary.find("flags 0x207 0x200 item - kind - tag 5\n"), std::string::npos) << summary;
    // The script prints the objects in file order, so mark 7 comes first here although the loaded
    // list above starts with -3.
    EXPECT_NE(summary.find("state 1 1 frame 0 door 1\nobject 8 at 1.5 0.5 code 8 mark 7\n"
                           "object 8 at 2.25 1.75 code 8 mark -3\ntrailing 0\n"),
              std::string::npos)
        << summary;
}

// Every version the reader knows: up to 101 the header has six unused bytes and no type.
TEST(level_file, every_version_reads_and_writes_back_as_the_newest) {
    thing_class const things(8);
    test_support::temp_dir dir;
    // The script writes the same sample in each version's layout. None of them may cause a
    // warning, and saving always uses the newest layout.
    for (int version = 100; version <= Level::file_version; ++version) {
        auto const file = (dir.path / std::to_string(version)).string();
        script_output("write " + file + " " + std::to_string(version));
        int const type = version > 101 ? 4 : 0;
        test_support::log_recorder log;
        auto const level = read_level(test_support::read_file(file));
        EXPECT_TRUE(log.messages.empty()) << version;
        EXPECT_EQ(level->type, type);
        // The same tiles and states; the objects come back in reverse.
        auto const objects = 2 * 26 + 1u;
        auto const expected = bytes_of(*sample_level(type));
        auto const rewritten = bytes_of(*level);
        // The last 2 * 26 + 1 = 53 bytes are two object records and the closing byte. They are
        // left out here because the reload has swapped the records.
        EXPECT_EQ(rewritten.substr(0, rewritten.size() - objects),
                  expected.substr(0, expected.size() - objects))
            << version;
        // The first record of the rewritten list has to equal the second of the expected one,
        // which starts 26 + 1 bytes before the end. Both belong to the object with mark -3.
        EXPECT_EQ(rewritten.substr(rewritten.size() - objects, 26),
                  expected.substr(expected.size() - 27, 26));
    }
}

std::string sample_bytes() {
    return bytes_of(*sample_level());
}

// Overwrites four bytes in the machine's own byte order. The copy checks no bounds, so offset + 4
// must not exceed the length.
void put_i32(std::string& bytes, std::size_t offset, std::int32_t value) {
    std::memcpy(&bytes[offset], &value, 4);
}

// A damaged file is refused with an error that names it, or, where the format is lenient on
// purpose (data that ends early), read as far as it goes with one warning.
TEST(level_file, damaged_files_are_refused_or_read_leniently) {
    thing_class const things(8);
    auto const whole = sample_bytes();
    // Every proper prefix is tried, up to the one that lacks only the list's closing byte. Nine
    // bytes are enough to be accepted, since the ninth is the low byte of the height, 2.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        test_support::log_recorder log;
        // The size needs its first byte of the height (offset 8).
        bool const refused = length <= 8;
        try {
            auto const level = read_level(whole.substr(0, length), "level7");
            EXPECT_FALSE(refused) << length;
            EXPECT_EQ(test_support::lines_at(log, "wrn"),
                      std::vector<std::string>{"level7 ends early; the missing part reads as empty."})
                << length;
        } catch (tavrenk::data_error const& e) {
            EXPECT_TRUE(refused) << length;
            EXPECT_NE(e.to_string().find("level7"), std::string::npos) << e.to_string();
        }
    }

    // The header fields patched here are the width at 4, the height at 8, the type at 12 and the
    // fog distance at 16. A width of 256 is the largest accepted and types run from 0 to 6, while
    // a negative fog distance is let through.
    struct Case {
        char const* what;
        std::size_t offset;
        std::int32_t value;
        bool refused;
    } const cases[] = {
        {"huge width", 4, 0x7FFFFFFF, true},    {"huge height", 8, 0x7FFFFFFF, true},
        {"negative width", 4, -3, true},        {"no rows", 8, 0, true},
        {"width past the limit", 4, 257, true}, {"type past the table", 12, 7, true},
        {"negative type", 12, -1, true},        {"negative fog", 16, -5, false},
        {"widest level", 4, 256, false},
    };
    for (auto const& c : cases) {
        auto bytes = whole;
        // Each case patches a fresh copy, so only one field is wrong at a time. At width 256 the
        // file has far too few tiles, which is the lenient case and not an error.
        put_i32(bytes, c.offset, c.value);
        test_support::log_recorder log;
        try {
            read_level(bytes, "level7");
            EXPECT_FALSE(c.refused) << c.what;
        } catch (tavrenk::data_error const& e) {
            EXPECT_TRUE(c.refused) << c.what;
            EXPECT_NE(e.to_string().find("level7"), std::string::npos) << e.to_string();
        }
    }

    // Counts back from the end over the closing byte and two 26-byte records, which gives the type
    // byte of the first record.
    auto const first_object = whole.size() - 2 * 26 - 1;
    auto unreadable = whole;
    unreadable_class const gone;
    unreadable[first_object] = static_cast<char>(gone.code());
    EXPECT_THROW(read_level(unreadable), tavrenk::data_error);
    auto unknown = whole;
    // This is the type byte of the second record. An unknown type ends the list with one warning,
    // so the first object, mark 7, is kept.
    unknown[first_object + 26] = 46;
    test_support::log_recorder log;
    auto const level = read_level(unknown);
    EXPECT_EQ(level->objects.get_first() ? static_cast<Thing*>(level->objects.get_first())->mark : 0, 7);
    EXPECT_EQ(test_support::lines_at(log, "wrn").size(), 1u);
}

TEST(level_file, truncated_tiles_read_as_zero_and_states_as_full_bytes) {
    auto const whole = sample_bytes();
    // Cut inside the tile states: the door byte of tile (1, 1) is missing.
    std::size_t const states = 20 + 32 + 33 + 35 + 33 + 35 + 32;
    auto const level = read_level(whole.substr(0, states + 2), "level7");
    EXPECT_EQ(level->tile(1, 0)->door_state, 40);
    EXPECT_EQ(level->tile(0, 1)->own_frame, 1);
    EXPECT_EQ(level->tile(1, 1)->own_frame, 255);
    EXPECT_EQ(level->tile(1, 1)->door_state, 255);
    EXPECT_EQ(level->objects.get_first(), nullptr);
    // Cut inside the first tile: the rest of its pictures and its flags read as zero.
    auto const early = read_level(whole.substr(0, 24), "level7");
    EXPECT_EQ(early->tile(0, 0)->images[0][0], 1);
    EXPECT_EQ(early->tile(0, 0)->images[0][1], 2);
    EXPECT_EQ(early->tile(0, 0)->images[0][2], 0);
    EXPECT_EQ(early->tile(2, 1)->flags[0], 0);
}

TEST(level, new_levels_and_their_types) {
    Level level(5, 3);
    EXPECT_EQ(level.type, 0);
    EXPECT_EQ(level.fog_distance, 10);
    EXPECT_EQ(level.tile(4, 2)->images[1][6], Level::no_picture);
    EXPECT_EQ(level.tile(4, 2)->item, Level::no_item);
    EXPECT_EQ(level.tile(5, 2), nullptr);
    EXPECT_EQ(level.tile(-1, 0), nullptr);
    EXPECT_EQ(level.tile(0, 3), nullptr);
    EXPECT_EQ(level.position_of(level.tile(3, 2)), (std::pair{3, 2}));
    // A tile that is not part of the level's own grid has no position, so the result is empty.
    Level::Tile stray;
    EXPECT_FALSE(level.position_of(&stray));
    // Seven steps from type 0 visit 1 to 6 and then wrap to 0, as the remainder by 7 does.
    for (int type = 1; type <= 7; ++type) {
        level.next_type();
        EXPECT_EQ(level.type, type % 7);
    }
    EXPECT_STREQ(Level::types[4].name, "desert");
    EXPECT_EQ(Level::types[4].fog, 0x7350);
    EXPECT_EQ(Level::types[1].fog, 0x8000);
    EXPECT_EQ(Level::types[6].floor, 0x7FFF);
    EXPECT_EQ(Level::types[5].sky, 0x03F0);
}

class doors : public world_fixture {};

// These flags alone do not close the door, because get_flags also looks at door_state: at 0 the
// tile blocks, at 33 it lets walkers through.
std::uint16_t constexpr closed_door = Level::door | wall_flags;

TEST_F(doors, open_ratio_and_effective_flags_by_state) {
    // While opening the ratio is (state - 1) / 32, so state 2 gives 1/32; while closing it is (256
    // - state) / 32, so 225 gives 31/32. These fractions are exact in binary and can be compared
    // with ==. The door stops being opaque at state 2 but blocks movement until it is fully open.
    struct Case {
        int state;
        double ratio;
        bool opaque, blocks;
    } const cases[] = {
        {0, 0, true, true},           {1, 0, true, true},
        {2, 1 / 32.0, false, true},   {32, 31 / 32.0, false, true},
        {33, 1, false, false},        {223, 1, false, false},
        {224, 1, false, false},       {225, 31 / 32.0, false, true},
        {255, 1 / 32.0, false, true},
    };
    // Both frames carry the same flags, so the current frame cannot change the answers.
    auto tile = make_tile(wall_images, wall_images, closed_door, closed_door);
    for (auto const& c : cases) {
        tile.door_state = static_cast<std::uint8_t>(c.state);
        EXPECT_EQ(tile.get_door_open_ratio(), c.ratio) << c.state;
        EXPECT_EQ(bool(tile.get_flags() & Level::opaque), c.opaque) << c.state;
        EXPECT_EQ(bool(tile.get_flags() & Level::blocks_walkers), c.blocks) << c.state;
        EXPECT_EQ(bool(tile.get_flags() & Level::blocks_fliers), c.blocks) << c.state;
        EXPECT_EQ(tile.get_flags() & Level::door, Level::door);
    }
    // Without the door bit the state means nothing.
    tile.flags = {wall_flags, wall_flags};
    tile.door_state = 33;
    EXPECT_EQ(tile.get_flags(), wall_flags);
}

TEST_F(doors, transitions) {
    // Apart from 0, which opens to 1, opening maps a state to 257 - state in eight bits: 10
    // becomes 247, equally far open but moving the other way, and 1 wraps to 0. Closing mirrors an
    // opening door the same way, sets an open one to 224 and leaves a closing one alone. Toggling
    // closes from 1 to 223 and opens from 0 and from 224 up.
    struct Case {
        int state, opened, closed, toggled;
    } const cases[] = {
        {0, 1, 0, 1},        {1, 0, 0, 0},         {10, 247, 247, 247}, {32, 225, 225, 225},
        {33, 224, 224, 224}, {100, 157, 224, 224}, {223, 34, 224, 224}, {224, 33, 224, 33},
        {247, 10, 247, 10},  {255, 2, 255, 2},
    };
    for (auto const& c : cases) {
        auto tile = make_tile(wall_images, wall_images, closed_door, closed_door, 255, 0, 0, 0, c.state);
        auto opened = tile, closed = tile, toggled = tile;
        opened.open_door();
        closed.close_door();
        toggled.toggle_door();
        EXPECT_EQ(opened.door_state, c.opened) << c.state;
        EXPECT_EQ(closed.door_state, c.closed) << c.state;
        EXPECT_EQ(toggled.door_state, c.toggled) << c.state;
    }
}

TEST_F(doors, an_auto_closing_door_runs_its_cycle_and_waits_for_its_doorway) {
    auto& level = add_level(0, {"#.#", "#.#", "#.#"});
    auto& door = *level.tile(1, 1);
    door.flags = {closed_door | Level::auto_closing, closed_door | Level::auto_closing};
    door.open_door();
    // Each update adds one to the state: 1 to 33 takes 32 updates, 33 to 224 takes 191, and 224 to
    // the wrap past 255 takes 32 more.
    int updates = 0;
    for (; door.door_state != 33; ++updates)
        level.update_doors();
    EXPECT_EQ(updates, 32);
    for (updates = 0; door.door_state != 224; ++updates)
        level.update_doors();
    EXPECT_EQ(updates, 191);
    Thing& item = add_thing(1.5, 2.1); // its square reaches into the doorway
    // With this radius the square spans 2.0 to 2.2 in y and just touches the lower edge of tile
    // (1, 1), which is enough to hold the door at 224.
    item.radius = 0.1;
    for (int i = 0; i < 50; ++i)
        level.update_doors();
    EXPECT_EQ(door.door_state, 224);
    item.removed = true;
    for (updates = 0; door.door_state != 0; ++updates)
        level.update_doors();
    EXPECT_EQ(updates, 32);
    level.update_doors();
    EXPECT_EQ(door.door_state, 0);
}

TEST_F(doors, an_ordinary_door_stays_open_and_rests_where_it_was_put) {
    auto& level = add_level(0, {"..."});
    auto& door = *level.tile(1, 0);
    door.flags = {closed_door, closed_door};
    door.door_state = 1;
    // 32 updates open the door and the other 368 have to leave it at 33. An auto-closing door
    // would be shut again after 255.
    for (int i = 0; i < 400; ++i)
        level.update_doors();
    EXPECT_EQ(door.door_state, 33);
    door.close_door();
    door.door_state = 230;
    level.update_doors();
    EXPECT_EQ(door.door_state, 230);
}

TEST_F(doors, is_tile_blocked_counts_touching_squares) {
    auto& level = add_level(0, {"....", "....", "...."});
    Thing& thing = add_thing(0.5, 0.5);
    // The square spans 0 to 1 both ways, so it meets tile (1, 0) along an edge and tile (1, 1) at
    // a single point, while column 2 begins a whole tile further on.
    thing.radius = 0.5;
    EXPECT_TRUE(level.is_tile_blocked(1, 0)) << "exactly touching";
    EXPECT_TRUE(level.is_tile_blocked(1, 1)) << "touching a corner";
    EXPECT_FALSE(level.is_tile_blocked(2, 0));
    thing.removed = true;
    EXPECT_FALSE(level.is_tile_blocked(0, 0));
}

TEST_F(doors, frames_animate_ordinary_tiles_and_follow_their_own_frame_on_switchable_ones) {
    auto tile = make_tile({1, 1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 1, 2}, 0x1, 0x2);
    // The flags change frame with every tick, the pictures only every fourth: tick 3 has the flags
    // of frame 1 but still the pictures of frame 0, and at tick 4 it is the reverse.
    struct Case {
        int frame;
        std::uint16_t flags, picture;
    } const cases[] = {{0, 0x1, 1}, {1, 0x2, 1}, {3, 0x2, 1}, {4, 0x1, 2}, {7, 0x2, 2}, {8, 0x1, 1}};
    for (auto const& c : cases) {
        curr_frame = c.frame;
        EXPECT_EQ(tile.get_flags(), c.flags) << c.frame;
        EXPECT_EQ(tile.get_image_num(0), c.picture) << c.frame;
    }
    EXPECT_TRUE(tile.is_side_animated(0));
    // Slot 5 has the same picture in both frames, so it does not count as animated.
    EXPECT_FALSE(tile.is_side_animated(5));
    // With bit 0x200 set, own_frame selects both flags and pictures and curr_frame is ignored, so
    // no side counts as animated even where the pictures differ.
    tile.flags = {0x201, 0x200};
    for (int own : {0, 1}) {
        tile.own_frame = static_cast<std::uint8_t>(own);
        for (int frame : {0, 1, 4, 5}) {
            curr_frame = frame;
            EXPECT_EQ(tile.get_flags(), own ? 0x200 : 0x201);
            EXPECT_EQ(tile.get_image_num(0), own ? 2 : 1);
        }
    }
    EXPECT_FALSE(tile.is_side_animated(0));
}

} // namespace
