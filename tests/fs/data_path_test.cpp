/*
 * Checks how the data search path is built and searched, and where the user folder lands. The
 * bodies run inside in_fresh_process because the data path stays once a program path is recorded,
 * and the user folder is asked for under a different XDG_DATA_HOME in each block. The archive and
 * folder files are laid out before init("program"), and then the path's text, the content found
 * and the names reported as missing are compared. The captured log shows what was told on the way.
 */
#include "common.hpp"

#include "core/exception.hpp"
#include "util/fs/data_path.hpp"
#include "util/fs/res_archive.hpp"
#include "util/fs/resource_writer.hpp"
#include "util/fs/stream.hpp"

#include <boost/exception/get_error_info.hpp>

#include <cstdlib>

using namespace fs_test;
namespace vfs = tavrenk::fs;

TEST(data_path, folders_then_dependencies_then_the_archive) {
    in_fresh_process([] {
        in_temp_dir t;
        log_capture log;
        // Before init the data path has no alternatives, so the read fails and the searched text
        // it reports is empty.
        EXPECT_EQ(missing_name([] { vfs::read("level0"); }), "");

        // A first call without program path builds the path but lets a later call build it again.
        vfs::init("");
        EXPECT_NE(log.text.find("No dependencies.txt."), std::string::npos);
        EXPECT_EQ(vfs::get_data_path().str(),
                  "BASE/data/korvanthine|BASE/intermediate/data/korvanthine|BASE/res/korvanthine.quintash");

        // The byte order mark must not become part of the first name and the blank line must add
        // no folder: the expected text goes from BASE/data/base straight on to BASE/data/extra.
        write_file("base/intermediate/data/korvanthine/dependencies.txt", "\xEF\xBB\xBF"
                                                                          "base\n\nextra\nkorvanthine");
        write_file("base/data/korvanthine/level0", "level from the folder");
        write_file("base/data/extra/only_extra", "from a dependency");
        vfs::res_writer w(1);
        w.add("level0", "level from the archive", true);
        w.add("maps/a", "map from the archive", true);
        write_file("base/res/korvanthine.quintash", w.str());

        vfs::init("program");
        // The project's own two folders lead and come again at the end, since dependencies.txt
        // names korvanthine too and only neighbouring duplicates are merged. That makes eight
        // folders, with the archive as the ninth alternative.
        std::string const folders = "BASE/data/korvanthine|BASE/intermediate/data/korvanthine|"
                                    "BASE/data/base|BASE/intermediate/data/base|"
                                    "BASE/data/extra|BASE/intermediate/data/extra|"
                                    "BASE/data/korvanthine|BASE/intermediate/data/korvanthine";
        EXPECT_EQ(vfs::get_data_path().str(), folders + "|BASE/res/korvanthine.quintash");
        EXPECT_NE(log.text.find("Adding to project path: extra"), std::string::npos);

        // level0 is in both a folder and the archive, and the earlier alternative wins. maps/a is
        // reached only after the eight folders have missed.
        EXPECT_EQ(vfs::read("level0"), "level from the folder");
        EXPECT_EQ(vfs::read("maps/a"), "map from the archive");
        EXPECT_EQ(vfs::read_text("only_extra"), "from a dependency");
        EXPECT_TRUE(vfs::exists("maps/a"));
        EXPECT_FALSE(vfs::exists("maps/b"));
        std::string searched;
        for (auto const* alternative :
             {"BASE/data/korvanthine", "BASE/intermediate/data/korvanthine", "BASE/data/base",
              "BASE/intermediate/data/base", "BASE/data/extra", "BASE/intermediate/data/extra",
              "BASE/data/korvanthine", "BASE/intermediate/data/korvanthine", "BASE/res/korvanthine.quintash"})
            searched += std::string(searched.empty() ? "" : "|") + alternative + "/maps/b";
        EXPECT_EQ(missing_name([] { vfs::read("maps/b"); }), searched);

        // Once a program path is recorded the data path stays.
        vfs::init("again");
        EXPECT_EQ(vfs::get_data_path().str(), folders + "|BASE/res/korvanthine.quintash");

        EXPECT_EQ(vfs::path_from_native("rel/x").str(), "ROOT" + bfs::current_path().string() + "/rel/x");
        EXPECT_EQ(vfs::path_from_native("/a/b").str(), "ROOT/a/b");
        // A file that is not there is refused and adds nothing to the path, as the comparison
        // below shows.
        EXPECT_FALSE(vfs::register_archive("nothing.quintash"));
        // This file is already on the path under its BASE name. The ROOT name is a different text,
        // so both stay.
        EXPECT_TRUE(vfs::register_archive("base/res/korvanthine.quintash"));
        vfs::register_dir("more");
        EXPECT_EQ(vfs::get_data_path().str(),
                  folders + "|BASE/res/korvanthine.quintash|ROOT" + bfs::current_path().string() +
                      "/base/res/korvanthine.quintash|ROOT" + bfs::current_path().string() + "/more");
    });
}

TEST(data_path, a_damaged_archive_is_told_once_and_left_out) {
    in_fresh_process([] {
        in_temp_dir t;
        log_capture log;
        write_file("base/data/korvanthine/maps/a", "map from the folder");
        vfs::res_writer w(1);
        w.add("maps/a", "map from the archive", false);
        w.add("maps/b", "only in the archive", false);
        auto bytes = w.str();
        // The trailer is the last 8 bytes of an archive. With 3 bytes gone, the last 8 are 3 bytes
        // of the final record and 5 of the trailer.
        bytes.resize(bytes.size() - 3);
        write_file("base/res/korvanthine.quintash", bytes);
        vfs::init("program");
        // The rounds repeat the same lookups so that damage found anew each time would push the
        // error count below past one.
        for (int lookup = 0; lookup < 3; ++lookup) {
            EXPECT_EQ(vfs::read("maps/a"), "map from the folder");
            EXPECT_TRUE(vfs::exists("maps/a"));
            EXPECT_FALSE(vfs::exists("maps/b"));
            EXPECT_NE(missing_name([] { vfs::read("maps/b"); }), "<nothing thrown>");
            vfs::input_file_stream in(vfs::get_data_path() / "maps/b", 0);
            EXPECT_FALSE(in.good());
        }
        auto count = [&](std::string const& what) {
            std::size_t n = 0;
            for (auto at = log.text.find(what); at != std::string::npos; at = log.text.find(what, at + 1))
                ++n;
            return n;
        };
        EXPECT_EQ(count(" err] "), 1u) << log.text;
        EXPECT_EQ(count("Damaged resource archive 'BASE/res/korvanthine.quintash'"), 1u) << log.text;
        // Each failed stream still says which alternative it tried.
        EXPECT_EQ(count("= BASE/res/korvanthine.quintash/maps/b\n"), 3u) << log.text;
    });
}

TEST(user_dir, the_preference_folder_or_else_the_start_up_folder) {
    in_fresh_process([] {
        temp_dir home;
        setenv("XDG_DATA_HOME", home.path.c_str(), 1);
        auto const& dir = tavrenk::get_user_dir();
        EXPECT_EQ(dir.string().rfind(home.path.string() + "/", 0), 0u) << dir;
        EXPECT_EQ(dir.string().back(), '/');
        EXPECT_TRUE(bfs::is_directory(dir));
        EXPECT_EQ(tavrenk::get_user_path().str(), "ROOT" + dir.string());
        // The folder ends in a slash and the path adds its own, so a folder /h/x/ gives
        // ROOT/h/x//shared. The double slash stays in the text.
        EXPECT_EQ(tavrenk::get_online_user_path().str(), "ROOT" + dir.string() + "/shared");

        auto const config = tavrenk::get_user_path() / "config";
        config.write("x=1\n");
        // write only queues the content, so the file may be read straight from disk only after
        // this wait.
        EXPECT_TRUE(config.wait_written());
        EXPECT_EQ(read_file(dir / "config"), "x=1\n");
    });
    in_fresh_process([] {
        in_temp_dir t;
        // No folder can be made beneath a plain file, so the preference folder fails and the
        // start-up folder takes its place.
        write_file(t.path / "not_a_folder", "");
        setenv("XDG_DATA_HOME", (t.path / "not_a_folder").c_str(), 1);
        EXPECT_EQ(tavrenk::get_user_dir(), t.path);
        EXPECT_EQ(tavrenk::get_user_path().str(), t.virt());
    });
    in_fresh_process([] {
        // Asked for first, the search path still lands in the preference folder.
        temp_dir home;
        setenv("XDG_DATA_HOME", home.path.c_str(), 1);
        EXPECT_EQ(tavrenk::get_user_path().str().rfind("ROOT" + home.path.string() + "/", 0), 0u)
            << tavrenk::get_user_path().str();
    });
}
