// Checks the generated default data set in the build's data folder.
#include "audio/opus.hpp"
#include "support/tools.hpp"
#include "util/bin_istream.hpp"
#include "util/bmp.hpp"
#include "util/fs/data_path.hpp"
#include "util/fs/res_archive.hpp"
#include "util/image.hpp"
#include "util/t5p.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// This folder and the next come from macros set by the build, so the tests don't depend on the
// directory they are started in.
std::string source_dir() {
    return DATA_SOURCE_DIR;
}
std::string binary_dir() {
    return DATA_BINARY_DIR;
}
std::string data_dir() {
    return binary_dir() + "/intermediate/data/korvanthine";
}

// Reads a data file the way the game does: through its file system, from
// the data folder of the build.
std::string slurp(std::string const& path) {
    // The path is split because the game's reader takes a folder and a name within it.
    return tavrenk::fs::read_from(
        tavrenk::fs::path_from_native(std::filesystem::path(path).parent_path().string()),
        std::filesystem::path(path).filename().string());
}

std::vector<std::string> loose_files() {
    std::vector<std::string> names;
    // Names are relative and use forward slashes, the form in which the archive lists its entries.
    for (auto const& e : std::filesystem::recursive_directory_iterator(data_dir()))
        if (e.is_regular_file()) names.push_back(e.path().lexically_relative(data_dir()).generic_string());
    // A directory is walked in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::vector<std::string>> tsv(std::string const& path) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(slurp(path));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream s(line);
        // Empty fields between tabs are kept, but one after a final tab is lost, so a row can be
        // shorter than its columns suggest.
        for (std::string f; std::getline(s, f, '\t');)
            fields.push_back(f);
        rows.push_back(fields);
    }
    return rows;
}

struct picture_summary {
    int width = 0, height = 0, transparent = 0, tb_symmetric = 0, lr_symmetric = 0, lowest = 0;
    double luminance = 0;
};

// The bank as an independent reader (python3) sees it.
std::vector<picture_summary> read_bank() {
    std::istringstream out(test_support::run_command(
        "python3 " + source_dir() + "/tests/data/bank_summary.py " + data_dir() + "/all_graphics"));
    std::vector<picture_summary> bank;
    int n;
    // The fields must come in the order the script prints them. The number n is read but not used:
    // a picture's place in the vector is its number. Reading ends at the first incomplete record,
    // which then shows as a wrong count.
    for (picture_summary p; out >> n >> p.width >> p.height >> p.transparent >> p.luminance >>
                            p.tb_symmetric >> p.lr_symmetric >> p.lowest;)
        bank.push_back(p);
    return bank;
}

// The title menu's text lies over rows 80 to 177 of the final title picture (shown at twice its size):
// no figure's silhouette there and no light larger than a star or two side by side.
void expect_calm_menu_band(tavrenk::multi_array<unsigned int, 2> const& picture) {
    auto blue = [&](int x, int y) { return picture(x, y) & 0xFF; };
    auto bright = [&](int x, int y) { return (picture(x, y) >> 16 & 0xFF) >= 128; };
    for (int y = 80; y <= 177; ++y)
        for (int x = 40; x < 280; ++x) {
            // These assertions leave this helper but not the test that called it, so the remaining
            // pictures are still checked after a failure.
            ASSERT_GE(blue(x, y), 24u) << "a silhouette at " << x << "," << y;
            int lit = 0;
            // The neighbours reach columns 39 to 280 and rows 79 to 178, so the picture must be at
            // least 281 by 179. Two bright pixels side by side pass; a block of two by two counts
            // four and fails.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    lit += bright(x + dx, y + dy);
            ASSERT_LE(lit, 2) << "a light around " << x << "," << y;
        }
}

TEST(default_data, bank_holds_every_catalogued_picture_by_its_rules) {
    auto const catalogue = tsv(source_dir() + "/content/pictures.tsv");
    auto const bank = read_bank();
    // The counts stop the test when wrong, because the loops and the fixed numbers below index
    // both lists without a further check.
    ASSERT_EQ(bank.size(), 887u);
    ASSERT_EQ(catalogue.size(), 887u);
    // The game's own reader takes the pictures one after another from one stream.
    std::istringstream stream(slurp(data_dir() + "/all_graphics"));
    tavrenk::bin_istream in(stream);
    for (std::size_t n = 0; n < bank.size(); ++n) {
        auto const& p = bank[n];
        // Each picture has to be decoded exactly once and in order: one that read a byte too many
        // or too few would shift all those after it.
        auto const image = tavrenk::decode_t5p(in);
        if (n == 836) expect_calm_menu_band(image);
        // The catalogue's third column holds the size as text, such as 640x480, and the fourth
        // says "no" for an opaque picture.
        EXPECT_EQ(std::to_string(image.width()) + "x" + std::to_string(image.height()), catalogue[n][2])
            << "picture " << n;
        EXPECT_EQ(image.width(), p.width) << "picture " << n;
        EXPECT_EQ(image.height(), p.height) << "picture " << n;
        if (catalogue[n][3] == "no")
            EXPECT_EQ(p.transparent, 0) << "picture " << n << " must be opaque";
        else
            EXPECT_GT(p.transparent, 0) << "picture " << n << " needs a transparent margin";
    }
    // Nothing may follow the last picture.
    EXPECT_EQ(stream.peek(), std::char_traits<char>::eof());
    // Frame edges serve both sides, so they are symmetric across the frame.
    for (int n : {37, 840})
        EXPECT_TRUE(bank[n].tb_symmetric) << n;
    for (int n : {38, 841})
        EXPECT_TRUE(bank[n].lr_symmetric) << n;
    // Text is drawn over the fills: dark enough to read.
    for (int n : {43, 846})
        EXPECT_LT(bank[n].luminance, 0.25) << n;
    // The sky is multiplied by the sky colour, so it stays nearly white.
    EXPECT_GE(bank[886].lowest, 28);
}

TEST(default_data, font_has_glyphs_with_the_leftmost_pixel_in_bit_0) {
    std::string const font = slurp(data_dir() + "/default.fnt");
    // 256 glyphs of eight rows, one byte for each row.
    ASSERT_EQ(font.size(), 2048u);
    // Joins the eight rows of a glyph, so a bit is set if any row uses that column. The cast keeps
    // a byte above 127 from spreading its sign into the higher bits.
    auto rows_of = [&](unsigned char ch) {
        unsigned any = 0;
        for (int r = 0; r < 8; ++r)
            any |= static_cast<unsigned char>(font[ch * 8 + r]);
        return any;
    };
    EXPECT_NE(rows_of('A'), 0u);
    EXPECT_EQ(rows_of(' '), 0u);
    // Console letters keep their rightmost column free for spacing: after the
    // conversion that column is bit 7, and the letters' left edges are bit 0.
    unsigned letters = 0;
    for (unsigned char ch = 'A'; ch <= 'Z'; ++ch)
        letters |= rows_of(ch);
    EXPECT_EQ(letters & 0x80u, 0u);
    // Together with the check before it this fixes the direction: a mirrored font would fill bit 7
    // and leave bit 0 empty.
    EXPECT_NE(letters & 0x01u, 0u);
}

TEST(default_data, mapping_names_the_proposed_bank_pictures) {
    std::string const bytes = slurp(data_dir() + "/tovix_mapping");
    // 351 entries of two bytes each.
    ASSERT_EQ(bytes.size(), 702u);
    auto const table = tsv(source_dir() + "/content/tovix_mapping.tsv");
    ASSERT_EQ(table.size(), 351u);
    for (std::size_t n = 0; n < 351; ++n) {
        // The low byte comes first: the bytes 0x34 and 0x03 give 0x0334, which is 820.
        unsigned const entry =
            static_cast<unsigned char>(bytes[2 * n]) | static_cast<unsigned char>(bytes[2 * n + 1]) << 8;
        // The bank holds 887 pictures, numbered from 0, so 886 is the highest usable entry.
        EXPECT_LT(entry, 887u) << n;
        EXPECT_EQ(std::to_string(entry), table[n][1]) << n;
    }
}

TEST(default_data, previews_are_full_screen_quintash_bitmaps) {
    for (auto const& row : tsv(source_dir() + "/content/previews.tsv")) {
        auto const image =
            tavrenk::decode_bitmap(slurp(data_dir() + "/bitmaps/previews/" + row[0] + ".bitmap"));
        EXPECT_EQ(image.width(), 640) << row[0];
        EXPECT_EQ(image.height(), 480) << row[0];
    }
    // A second reader, independent of the game's decoder: 16 bytes of signature with its final
    // zero, three little-endian numbers, then four bytes for each pixel. At 640 by 480 the file
    // must be 28 + 1228800 bytes long.
    std::string const check = "import struct,sys\n"
                              "d=open(sys.argv[1],'rb').read()\n"
                              "assert d[:16]==b'Quintash bitmap\\0'\n"
                              "v,w,h=struct.unpack('<3I',d[16:28])\n"
                              "assert v==0 and len(d)==28+4*w*h\n"
                              "print(w,h)\n";
    test_support::temp_dir dir;
    std::string const script = dir.write("check.py", check);
    // A failed assertion ends the script before it prints, so the expected text is missing and the
    // comparison fails.
    for (auto const& row : tsv(source_dir() + "/content/previews.tsv"))
        EXPECT_EQ(test_support::run_command("python3 " + script + " " + data_dir() + "/bitmaps/previews/" +
                                            row[0] + ".bitmap"),
                  "640 480\n")
            << row[0];
}

TEST(default_data, icon_loads_as_a_bmp) {
    std::string const bytes = slurp(data_dir() + "/icon.bmp");
    // SDL reads straight from the string's memory, so bytes has to stay alive during the call. The
    // final 1 makes SDL close the stream, also when loading fails.
    SDL_Surface* icon = SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    ASSERT_NE(icon, nullptr) << SDL_GetError();
    EXPECT_EQ(icon->w, 32);
    EXPECT_EQ(icon->h, 32);
    SDL_FreeSurface(icon);
    EXPECT_EQ(tavrenk::decode_bmp(bytes).width(), 32);
    EXPECT_EQ(test_support::run_command("identify -format '%w %h' " + data_dir() + "/icon.bmp"), "32 32");
}

TEST(default_data, every_sound_the_game_loads_opens_and_is_short) {
    // The main campaign's 35 sounds and the three more of the second campaign.
    char const* const names[] = {
        "clack",     "spell0",   "glassexp", "switch",  "dungeon",      "cemntblk",     "close_door",
        "open_door", "dying_6",  "bangsht",  "wind1",   "lightnin",     "krasch",       "swingmis",
        "swordswn",  "spell1",   "congrats", "lowtwng", "madgigl",      "laugh1",       "3",
        "fire",      "fire000",  "sound1",   "ah",      "slimesound02", "slimesound01", "thud",
        "dying_1",   "dying_2",  "dying_3",  "dying_4", "dying_5",      "dying_7",      "eggsplat",
        "doorslm2",  "opengate", "village"};
    test_support::temp_dir dir;
    for (char const* name : names) {
        auto const source = tavrenk::audio::load_opus(slurp(data_dir() + "/sounds/" + name + ".opus"));
        // The length counts the samples of both channels at 48000 a second, so 96000 make one
        // second. The cast comes first to keep the fraction.
        double const seconds = static_cast<double>(source->length()) / 2 / 48000;
        EXPECT_GE(seconds, 0.05) << name;
        EXPECT_LE(seconds, 10.0) << name;
        // Decoded by the reference decoder, no sample reaches full scale: nothing clips.
        std::string const peak =
            test_support::run_command("opusdec --quiet " + data_dir() + "/sounds/" + name + ".opus " +
                                      dir.path.string() + "/decoded.wav && sox " + dir.path.string() +
                                      "/decoded.wav -n stats 2>&1 | awk '/^Pk lev dB/ {print $4}'");
        // A missing tool or a failed decoding leaves this text empty, and std::stod would throw on
        // it.
        ASSERT_FALSE(peak.empty()) << name;
        EXPECT_LT(std::stod(peak), -0.5) << name;
    }
}

TEST(default_data, archive_holds_every_loose_file_with_equal_bytes) {
    std::string const archive_file = binary_dir() + "/res/korvanthine.quintash";
    tavrenk::fs::res_archive archive(archive_file);
    auto listed = archive.list_files("");
    std::sort(listed.begin(), listed.end());
    auto const loose = loose_files();
    // Comparing the whole sorted lists finds surplus entries in the archive as well as missing
    // ones.
    EXPECT_EQ(listed, loose);
    // The release layout reaches the entries through the archive file's node.
    auto const in_archive = tavrenk::fs::path_from_native(archive_file);
    // Compared inside EXPECT_TRUE, so that a mismatch reports the file's name and doesn't print
    // whole binary files.
    for (auto const& name : loose)
        EXPECT_TRUE(tavrenk::fs::read_from(in_archive, name) == slurp(data_dir() + "/" + name)) << name;
}

TEST(default_data, generators_give_the_same_bytes_again) {
    test_support::temp_dir dir;
    std::string const out = dir.path.string();
    // The font and the lettering are inputs taken from the build as they are, so this run repeats
    // the pictures but not those two files.
    test_support::run_command(binary_dir() + "/tools/make_pictures --catalogue " + source_dir() +
                              "/content/pictures.tsv --mapping " + source_dir() +
                              "/content/tovix_mapping.tsv --previews " + source_dir() +
                              "/content/previews.tsv --font " + data_dir() + "/default.fnt --lettering " +
                              binary_dir() + "/intermediate/lettering.fnt --out " + out);
    test_support::run_command(binary_dir() + "/tools/make_sounds " + source_dir() + "/content/sounds.tsv " +
                              out + "/sounds");
    // A sample from each kind of output stands for the rest.
    for (char const* file : {"all_graphics", "tovix_mapping", "icon.bmp", "bitmaps/previews/orvelisk.bitmap",
                             "sounds/village.opus", "sounds/dying_6.opus"})
        EXPECT_TRUE(slurp(out + "/" + file) == slurp(data_dir() + "/" + file)) << file;
    // The build's own data folder is packed and not the fresh output, so a difference here points
    // to the packing and not to the other generators.
    test_support::run_command(binary_dir() + "/tools/pack_data " + data_dir() + " " + out +
                              "/again.quintash");
    EXPECT_TRUE(slurp(out + "/again.quintash") == slurp(binary_dir() + "/res/korvanthine.quintash"));
}

} // namespace
