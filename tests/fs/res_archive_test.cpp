/*
 * Tests the reader and writer of resource archives against each other and against a separate
 * Python script, so that an error shared by both C++ sides still shows. Archives are built in
 * memory, changed at computed positions, written to a temporary file and opened. Damage to the
 * directory must be refused on opening and named after the archive, while damage to content shows
 * only when that entry is read and is named after the entry. The byte positions depend on the
 * layout given at two_entry_archive.
 */
#include "common.hpp"

#include "core/exception.hpp"
#include "util/fs/res_archive.hpp"
#include "util/fs/resource_writer.hpp"

#include <boost/algorithm/hex.hpp>
#include <boost/exception/get_error_info.hpp>

#include <map>

using namespace fs_test;
using tavrenk::fs::res_archive;
using tavrenk::fs::res_writer;

namespace {

std::string run(std::string const& command) {
    std::string out;
    if (auto* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (auto n = fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        // pclose waits for the command and gives its exit status, so a failing script fails the
        // test.
        EXPECT_EQ(pclose(pipe), 0) << command;
    }
    return out;
}

// Entry name -> content, read by the independent reader.
std::map<std::string, std::string> dump_with_python(bfs::path const& file) {
    std::map<std::string, std::string> entries;
    // The script prints one line for each entry, the name, a tab and the content in hex. Hex keeps
    // line breaks and tabs inside the content from splitting a line.
    std::istringstream lines(run("python3 " TAVRENK_FS_TEST_DIR "/quintash.py dump " + file.string()));
    for (std::string line; std::getline(lines, line);) {
        auto const tab = line.find('\t');
        entries[line.substr(0, tab)] = boost::algorithm::unhex(line.substr(tab + 1));
    }
    return entries;
}

// Writes the value with its lowest byte first, so 209 becomes D1 00 00 00. The four bytes from pos
// on must lie inside the string.
void set_u32(std::string& s, size_t pos, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        s[pos + i] = static_cast<char>(value >> (8 * i));
}

// Version 1, entries "a" = "alpha" and "b" = "beta", stored plainly: the directory starts at 29, the record
// of "a" at 33 (its offset field at 38, stored size at 42), that of "b" at 118 (offset field at 123), and
// the trailer at 203.
std::string two_entry_archive() {
    // The content begins at 20: "alpha" fills 20 to 24 and "beta" 25 to 28. The count takes 29 to
    // 32. A record with a one-letter name is 85 bytes: 4 for the name's length, 1 for the name, 4
    // each for offset, stored size and size, and 68 more. So 33 + 85 = 118 and 118 + 85 = 203,
    // where the 8-byte trailer starts.
    res_writer w(1);
    w.add("a", "alpha", false);
    w.add("b", "beta", false);
    return w.str();
}

// Runs f and returns the name attached to the data_error it throws. No error and an error without
// a name give texts of their own, so neither can pass for the expected name; other exceptions go
// through.
std::string damage_of(std::function<void()> const& f) {
    try {
        f();
    } catch (tavrenk::data_error const& e) {
        auto const* name = boost::get_error_info<tavrenk::file_name_info>(e);
        return name ? *name : "<data_error without name>";
    }
    return "<no data_error>";
}

} // namespace

TEST(res_archive, reads_every_version_written_by_an_independent_writer) {
    temp_dir t;
    // 40 rounds of all 256 byte values make 10240 bytes, so zero bytes and line breaks are covered
    // as well.
    std::string const packed = [] {
        std::string s;
        for (int i = 0; i < 40; ++i)
            for (int c = 0; c < 256; ++c)
                s += static_cast<char>(c);
        return s;
    }();
    for (int version : {-1, 0, 1, 2}) {
        auto const file = t.path / ("v" + std::to_string(version) + ".quintash");
        run("python3 " TAVRENK_FS_TEST_DIR "/quintash.py make " + file.string() + " " +
            std::to_string(version));
        res_archive a(file.string());
        ASSERT_TRUE(a.is_open()) << version;
        EXPECT_EQ(a.list_files(""), (std::vector<std::string>{"empty", "maps/packed", "plain.txt"}));
        EXPECT_EQ(a.list_files("maps/"), std::vector<std::string>{"maps/packed"});
        EXPECT_EQ(a.read("plain.txt"), "plain bytes\n") << version;
        EXPECT_EQ(a.read("maps/packed"), packed) << version;
        EXPECT_EQ(a.read("empty"), "");
        EXPECT_TRUE(a.exists("empty"));
        // maps is only the front part of an entry's name; an archive has no folders of its own.
        EXPECT_FALSE(a.exists("maps"));
        EXPECT_THROW(a.read("maps"), tavrenk::file_not_found);
    }
}

TEST(res_archive, what_the_writer_packs_reads_back_with_an_independent_reader) {
    temp_dir t;
    std::string const text(20000, 'k');
    for (int version : {-1, 0, 1, 3}) {
        res_writer w(version);
        w.add("stored", "as it is", false);
        w.add("dir/xz", text, true);
        // Compression is asked for although there is nothing to compress; the entry must still
        // come back empty.
        w.add("zero", "", true);
        auto const file = t.path / "w.quintash";
        write_file(file, w.str());
        std::map<std::string, std::string> const expected{
            {"stored", "as it is"}, {"dir/xz", text}, {"zero", ""}};
        EXPECT_EQ(dump_with_python(file), expected) << version;
        res_archive a(file.string());
        for (auto const& [name, content] : expected)
            EXPECT_EQ(a.read(name), content) << version << " " << name;
    }
}

TEST(res_archive, a_changed_stored_byte_fails_the_digest_of_that_entry_only) {
    temp_dir t;
    auto bytes = two_entry_archive();
    bytes[21] ^= 1; // inside "alpha"
    write_file(t.path / "k.quintash", bytes);
    // Opening succeeds although the content is damaged, since the digest is compared only when the
    // entry is read.
    res_archive a((t.path / "k.quintash").string());
    try {
        a.read("a");
        ADD_FAILURE() << "no error";
    } catch (tavrenk::data_error const& e) {
        EXPECT_EQ(*boost::get_error_info<tavrenk::error_description_info>(e),
                  "Invalid sha512 checksum on file a");
    }
    EXPECT_EQ(a.read("b"), "beta");

    // Version 0 has no digests: the same change reads through.
    res_writer w(0);
    w.add("a", "alpha", false);
    auto v0 = w.str();
    v0[21] ^= 1;
    write_file(t.path / "v0.quintash", v0);
    // Position 21 is the "l" of "alpha", and flipping its lowest bit gives "m".
    EXPECT_EQ(res_archive((t.path / "v0.quintash").string()).read("a"), "ampha");
}

// The recorded size bounds a compressed entry: content running past it is refused naming the entry, while
// a shorter content is still read.
TEST(res_archive, compressed_content_longer_than_recorded_is_refused) {
    temp_dir t;
    std::string const content(5000, 'z');
    res_writer w(1);
    w.add("a", content, true);
    auto const bytes = w.str();
    // The trailer points at the directory: the count, the name's length and "a", offset, stored size, size.
    auto const directory = std::uint8_t(bytes[bytes.size() - 8]) | std::uint8_t(bytes[bytes.size() - 7]) << 8;
    for (std::uint32_t recorded : {4999u, 1u, 5000u, 6000u}) {
        auto changed = bytes;
        // The size field lies 17 bytes into the directory: 4 for the count, 4 for the name's
        // length, 1 for "a", 4 for the offset and 4 for the stored size.
        set_u32(changed, directory + 17, recorded);
        write_file(t.path / "s.quintash", changed);
        res_archive a((t.path / "s.quintash").string());
        if (recorded >= content.size()) {
            EXPECT_EQ(a.read("a"), content) << recorded;
        } else {
            std::string out = "before";
            EXPECT_EQ(damage_of([&] { a.read("a", out); }), "a") << recorded;
            // A refused read leaves the caller's string as it was.
            EXPECT_EQ(out, "before");
        }
    }
}

TEST(res_archive, damaged_directories_are_refused_naming_the_archive) {
    temp_dir t;
    auto const file = t.path / "k.quintash";
    auto const good = two_entry_archive();
    // The positions in the table hold only for this exact layout, so a change of format stops the
    // test here.
    ASSERT_EQ(good.size(), 211u);
    struct row {
        char const* what;
        size_t pos;
        std::uint32_t value;
    };
    // Each row breaks one field. With the offset 209 only 2 of the count's 4 bytes are left before
    // the end at 211, and with a count of 3 the third record would begin at 203, inside the
    // trailer.
    for (auto const& r :
         {row{"directory offset past the end", 203, 0xFFFFFF00},
          row{"entry count overlapping the end", 203, 209}, row{"huge entry count", 29, 0x7FFFFFFF},
          row{"entry count beyond the records", 29, 3}, row{"huge name length", 33, 0xFFFFFFF0},
          row{"data offset past the end", 123, 1000}, row{"huge stored size", 42, 0xFFFFFFFF},
          row{"base past the end", 207, 0x80000000}}) {
        auto bytes = good;
        set_u32(bytes, r.pos, r.value);
        write_file(file, bytes);
        res_archive a;
        EXPECT_EQ(damage_of([&] { a.open(file.string()); }), file.string()) << r.what;
        // An archive whose open threw must not be left looking open.
        EXPECT_FALSE(a.is_open()) << r.what;
    }
    // 18 bytes are long enough to be taken for an archive but end before the version is complete.
    write_file(file, good.substr(0, 18));
    EXPECT_EQ(damage_of([&] { res_archive a(file.string()); }), file.string()) << "no version";

    // Every truncation and every changed directory byte is refused or read safely.
    for (size_t size = 16; size < good.size(); ++size) {
        write_file(file, good.substr(0, size));
        EXPECT_NE(damage_of([&] { res_archive a(file.string()); }), "<no data_error>") << size;
    }
    for (size_t pos = 29; pos < good.size(); ++pos) {
        auto bytes = good;
        // The mask is not zero, so the byte really changes, whatever it was.
        bytes[pos] = static_cast<char>(bytes[pos] ^ 0xA5);
        write_file(file, bytes);
        try {
            res_archive a(file.string());
            for (auto const& name : a.list_files(""))
                a.read(name);
        } catch (tavrenk::error const&) {
        }
    }
}

TEST(res_archive, small_files_counts_and_duplicates) {
    temp_dir t;
    auto const file = t.path / "k.quintash";
    log_capture log;

    write_file(file, "tavrenk archive");
    res_archive shorter(file.string());
    EXPECT_FALSE(shorter.is_open());
    EXPECT_EQ(log.text, "");

    auto bytes = two_entry_archive();
    // The old records still follow the count but must be ignored.
    set_u32(bytes, 29, 0); // no entries
    write_file(file, bytes);
    res_archive none(file.string());
    EXPECT_TRUE(none.is_open());
    EXPECT_FALSE(none.exists("a"));

    // A second record of the same name replaces the first; an entry of size 0 reads as empty unread.
    res_writer w(1);
    w.add("a", "first", false);
    w.add("a", "second", false);
    w.add("z", "damaged", false);
    auto dup = w.str();
    // "first" takes 5 bytes from 20 on and "second" the next 6, so "damaged" begins at 31.
    dup[20 + 5 + 6] ^= 1; // inside "damaged"
    // Counted from the end: 8 bytes of trailer, the 68 that close the last record, then the 4 of
    // the size field itself.
    auto const z_size = dup.size() - 8 - 68 - 4;
    set_u32(dup, z_size, 0);
    write_file(file, dup);
    res_archive a(file.string());
    EXPECT_EQ(a.read("a"), "second");
    // The changed byte would fail the digest, so an empty result shows that the content was not
    // looked at.
    EXPECT_EQ(a.read("z"), "");
    EXPECT_EQ(a.list_files(""), (std::vector<std::string>{"a", "z"}));

    res_archive missing((t.path / "nothing").string());
    EXPECT_FALSE(missing.is_open());
    EXPECT_NE(log.text.find("res_archive: Unable to open file '" + (t.path / "nothing").string() + "'"),
              std::string::npos);

    log.text.clear();
    a.write("a", "x");
    EXPECT_NE(log.text.find("Cannot write file 'a': archive not configured for writing."), std::string::npos);
    // The wish to write is refused in the log only; the entry still opens for reading.
    auto buffer = a.open_streambuf("a", tavrenk::fs::open_write | tavrenk::fs::open_read);
    EXPECT_NE(log.text.find("Cannot open file 'a' for writing: archive not configured for writing."),
              std::string::npos);
    std::istream in(buffer.get());
    std::string s;
    in >> s;
    EXPECT_EQ(s, "second");
}
