/*
 * Exercises an archive backed by a real folder, whose writes are queued and reach the disk later.
 * The tests write through the archive, then use sync or wait_written before looking at the folder
 * directly, because only the archive itself sees queued content. A write keeps the previous file
 * under a .bak name and passes through staging names that must not be left behind. Failed writes
 * do not throw; they show up in the log and in the result of wait_written.
 */
#include "common.hpp"

#include "core/exception.hpp"
#include "util/fs/dir_archive.hpp"

#include <boost/exception/get_error_info.hpp>

using namespace fs_test;
using tavrenk::fs::dir_archive;

TEST(dir_archive, queued_writes_are_visible_and_keep_the_previous_content_as_backup) {
    temp_dir t;
    log_capture log;
    {
        dir_archive a(t.path.string());
        a.write("s/x", "first");
        EXPECT_TRUE(a.exists("s/x"));
        EXPECT_EQ(a.read("s/x"), "first");
        a.sync();
        EXPECT_EQ(read_file(t.path / "s/x"), "first");
        // The first write had no earlier file to keep, so there is no backup yet.
        EXPECT_FALSE(bfs::exists(t.path / "s/x.bak"));

        // Two writes queued back to back: reads see the newer one at once.
        a.write("s/x", "second");
        a.write("s/x", "third");
        EXPECT_EQ(a.read("s/x"), "third");
        // A stream must see the queued content too, not just read.
        auto in = a.open_streambuf("s/x", tavrenk::fs::open_read);
        std::istream stream(in.get());
        std::string word;
        stream >> word;
        EXPECT_EQ(word, "third");
        EXPECT_TRUE(a.wait_written("s/x"));
        a.sync();
    }
    EXPECT_EQ(read_file(t.path / "s/x"), "third");
    // Queued writes to one name are carried out one by one, not merged: "second" reaches the disk
    // and becomes the backup when "third" replaces it.
    EXPECT_EQ(read_file(t.path / "s/x.bak"), "second");
    EXPECT_FALSE(bfs::exists(t.path / "s/x.new"));
    EXPECT_EQ(log.text.find("err]"), std::string::npos) << log.text;
}

TEST(dir_archive, a_backup_that_cannot_be_made_leaves_the_older_one) {
    temp_dir t;
    log_capture log;
    dir_archive a(t.path.string());
    a.write("x", "first");
    a.write("x", "second");
    a.sync();
    ASSERT_EQ(read_file(t.path / "x.bak"), "first");

    // A folder that will not go away holds the staging name, so neither a link nor a copy can be made.
    write_file(t.path / "x.bak.tmp/keep", "in the way");
    a.write("x", "third");
    // A failed backup does not fail the write: the new content is in place and the waiter is told
    // so.
    EXPECT_TRUE(a.wait_written("x"));
    a.sync();
    EXPECT_EQ(read_file(t.path / "x"), "third");
    EXPECT_EQ(read_file(t.path / "x.bak"), "first");
    EXPECT_NE(log.text.find("Error backing up '" + (t.path / "x").string() + "'"), std::string::npos)
        << log.text;

    // Once the way is clear the backup follows again and no staging file stays behind.
    bfs::remove_all(t.path / "x.bak.tmp");
    a.write("x", "fourth");
    a.sync();
    // The backup jumps from "first" to "third", the content on disk just before this write.
    // "second" was replaced while no backup could be made.
    EXPECT_EQ(read_file(t.path / "x.bak"), "third");
    EXPECT_FALSE(bfs::exists(t.path / "x.bak.tmp"));
}

TEST(dir_archive, a_failed_write_is_logged_and_reported_to_the_waiter) {
    temp_dir t;
    log_capture log;
    dir_archive a(t.path.string());
    bfs::create_directories(t.path / "folder");
    write_file(t.path / "file", "a file");

    struct row {
        char const* name;
        char const* message;
    };
    // The two rows fail at different steps. A folder already holds the first name, so the finished
    // file cannot be renamed onto it; the second name needs a folder where a plain file stands.
    for (auto const& r : {row{"folder", "Error renaming '"},
                          row{"file/under", "Exception occurred while writing to file 'file/under'"}}) {
        // Without this the message of the first row would still be there when the second is
        // checked.
        log.text.clear();
        a.write(r.name, "data");
        EXPECT_FALSE(a.wait_written(r.name)) << r.name;
        a.sync();
        EXPECT_NE(log.text.find(r.message), std::string::npos) << log.text;
    }
    EXPECT_EQ(read_file(t.path / "file"), "a file");
    EXPECT_TRUE(bfs::is_directory(t.path / "folder"));

    // The outcome follows the last write of the name.
    bfs::remove(t.path / "folder");
    a.write("folder", "now a file");
    EXPECT_TRUE(a.wait_written("folder"));
    EXPECT_EQ(read_file(t.path / "folder"), "now a file");
    // A name with no write behind it has nothing to wait for and counts as written.
    EXPECT_TRUE(a.wait_written("never written"));
}

TEST(dir_archive, folders_and_bad_modes_count_as_missing) {
    temp_dir t;
    dir_archive a(t.path.string());
    bfs::create_directories(t.path / "sub");
    write_file(t.path / "f", "x");

    EXPECT_FALSE(a.exists("sub"));
    EXPECT_FALSE(a.exists("nothing"));
    EXPECT_TRUE(a.exists("f"));
    EXPECT_EQ(missing_name([&] { a.read("sub"); }), "sub");
    EXPECT_EQ(missing_name([&] { a.read("nothing"); }), "nothing");
    EXPECT_EQ(missing_name([&] { a.open_streambuf("sub", 1); }), "sub");
    // The file f exists, but a mode of 0 opens nothing and is reported like a missing file.
    EXPECT_EQ(missing_name([&] { a.open_streambuf("f", 0); }), "f");
    EXPECT_EQ(missing_name([&] { a.open_streambuf("new/g", 3); }), "new/g");
    // The failed open of new/g above had already made its folder.
    EXPECT_TRUE(bfs::is_directory(t.path / "new"));
}

TEST(dir_archive, listing_skips_hidden_entries_and_applies_the_prefix_to_the_first_level) {
    temp_dir t;
    for (auto const* name : {"saves/s1", "saves/t1", "saves/sub/a", "saves/.hidden", "saves/sub/.b"})
        write_file(t.path / name, "x");
    dir_archive a(t.path.string());
    using names = std::vector<std::string>;
    // The prefix "s" drops t1 but keeps the folder sub, and inside sub it no longer applies, so
    // sub/a is listed although it begins with "a".
    EXPECT_EQ(a.list_files("saves/s"), (names{"saves/s1", "saves/sub/a"}));
    EXPECT_EQ(a.list_files_in_dir("saves"), (names{"s1", "sub/a", "t1"}));
    EXPECT_EQ(a.list_files("nowhere/"), names{});

    // A link back up is listed but not followed for ever.
    bfs::create_directory_symlink(t.path / "saves", t.path / "saves/sub/loop");
    // loop leads back to saves, so its s1 and t1 are listed once. Its sub is the folder already
    // being listed and is not entered again.
    EXPECT_EQ(a.list_files("saves/sub/"), (names{"saves/sub/a", "saves/sub/loop/s1", "saves/sub/loop/t1"}));
}

TEST(dir_archive, pending_writes_reach_the_disk_before_remove_and_list) {
    temp_dir t;
    dir_archive a(t.path.string());
    a.write("a", "1");
    a.write("b", "2");
    EXPECT_EQ(a.list_files(""), (std::vector<std::string>{"a", "b"}));
    a.write("c", "3");
    // The queued write has to finish before the removal, or it would bring the file back
    // afterwards.
    a.remove("c");
    EXPECT_FALSE(bfs::exists(t.path / "c"));
    EXPECT_NO_THROW(a.remove("c"));
}
