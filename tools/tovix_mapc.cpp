// Compiles the second campaign's map sources ("map<n>.txt") into the game's map files
// "<output folder>/map<n>": a zero byte, width and height (16 bits, little-endian), one tile
// byte per cell row after row, the fog, sky and floor colours (16 bits each) and the fog distance.
// A broken source stops the whole run with its file, line and reason, and nothing is written.
#include "tools/table.hpp"
#include "util/bin_ostream.hpp"

#include <array>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using tools::words;

// Kinds run from 0 to 97, so each kind read through number_in fits the single tile byte that
// read_grid casts it to.
constexpr int num_kinds = 98;
// Used for tunnel cells when the header has neither a "tunnel" line for their index nor a "kind T"
// line.
constexpr int default_tunnel_kind = 7;
// What the word "none" compiles to. It sits one above the 0x7FFF ceiling that colour() sets for
// written colours.
constexpr std::uint16_t no_colour = 0x8000;

struct source_error : std::runtime_error {
    source_error(int line, std::string const& why) : std::runtime_error(why), line(line) {}
    int line;
};

// Accepts the text only if all of it is one number: "12a", "+5", an empty string and a value too
// large for long give nullopt. A leading minus does parse, so callers have to check the lower
// bound themselves.
std::optional<long> number(std::string const& text, int base = 10) {
    long value = 0;
    auto const [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Both bounds are inclusive. Text that is no number and a number out of range end in the same
// error, which quotes the text as written.
long number_in(std::string const& text, long low, long high, int line, std::string const& what) {
    auto const value = number(text);
    if (!value || *value < low || *value > high)
        throw source_error(line, what + " must be a number from " + std::to_string(low) + " to " +
                                     std::to_string(high) + ", not \"" + text + "\"");
    return *value;
}

std::uint16_t colour(std::string const& text, int line) {
    if (text == "none") return no_colour;
    // The prefix is cut off first because from_chars does not take "0x" in base 16. Without the
    // prefix the text is refused, so "1234" is not silently read as decimal or hex.
    auto const value = text.starts_with("0x") ? number(text.substr(2), 16) : std::nullopt;
    if (!value || *value > 0x7FFF)
        throw source_error(line, "a colour is 0x0000 to 0x7FFF or none, not \"" + text + "\"");
    return static_cast<std::uint16_t>(*value);
}

// Filled in two steps: read_header sets everything but the tiles, then read_grid appends the tiles
// row by row, using the size and the two kind tables.
struct map_source {
    int level = -1;
    int width = 0, height = 0;
    std::uint16_t fog = 0, sky = 0, floor = 0;
    int fog_distance = 0;
    std::map<char, int> kinds;
    std::map<int, int> tunnel_kinds;
    std::vector<std::uint8_t> tiles;
};

// Reads the header up to the line "map"; returns the index of the first grid line.
std::size_t read_header(std::vector<std::string> const& lines, int file_level, map_source& src) {
    // First line of each keyword, serving both the duplicate message and the check for missing
    // fields at "map".
    std::map<std::string, int> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int const line = static_cast<int>(i) + 1;
        // A semicolon starts a comment in the header; without one, find returns npos and substr
        // keeps the whole line. It follows that ';' can't be given a kind, since the cut removes
        // it and its number.
        auto const w = words(lines[i].substr(0, lines[i].find(';')));
        if (w.empty()) continue;
        std::string const& key = w[0];
        if (key == "map" && w.size() == 1) {
            for (char const* field : {"level", "size", "fog", "sky", "floor", "fog_distance"})
                if (!seen.count(field))
                    throw source_error(line, std::string("missing header field ") + field);
            return i + 1;
        }
        // "kind" and "tunnel" may repeat, as each line defines another character or index; their
        // own emplace calls below catch a repeated one.
        if (key != "kind" && key != "tunnel" && seen.count(key))
            throw source_error(line,
                               key + " is given twice (first on line " + std::to_string(seen[key]) + ")");
        seen.emplace(key, line);
        // Counts the arguments after the keyword. It has to run before w[1] or w[2] is read, since
        // a short line would otherwise be indexed past its end.
        auto args = [&](std::size_t n) {
            if (w.size() != n + 1)
                throw source_error(line, key + " takes " + std::to_string(n) + " argument(s)");
        };
        // Needs no arguments checked and leaves nothing in src, but a second "name" line has
        // already been refused above.
        if (key == "name") continue;
        if (key == "level") {
            args(1);
            src.level = static_cast<int>(number_in(w[1], 0, 31, line, "the level"));
            if (src.level != file_level)
                throw source_error(line,
                                   "level " + w[1] + " in the file of level " + std::to_string(file_level));
        } else if (key == "size") {
            args(2);
            src.width = static_cast<int>(number_in(w[1], 8, 128, line, "the width"));
            src.height = static_cast<int>(number_in(w[2], 8, 128, line, "the height"));
        } else if (key == "fog" || key == "sky" || key == "floor") {
            args(1);
            (key == "fog" ? src.fog : key == "sky" ? src.sky : src.floor) = colour(w[1], line);
        } else if (key == "fog_distance") {
            args(1);
            src.fog_distance = static_cast<int>(number_in(w[1], 1, 255, line, "the fog distance"));
        } else if (key == "kind") {
            args(2);
            // Digits are reserved for tunnel cells in the grid, so a kind given to one would never
            // be looked up.
            if (w[1].size() != 1 || (w[1][0] >= '0' && w[1][0] <= '9'))
                throw source_error(line, "a kind line names one grid character other than a digit");
            int const kind = static_cast<int>(number_in(w[2], 0, num_kinds - 1, line, "a kind"));
            if (!src.kinds.emplace(w[1][0], kind).second)
                throw source_error(line, "kind " + w[1] + " is given twice");
        } else if (key == "tunnel") {
            args(2);
            int const index = static_cast<int>(number_in(w[1], 0, 9, line, "a tunnel index"));
            int const kind = static_cast<int>(number_in(w[2], 0, num_kinds - 1, line, "a kind"));
            if (!src.tunnel_kinds.emplace(index, kind).second)
                throw source_error(line, "tunnel " + w[1] + " is given twice");
        } else {
            throw source_error(line, "unknown keyword " + key);
        }
    }
    throw source_error(static_cast<int>(lines.size()), "no line \"map\" before the grid");
}

// The kind a grid character compiles to; markers take the kind of the floor they stand on.
std::optional<int> kind_of(map_source const& src, char c) {
    // A "kind" line wins over the marker rule, so a source can give a marker character a kind of
    // its own.
    if (auto const it = src.kinds.find(c); it != src.kinds.end()) return it->second;
    static std::string const markers = "@cmio", shaded_markers = "CMIO";
    // The recursion goes one step deep: '.' and ',' are not markers themselves, so if the header
    // gives them no kind the result is nullopt and read_grid reports the marker as unknown.
    if (markers.find(c) != std::string::npos) return kind_of(src, '.');
    if (shaded_markers.find(c) != std::string::npos) return kind_of(src, ',');
    return std::nullopt;
}

// Turns the grid into one tile per cell, row after row, the order in which compile writes them.
// The first line that doesn't fit throws, so a normal return means width times height tiles.
void read_grid(std::vector<std::string> const& lines, std::size_t first, map_source& src) {
    int tunnels = 0;
    auto const tunnel_t = src.kinds.find('T');
    int const tunnel_kind = tunnel_t == src.kinds.end() ? default_tunnel_kind : tunnel_t->second;
    for (int y = 0; y < src.height; ++y) {
        std::size_t const i = first + y;
        int const line = static_cast<int>(i) + 1;
        // Testing for "end" before the width gives a short grid the clearer message: with a height
        // of 8 and "end" after five rows, it reports 5 lines instead of a row of 3 characters.
        if (i >= lines.size() || lines[i] == "end")
            throw source_error(line, "the grid has " + std::to_string(y) + " lines, the size says " +
                                         std::to_string(src.height));
        std::string const& row = lines[i];
        if (static_cast<int>(row.size()) != src.width)
            throw source_error(line, "a grid line of " + std::to_string(row.size()) +
                                         " characters, the size says " + std::to_string(src.width));
        for (int x = 0; x < src.width; ++x) {
            char const c = row[x];
            std::string const cell = " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            if (c >= '0' && c <= '9') {
                // Tunnel digits must count up from 0, left to right and then down. If the first
                // one met is '1', tunnels is still 0 and the source is refused. After '9' the
                // count is 10, which no digit matches, so a grid holds at most ten digit cells.
                if (c - '0' != tunnels)
                    throw source_error(line, std::string("tunnel ") + c + cell + " is tunnel cell " +
                                                 std::to_string(tunnels) + " in scan order");
                // The index is looked up before the counter moves on, so the digit '0' finds the
                // "tunnel 0" line. That line beats the kind shared by all tunnels.
                auto const own = src.tunnel_kinds.find(tunnels++);
                src.tiles.push_back(
                    static_cast<std::uint8_t>(own == src.tunnel_kinds.end() ? tunnel_kind : own->second));
            } else if (auto const kind = kind_of(src, c)) {
                src.tiles.push_back(static_cast<std::uint8_t>(*kind));
            } else {
                throw source_error(line, std::string("unknown grid character '") + c + "'" + cell);
            }
        }
    }
    std::size_t const end = first + src.height;
    int const line = static_cast<int>(end) + 1;
    // A grid with too many rows is caught here, because the extra row stands where "end" is
    // expected.
    if (end >= lines.size() || lines[end] != "end")
        throw source_error(line, "the grid must end with the line \"end\" after " +
                                     std::to_string(src.height) + " lines");
    for (std::size_t i = end + 1; i < lines.size(); ++i)
        if (!words(lines[i]).empty()) throw source_error(static_cast<int>(i) + 1, "text after \"end\"");
}

std::string compile(std::vector<std::string> const& lines, int file_level) {
    map_source src;
    // read_header is an argument of this call, so it has filled src by the time read_grid's body
    // starts and reads the size from it.
    read_grid(lines, read_header(lines, file_level, src), src);
    std::ostringstream bytes;
    tavrenk::bin_ostream out(bytes);
    // The order of these writes is the file format. An 8 by 8 map takes 1 + 4 + 64 + 6 + 1 = 76
    // bytes.
    out.put(0);
    out.write_u16_le(static_cast<std::uint16_t>(src.width));
    out.write_u16_le(static_cast<std::uint16_t>(src.height));
    out.write_bytes({reinterpret_cast<char const*>(src.tiles.data()), src.tiles.size()});
    out.write_u16_le(src.fog);
    out.write_u16_le(src.sky);
    out.write_u16_le(src.floor);
    out.put(static_cast<std::uint8_t>(src.fog_distance));
    return bytes.str();
}

std::vector<std::string> read_lines(std::filesystem::path const& path) {
    // Binary mode passes the bytes on unconverted, so a carriage return before the newline stays
    // in the line and counts towards a grid row's width.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw source_error(0, "cannot read the file");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The level a source file's name promises: "map<n>.txt".
int file_level(std::filesystem::path const& path) {
    std::string const name = path.filename().string();
    // "map" and ".txt" make 7 characters, so a longer name has at least one between them:
    // "map12.txt" has 9, and substr(3, 2) gives "12".
    if (name.size() > 7 && name.starts_with("map") && name.ends_with(".txt")) {
        std::string const digits = name.substr(3, name.size() - 7);
        // Comparing with the number written back out allows one spelling per level: "07" parses to
        // 7, which prints as "7", so map07.txt is refused.
        if (auto const n = number(digits); n && *n < 32 && std::to_string(*n) == digits)
            return static_cast<int>(*n);
    }
    throw source_error(0, "a map source is named map<n>.txt with n from 0 to 31");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: tovix_mapc <output folder> <map source>...\n";
        return 2;
    }
    std::filesystem::path const out_dir = argv[1];
    // Results wait in memory until every source has compiled; this is what keeps a broken source
    // from leaving a half-updated output folder.
    std::vector<std::pair<std::filesystem::path, std::string>> compiled;
    bool failed = false;
    for (int i = 2; i < argc; ++i) {
        std::filesystem::path const source = argv[i];
        try {
            int const level = file_level(source);
            compiled.emplace_back(out_dir / ("map" + std::to_string(level)),
                                  compile(read_lines(source), level));
        } catch (source_error const& e) {
            std::cerr << source.string() << ':' << e.line << ": " << e.what() << '\n';
            // The loop goes on after an error, so one run reports the first error of each broken
            // source.
            failed = true;
        }
    }
    if (failed) return 1;
    std::filesystem::create_directories(out_dir);
    for (auto const& [path, bytes] : compiled) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing forces buffered bytes out while the result can still be tested; a file that
        // failed to open or a failed write shows up here too. Maps written earlier in the loop
        // stay in place.
        if (!out.flush()) {
            std::cerr << "tovix_mapc: cannot write " << path.string() << '\n';
            return 1;
        }
    }
}
