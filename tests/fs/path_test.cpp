/*
 * Tests the virtual paths: a text such as "ROOT/a|BASE/b" is a list of alternatives that are tried
 * from left to right. Single names resolve to shared nodes, while reads, writes and streams work
 * on the whole list. An archive file met on the way down a path acts as a folder, so the tests
 * build archives in memory, store them in a temporary folder and read through them. Misses are
 * checked by the searched text they carry, and refused archives by what the log says.
 */
#include "common.hpp"

#include "core/exception.hpp"
#include "util/fs/path.hpp"
#include "util/fs/resource_writer.hpp"
#include "util/fs/stream.hpp"

#include <boost/exception/get_error_info.hpp>

using namespace fs_test;
namespace vfs = tavrenk::fs;

namespace {

// Gives the bytes of an archive with a single entry stored uncompressed, ready for a file or for
// use as an entry of another archive.
std::string small_archive(std::string const& entry, std::string const& content) {
    vfs::res_writer w(2);
    w.add(entry, content, false);
    return w.str();
}

} // namespace

TEST(path, nodes_are_looked_up_once_while_they_live) {
    EXPECT_EQ(vfs::get_node(""), nullptr);
    // An unknown root alone gives no node, whereas a name below it, as in FOO/a, gives a node at
    // which nothing exists and every read fails.
    EXPECT_EQ(vfs::get_node("FOO"), nullptr);
    auto const root = vfs::get_node("ROOT");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->full_path(), "ROOT");

    auto const stray = vfs::get_node("FOO/a");
    ASSERT_NE(stray, nullptr);
    EXPECT_FALSE(stray->exists());
    EXPECT_EQ(missing_name([&] { stray->read(); }), "FOO/a");

    auto a = vfs::get_node("ROOT/tmp/a");
    EXPECT_EQ(vfs::get_node("ROOT/tmp/a"), a);
    EXPECT_EQ(a->parent(), vfs::get_node("ROOT/tmp"));
    // The cache holds nodes weakly: the last holder gone, a lookup makes a new node.
    std::weak_ptr<vfs::node> const weak = a;
    // a must be the last holder here; another shared pointer to the node would keep weak from
    // expiring.
    a.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_NE(vfs::get_node("ROOT/tmp/a"), nullptr);
}

TEST(path, texts_split_into_alternatives_and_extend_in_place) {
    struct row {
        char const* text;
        char const* op;
        char const* arg;
        char const* result;
    };
    // Empty parts and unknown roots are dropped, and a duplicate goes only when it stands next to
    // its twin: a|a becomes a, but a|b|a stays. The same holds at a seam, so a|b joined with b|x
    // gives a|b|x. "/", "+" and parent change each alternative of the list.
    for (auto const& r : {
             row{"ROOT/a||ROOT/b|", "", "", "ROOT/a|ROOT/b"},
             row{"ROOT/a|ROOT/a", "", "", "ROOT/a"},
             row{"ROOT/a|BASE/b|ROOT/a", "", "", "ROOT/a|BASE/b|ROOT/a"},
             row{"FOO|ROOT/a", "", "", "ROOT/a"},
             row{"ROOT/a/b.txt", "/", "c", "ROOT/a/b.txt/c"},
             row{"ROOT/a/b|PWD/b", "+", ".bak", "ROOT/a/b.bak|PWD/b.bak"},
             row{"ROOT/a/b|ROOT/c/b", "parent", "", "ROOT/a|ROOT/c"},
             row{"ROOT/a|ROOT/b", "|", "ROOT/b|PWD/x", "ROOT/a|ROOT/b|PWD/x"},
             row{"ROOT/a", "&", "ROOT/j", "ROOT/a&ROOT/j"},
         }) {
        vfs::path p(r.text);
        std::string const op = r.op;
        if (op == "/")
            p /= r.arg;
        else if (op == "+")
            p += r.arg;
        else if (op == "parent")
            p = p.parent();
        else if (op == "|")
            p |= vfs::path(r.arg);
        else if (op == "&")
            p &= vfs::path(r.arg);
        EXPECT_EQ(p.str(), r.result) << r.text << " " << r.op << " " << r.arg;
    }
    EXPECT_TRUE(!vfs::path());
    // A text whose only alternative has an unknown root leaves an empty path.
    EXPECT_TRUE(!vfs::path("FOO"));

    // The extension is what follows the last dot of the last name. A dot that begins the name does
    // not count, nor does one in a folder's name, so ROOT/d.x/y has none.
    for (auto const& [name, extension] : {std::pair{"ROOT/x.tar.gz", "gz"}, std::pair{"ROOT/.hidden", ""},
                                          std::pair{"ROOT/README", ""}, std::pair{"ROOT/d.x/y", ""}})
        EXPECT_EQ(vfs::path(name).get_extension(), extension) << name;
}

TEST(path, reads_fall_back_and_failures_carry_the_searched_text) {
    in_temp_dir t;
    write_file(t.path / "base/intermediate/data/x/f", "second");
    vfs::path const search("BASE/data/x/f|BASE/intermediate/data/x/f");
    EXPECT_EQ(search.read(), "second");
    EXPECT_TRUE(search.exists());

    write_file(t.path / "base/data/x/f", "first");
    // The first alternative missed a moment ago but is tried again, so a file that has appeared
    // there since takes precedence.
    EXPECT_EQ(vfs::path("BASE/data/x/f|BASE/intermediate/data/x/f").read(), "first");

    vfs::path const missing("BASE/data/x/g|BASE/intermediate/data/x/g");
    EXPECT_FALSE(missing.exists());
    EXPECT_EQ(missing_name([&] { missing.read(); }), "BASE/data/x/g|BASE/intermediate/data/x/g");
    try {
        missing.read();
    } catch (tavrenk::file_not_found const& e) {
        // The message is fixed; the searched text travels beside it as attached information.
        EXPECT_STREQ(e.what(), "file not found");
    }
    // With no alternative there is nowhere to write, which is reported as a missing file with an
    // empty name.
    EXPECT_EQ(missing_name([] { vfs::path().write("x"); }), "");
}

TEST(path, writes_go_to_the_first_alternative_and_read_back_at_once) {
    temp_dir user, other;
    vfs::path const p(user.virt("u/saved3") + "|" + other.virt("saved3"));
    p.write("slot three");
    EXPECT_EQ(p.read(), "slot three");
    EXPECT_TRUE(p.wait_written());
    // The folder u did not exist; the write made it.
    EXPECT_EQ(read_file(user.path / "u/saved3"), "slot three");
    EXPECT_FALSE(bfs::exists(other.path / "saved3"));
}

TEST(path, an_archive_file_acts_as_a_folder) {
    temp_dir t;
    log_capture log;
    write_file(t.path / "res/k.quintash", small_archive("maps/a", "from the archive"));
    vfs::path const entry(t.virt("res/k.quintash/maps/a"));
    EXPECT_EQ(entry.read(), "from the archive");
    EXPECT_EQ(vfs::path(t.virt("res/k.quintash")).list_files(), std::vector<std::string>{"maps/a"});
    // Names are listed relative to the folder asked for, so the entry maps/a is just "a" from
    // inside maps.
    EXPECT_EQ(vfs::path(t.virt("res/k.quintash/maps")).list_files(), std::vector<std::string>{"a"});

    // An archive stored inside an archive opens from the outer archive's copy of the entry.
    vfs::res_writer outer(1);
    // The inner archive is stored compressed, so its bytes exist only once the outer entry has
    // been unpacked.
    outer.add("inner.quintash", small_archive("deep", "nested"), true);
    write_file(t.path / "outer.quintash", outer.str());
    EXPECT_EQ(vfs::path(t.virt("outer.quintash/inner.quintash/deep")).read(), "nested");

    // A folder of that name is an ordinary folder.
    write_file(t.path / "dir.quintash/maps/a", "from the folder");
    EXPECT_EQ(vfs::path(t.virt("dir.quintash/maps/a")).read(), "from the folder");
    EXPECT_EQ(log.text.find("err]"), std::string::npos) << log.text;

    // A file that is no archive is no folder; trying it logs why.
    write_file(t.path / "bad.quintash", "definitely not an archive");
    auto const bad = t.virt("bad.quintash/maps/a");
    EXPECT_EQ(missing_name([&] { vfs::path(bad).read(); }), bad);
    EXPECT_NE(log.text.find("Not a valid achive."), std::string::npos);
    // The log shows the start of the file in hex: the first 16 characters of the text written
    // above.
    EXPECT_NE(log.text.find("First 16 bytes: 646566696e6974656c79206e6f742061"), std::string::npos)
        << log.text;
}

TEST(path, streams_open_through_search_paths) {
    temp_dir t;
    {
        log_capture log;
        vfs::input_file_stream in(vfs::path(t.virt("a") + "|" + t.virt("b")), 0);
        EXPECT_FALSE(in);
        std::string s;
        EXPECT_FALSE(std::getline(in, s));
        size_t warnings = 0;
        for (size_t at = 0; (at = log.text.find("wrn]", at)) != std::string::npos; ++at)
            ++warnings;
        // One warning for each of the two alternatives that could not be opened.
        EXPECT_EQ(warnings, 2u) << log.text;
    }

    write_file(t.path / "a/b/out.txt", "old content that is longer");
    {
        vfs::output_file_stream out(vfs::path(t.virt("a/b/out.txt")), 0);
        out << "new";
    }
    // Opening for output empties the file first, so nothing of the longer old content remains
    // behind "new".
    EXPECT_EQ(read_file(t.path / "a/b/out.txt"), "new");
    {
        vfs::output_file_stream out(vfs::path(t.virt("x/y/z.txt")), 0);
        out << "made folders" << std::flush;
        // Read while the stream is still open: the flush alone must bring the content to disk, and
        // the missing folders x/y were made on opening.
        EXPECT_EQ(read_file(t.path / "x/y/z.txt"), "made folders");
    }

    vfs::path const queued(t.virt("queued"));
    queued.write("queued content");
    // The content may still be waiting in the queue here, and the stream must deliver it all the
    // same.
    vfs::input_file_stream in(queued, 0);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "queued content");
    // Lets the write finish before the temporary folder goes out of scope.
    queued.wait_written();
}

TEST(path, the_text_flag_converts_archive_entries_only) {
    temp_dir t;
    // The length is given because the text holds zero bytes, at the first of which a plain C
    // string would end.
    std::string const utf16("\xFF\xFEh\0i\0", 6);
    vfs::res_writer w(1);
    w.add("note", utf16, false);
    write_file(t.path / "k.quintash", w.str());
    write_file(t.path / "note", utf16);
    auto const text_of = [](std::string const& p) {
        vfs::input_file_stream in(vfs::path(p), vfs::open_text);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    // The two-byte mark is dropped and each remaining pair becomes one character, so 6 bytes turn
    // into "hi". The file on disk below keeps all 6.
    EXPECT_EQ(text_of(t.virt("k.quintash/note")), "hi");
    EXPECT_EQ(text_of(t.virt("note")), utf16);
}
