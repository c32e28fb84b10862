/*
 * Writes 53 small level files into a temporary folder, makes it the game's data folder and checks
 * how load_levels fills the global slots from them. A load replaces whatever the slots held and
 * has to move curr_level and curr_objects along with it. A file that is absent costs one slot and
 * a log line, while a damaged one ends the load with an exception that names it.
 */
#include "core/exception.hpp"
#include "game/campaign/level.hpp"
#include "support/game_data.hpp"
#include "support/log_lines.hpp"
#include "support/log_recorder.hpp"
#include "support/world_builder.hpp"

#include <gtest/gtest.h>

#include <fstream>

using namespace world_test;

namespace {

class level_loading : public world_fixture {
protected:
    level_loading() {
        for (int n = 0; n < num_level_files; ++n) {
            // Size and fog distance follow from the number, so a file read into the wrong slot
            // shows: level 7 is 17 x 5 with fog 7.
            Level level(10 + n, 5 + n % 7);
            level.fog_distance = n;
            data.write("level" + std::to_string(n), bytes_of(level));
        }
        game_test::use_data(data.path);
    }

    test_support::temp_dir data;
};

TEST_F(level_loading, fills_the_first_53_slots_from_the_data_path) {
    load_levels();
    for (int n = 0; n < num_level_slots; ++n) {
        if (n >= num_level_files) {
            EXPECT_FALSE(levels[n]) << n;
            continue;
        }
        ASSERT_TRUE(levels[n]) << n;
        EXPECT_EQ(levels[n]->width(), 10 + n);
        EXPECT_EQ(levels[n]->height(), 5 + n % 7);
        EXPECT_EQ(levels[n]->fog_distance, n);
    }
    // Reading again replaces the levels and keeps the current level pointers on a live level.
    curr_level = levels[3].get();
    curr_objects = &curr_level->objects;
    load_levels();
    EXPECT_EQ(curr_level, levels[3].get());
    EXPECT_EQ(curr_objects, &levels[3]->objects);
    delete_levels();
    EXPECT_EQ(curr_level, nullptr);
    EXPECT_EQ(curr_objects, nullptr);
    for (auto const& level : levels)
        EXPECT_FALSE(level);
}

TEST_F(level_loading, a_missing_file_leaves_its_slot_empty_and_a_damaged_one_stops) {
    // Fills slot 7 once, so that the later load has to empty it and not merely leave it alone.
    load_levels();
    boost::filesystem::remove(data.path / "level7");
    {
        test_support::log_recorder log;
        load_levels();
        EXPECT_EQ(test_support::lines_at(log, "err"),
                  std::vector<std::string>{"Level file level7 is missing; its slot stays empty."});
    }
    EXPECT_TRUE(levels[6]);
    EXPECT_FALSE(levels[7]);
    EXPECT_TRUE(levels[8]);
    data.write("level7", std::string(12, '\x7F'));
    try {
        load_levels();
        FAIL() << "a damaged level was read";
    } catch (tavrenk::data_error const& e) {
        EXPECT_NE(e.to_string().find("level7"), std::string::npos) << e.to_string();
    }
}

} // namespace
