// Reading the world's text files. Every fault is a parse_error naming file and line.
#include "core/exception.hpp"

#include "tools/table.hpp"
#include "tools/world/rules.hpp"
#include "tools/world/world.hpp"
#include <boost/exception/get_error_info.hpp>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <regex>
#include <sstream>

namespace tools::world {

namespace {

namespace fs = std::filesystem;

// Being noreturn, it lets block_end finish with this call and no return value.
[[noreturn]] void fail(where const& at, std::string const& text) {
    BOOST_THROW_EXCEPTION(tavrenk::parse_error(at.file, at.line, 0, text));
}

// A '#' at the start or after a blank starts a comment.
std::string strip_comment(std::string const& line) {
    // A '#' inside a word stays: "a#b" is kept whole, while "a #b" becomes "a " with a trailing
    // blank that callers trim or split away. Map rows must not go through here, since '#' may be a
    // glyph there.
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

std::string trim(std::string const& s) {
    auto const b = s.find_first_not_of(" \t\r");
    // Text of nothing but blanks ends here; passing npos on to substr would throw.
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// The lines of a file with their numbers; refuses characters outside printable ASCII.
struct text_file {
    std::string name;
    std::vector<std::string> lines;

    explicit text_file(fs::path const& path) : name(path.string()) {
        std::ifstream in(path);
        if (!in) fail({name, 0}, "cannot read the file");
        for (std::string line; std::getline(in, line);) {
            // Without this, a file with Windows line ends would be refused by the check below, as
            // '\r' is a control character.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Tabs pass; other control characters, 0x7F and bytes from 0x80 up do not. The current
            // line is not stored yet, so its number is lines.size() + 1.
            for (char c : line)
                if (static_cast<unsigned char>(c) >= 0x7F || (c < 0x20 && c != '\t'))
                    fail({name, static_cast<int>(lines.size()) + 1}, "only printable ASCII is allowed");
            lines.push_back(line);
        }
    }
    where at(std::size_t index) const { return {name, static_cast<int>(index) + 1}; }
};

// from_chars ignores the locale and stops at the first character that does not fit, so the end is
// compared as well: "2.5x" is refused, and so are an empty text and a leading '+'.
double number(std::string const& text, where const& at) {
    double value = 0;
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) fail(at, "not a number: " + text);
    return value;
}

// As strict as number(): "3.0" is refused, and a value too large for int is an error instead of
// wrapping round.
int integer(std::string const& text, where const& at) {
    int value = 0;
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) fail(at, "not a whole number: " + text);
    return value;
}

// Ties a word to the bool it sets through a member pointer, so a new switch needs a member and a
// table row but no change in parse_tile_spec.
struct option_word {
    std::string_view word;
    bool tile_spec::*field;
};
constexpr std::array<option_word, 7> option_words{{
    {"blocking", &tile_spec::blocking},
    {"fixed", &tile_spec::fixed},
    {"thin", &tile_spec::thin},
    {"double", &tile_spec::double_door},
    {"reversed", &tile_spec::reversed},
    {"consume", &tile_spec::consume},
    {"ns", &tile_spec::north_south},
}};

// Turns a pair such as from=east into the number kept in tile_spec::tag, here 2. The option group=
// writes the same field, so a tag can only be read together with the tile class.
struct named_tag {
    std::string_view option, value;
    int tag;
};
// Fountain effects and the wall a dart comes from, by name.
constexpr std::array<named_tag, 6> named_tags{{
    {"effect", "heal", 1},
    {"effect", "mana", 2},
    {"from", "north", 1},
    {"from", "east", 2},
    {"from", "south", 3},
    {"from", "west", 4},
}};

// `<class> [style] [options]`, the part of a legend entry or override after its glyph or place.
tile_spec parse_tile_spec(std::vector<std::string> const& w, std::size_t first, where const& at) {
    // The class stands at index first: 0 for a legend line, 3 for an override, where "at", x and y
    // come before it.
    if (first >= w.size()) fail(at, "a tile class is missing");
    tile_spec described;
    described.at = at;
    described.cls = w[first];
    if (!find_tile_class(described.cls)) fail(at, "unknown tile class: " + described.cls);
    for (std::size_t i = first + 1; i < w.size(); ++i) {
        std::string const& word = w[i];
        auto const eq = word.find('=');
        // A word without '=' is looked up as a switch; the first that is not one becomes the style
        // and a second is an error. In "door oak thin" the style is oak and thin is set.
        if (eq == std::string::npos) {
            auto const option = std::find_if(option_words.begin(), option_words.end(),
                                             [&](option_word const& o) { return o.word == word; });
            if (option != option_words.end())
                described.*(option->field) = true;
            else if (described.style.empty())
                described.style = word;
            else
                fail(at, "unknown option: " + word);
            continue;
        }
        // Split at the first '=', so the value itself may contain another.
        std::string const name = word.substr(0, eq), value = word.substr(eq + 1);
        if (name == "key")
            described.key = integer(value, at);
        else if (name == "link")
            described.link = value;
        else if (name == "group")
            described.tag = integer(value, at);
        else {
            // Name and value must match together: effect=heal gives 1, while effect=north is
            // refused.
            auto const named = std::find_if(named_tags.begin(), named_tags.end(), [&](named_tag const& t) {
                return t.option == name && t.value == value;
            });
            if (named == named_tags.end()) fail(at, "unknown option: " + word);
            described.tag = named->tag;
        }
    }
    // These checks wait until all words are read because options may come in any order. A key
    // below 0 and a tag of 0 count as not given.
    if (described.cls == "portal" && described.link.empty()) fail(at, "a portal needs link=<name>");
    if (described.cls != "portal" && !described.link.empty()) fail(at, "only portals have a link");
    if (described.key >= 0 && described.cls != "door" && described.cls != "portal")
        fail(at, "only doors and portals take a key");
    if (described.consume && described.key < 0) fail(at, "a consuming door needs a key");
    // The upper limit comes from the level tile, where set_flags stores the group in one byte.
    if ((described.cls == "lever" || described.cls == "secret") && (described.tag < 1 || described.tag > 255))
        fail(at, "levers and secret walls need group=1..255");
    if (described.cls == "fountain" && described.tag == 0)
        fail(at, "a fountain needs effect=heal or effect=mana");
    if (described.cls == "trap" && described.tag == 0) fail(at, "a trap needs from=north|east|south|west");
    return described;
}

// '#' is a glyph too: a line starting with it is an entry when a tile class follows, else a comment.
bool is_legend_entry(std::string const& raw) {
    // After a leading '#' the next word decides: "# floor stone" is an entry, "# the upper hall" a
    // comment. A remark in a legend must therefore not begin with the name of a tile class.
    std::string const line = trim(raw);
    if (line.empty()) return false;
    if (line[0] != '#') return true;
    auto const w = words(line.substr(1));
    return !w.empty() && find_tile_class(w[0]);
}

// A legend line: the glyph is the first character, whatever it is.
std::pair<char, tile_spec> parse_legend_line(std::string const& raw, where const& at) {
    // Because of the trimming a blank can't serve as a glyph.
    std::string const line = trim(raw);
    if (line.size() < 2 || (line[1] != ' ' && line[1] != '\t'))
        fail(at, "a legend entry is one glyph and a class");
    // The glyph is cut off before comments are stripped; otherwise an entry for '#' would vanish
    // as a comment.
    return {line[0], parse_tile_spec(words(strip_comment(line.substr(1))), 0, at)};
}

int level_type(std::string const& text, where const& at) {
    // Names are tried first; text that matches none has to be a number from 0 to Level::num_types
    // - 1.
    for (int t = 0; t < Level::num_types; ++t)
        if (text == Level::types[t].name) return t;
    int const t = integer(text, at);
    if (t < 0 || t >= Level::num_types) fail(at, "level types are 0 to 6");
    return t;
}

// The grammar of an object line: the word, as many values as fields says, x, y and perhaps one
// option. parse_object works from this table and quotes usage when the number of words is wrong.
struct object_form {
    std::string_view word;
    object_spec::kind_t kind;
    int type; // -1: the first field names the creature
    int fields;
    std::string_view option; // the one optional "name=<n>", stored in `b` (flags) or `a` (state)
    char const* usage;
};
constexpr std::array<object_form, 5> object_forms{{
    {"person", object_spec::person, person_code, 1, "flags", "person <index> <x> <y> [flags=<n>]"},
    {"creature", object_spec::creature, -1, 1, "state", "creature <class|code> <x> <y> [state=<n>]"},
    {"item", object_spec::item, item_code, 2, "", "item <kind> <count> <x> <y>"},
    {"statue", object_spec::statue, statue_code, 0, "", "statue <x> <y>"},
    {"corpse", object_spec::corpse, corpse_code, 1, "", "corpse <picture> <x> <y>"},
}};

object_spec parse_object(std::vector<std::string> const& w, where const& at) {
    // w must hold at least one word; read_level skips blank lines before it calls.
    auto const form = std::find_if(object_forms.begin(), object_forms.end(),
                                   [&](object_form const& f) { return f.word == w[0]; });
    if (form == object_forms.end())
        fail(at,
             "unknown object: " + w[0] + " (missiles, explosions, clouds and spawners are never authored)");
    // Index of x. For an item it is 1 + 2 = 3, so five words are complete: item, kind, count, x,
    // y. A sixth gets through the size check and is judged below as the option.
    std::size_t const position = 1 + form->fields;
    if (w.size() < position + 2 || w.size() > position + 3) fail(at, std::string("expected ") + form->usage);
    object_spec o{form->kind, form->type, 0, 0, 0, 0, at};
    if (form->type < 0) {
        // Tried by name, then by code if the word is all digits. The digit test lets a misspelt
        // name end in "not a creature" instead of integer's "not a whole number".
        auto const* c = find_creature(w[1]);
        if (!c && std::all_of(w[1].begin(), w[1].end(), ::isdigit)) c = find_creature(integer(w[1], at));
        if (!c) fail(at, "not a creature: " + w[1]);
        o.type = c->code;
    } else {
        if (form->fields > 0) o.a = integer(w[1], at);
        if (form->fields > 1) o.b = integer(w[2], at);
    }
    o.x = number(w[position], at);
    o.y = number(w[position + 1], at);
    if (w.size() > position + 2) {
        // A person's flags go to b because a holds the index; a creature's class went into type,
        // which leaves a free for the state. Forms with an empty option refuse the extra word.
        std::string const prefix = std::string(form->option) + "=";
        if (form->option.empty() || w[position + 2].rfind(prefix, 0) != 0)
            fail(at, "unexpected: " + w[position + 2]);
        (o.kind == object_spec::person ? o.b : o.a) = integer(w[position + 2].substr(prefix.size()), at);
    }
    return o;
}

// The lines of a `<section> ... end` block, starting after the header line.
std::size_t block_end(text_file const& file, std::size_t begin) {
    // The result is the index of the `end` line itself. The header is at begin - 1, so a block
    // left open is reported where it starts and not at the end of the file.
    for (std::size_t i = begin; i < file.lines.size(); ++i)
        if (trim(strip_comment(file.lines[i])) == "end") return i;
    fail(file.at(begin - 1), "the block has no end");
}

// Reads six header lines in fixed order, then sections until the file ends. Sections may come in
// any order but one: glyphs are checked as the map is read, so a legend that declares new ones has
// to stand before it.
level_source read_level(fs::path const& path, std::map<char, tile_spec> const& common) {
    text_file const file(path);
    level_source level;
    level.at = {file.name, 1};
    // A copy, so the level's own legend can replace a shared glyph without changing other levels.
    level.legend = common;
    std::vector<std::string> order{"level", "name", "size", "type", "fog", "palette"};
    std::size_t next_header = 0;
    bool have_map = false;
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        where const at = file.at(i);
        std::string const line = trim(strip_comment(file.lines[i]));
        if (line.empty()) continue;
        auto const w = words(line);
        // Until all six are read, a line must start with the next word in order. The size is thus
        // known before a section needs it.
        if (next_header < order.size()) {
            if (w[0] != order[next_header]) fail(at, "expected `" + order[next_header] + "`");
            ++next_header;
            if (w[0] == "name") {
                // Taken from the line and not from w, so that blanks in the name survive. Comments
                // are already stripped, which means a '#' after a blank cuts the name short even
                // inside the quotes.
                auto const q1 = line.find('"'), q2 = line.rfind('"');
                if (q1 == std::string::npos || q2 == q1) fail(at, "the name is written in double quotes");
                level.name = line.substr(q1 + 1, q2 - q1 - 1);
                continue;
            }
            if (w.size() != (w[0] == "size" ? 3u : 2u)) fail(at, "wrong number of values for " + w[0]);
            if (w[0] == "level") level.number = integer(w[1], at);
            if (w[0] == "size") {
                level.width = integer(w[1], at);
                level.height = integer(w[2], at);
                if (level.width < min_side || level.width > max_side || level.height < min_side ||
                    level.height > max_side)
                    fail(at, "V1: a level is 8x8 to 128x128");
            }
            if (w[0] == "type") level.type = level_type(w[1], at);
            if (w[0] == "fog") {
                level.fog = integer(w[1], at);
                if (level.fog < 4) fail(at, "V1: the fog distance is at least 4");
            }
            if (w[0] == "palette") level.palette = w[1];
            continue;
        }
        // The block's own lines run from i + 1 up to, but not including, end.
        std::size_t const end = block_end(file, i + 1);
        if (w[0] == "legend") {
            for (std::size_t j = i + 1; j < end; ++j) {
                // Gets the raw line, since strip_comment would remove an entry for the '#' glyph.
                if (!is_legend_entry(file.lines[j])) continue;
                auto entry = parse_legend_line(file.lines[j], file.at(j));
                // A later entry for the same glyph replaces the earlier one, whether shared or the
                // level's own.
                level.legend[entry.first] = std::move(entry.second);
            }
        } else if (w[0] == "map") {
            have_map = true;
            level.map_line = static_cast<int>(i) + 2;
            for (std::size_t j = i + 1; j < end; ++j) {
                // Rows are used as they stand, without trimming or comments, so a blank line or a
                // trailing blank makes the width wrong.
                std::string const& row = file.lines[j];
                if (static_cast<int>(row.size()) != level.width)
                    fail(file.at(j), "V1: the row has " + std::to_string(row.size()) + " glyphs, not " +
                                         std::to_string(level.width));
                // level_source::described relies on this check when it looks glyphs up. The column
                // in the message counts from 0, like x in the `tiles` section.
                for (std::size_t x = 0; x < row.size(); ++x)
                    if (!level.legend.count(row[x]))
                        fail(file.at(j), std::string("V1: undeclared glyph '") + row[x] + "' in column " +
                                             std::to_string(x));
                level.map.push_back(row);
            }
            // A second map section with rows in it fails here too, as its rows are added to those
            // of the first.
            if (static_cast<int>(level.map.size()) != level.height)
                fail(file.at(end), "V1: the map has " + std::to_string(level.map.size()) + " rows, not " +
                                       std::to_string(level.height));
        } else if (w[0] == "tiles") {
            for (std::size_t j = i + 1; j < end; ++j) {
                auto const t = words(strip_comment(file.lines[j]));
                if (t.empty()) continue;
                if (t.size() < 4 || t[0] != "at") fail(file.at(j), "expected at <x> <y> <class> ...");
                int const x = integer(t[1], file.at(j)), y = integer(t[2], file.at(j));
                if (x < 0 || y < 0 || x >= level.width || y >= level.height)
                    fail(file.at(j), "the tile lies outside the level");
                // Keyed by place, so a second line for the same tile replaces the first.
                level.overrides[{x, y}] = parse_tile_spec(t, 3, file.at(j));
            }
        } else if (w[0] == "objects") {
            for (std::size_t j = i + 1; j < end; ++j) {
                auto const t = words(strip_comment(file.lines[j]));
                if (!t.empty()) level.objects.push_back(parse_object(t, file.at(j)));
            }
        } else {
            fail(at, "unknown section: " + w[0]);
        }
        // Jumps to the `end` line, and the loop's ++i steps past it. Otherwise the block's lines
        // would be taken for section names.
        i = end;
    }
    // The index one past the last line marks the place where the file ran out.
    if (next_header < order.size()) fail(file.at(file.lines.size()), "the header is incomplete");
    if (!have_map) fail(file.at(file.lines.size()), "V1: the level has no map");
    return level;
}

std::uint16_t picture(std::string const& text, where const& at) {
    // A dash leaves the slot without a picture; in a decoration's row this lets the ground's
    // picture show.
    if (text == "-") return Level::no_picture;
    int const n = integer(text, at);
    if (n < 0 || n > max_picture) fail(at, "picture numbers are 0 to 886");
    return static_cast<std::uint16_t>(n);
}

void read_palette(fs::path const& path, world_source& world) {
    text_file const file(path);
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        auto const w = words(strip_comment(file.lines[i]));
        if (w.empty()) continue;
        where const at = file.at(i);
        // Nine words: the key, '=' and one picture per slot. The key is split at its first '.', so
        // a style can't contain one.
        if (w.size() != 2 + Level::num_slots || w[1] != "=" || w[0].find('.') == std::string::npos)
            fail(at, "expected <style>.<class> = and seven pictures");
        if (!find_tile_class(w[0].substr(w[0].find('.') + 1))) fail(at, "unknown tile class in " + w[0]);
        std::array<std::uint16_t, Level::num_slots> frame;
        for (int s = 0; s < Level::num_slots; ++s)
            frame[s] = picture(w[2 + s], at);
        auto [row, first] = world.palette.try_emplace(w[0]);
        // The first line for a key fills both frames, so a still tile has the same pictures in
        // either. A second line replaces frame 1 and marks the row animated; a third is refused.
        if (first) {
            row->second.images = {frame, frame};
            row->second.at = at;
        } else if (!row->second.animated) {
            row->second.images[1] = frame;
            row->second.animated = true;
        } else {
            fail(at, w[0] + " already has two frames");
        }
    }
}

void read_links(fs::path const& path, world_source& world) {
    text_file const file(path);
    // world.links is keyed by name and catches repeated names itself; repeated numbers need this
    // set.
    std::set<int> numbers;
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        auto const w = words(strip_comment(file.lines[i]));
        if (w.empty()) continue;
        where const at = file.at(i);
        if (w.size() != 4) fail(at, "expected <number> <name> <level> <level>");
        link l{integer(w[0], at), w[1], {integer(w[2], at), integer(w[3], at)}, at};
        // The number has to fit the one-byte tag that set_flags writes into a portal tile.
        if (l.number < 1 || l.number > 255) fail(at, "V5: link numbers are 1 to 255");
        if (!numbers.insert(l.number).second) fail(at, "V5: link number " + w[0] + " is used twice");
        if (l.levels[0] == l.levels[1]) fail(at, "V5: a link joins two different levels");
        if (!world.links.emplace(l.name, l).second) fail(at, "the link name " + l.name + " is used twice");
    }
}

// Fields of the progression script are separated by two or more blanks.
std::vector<std::string> columns(std::string const& line) {
    std::vector<std::string> out;
    // A single blank stays inside a field: "gate  the old key" gives "gate" and "the old key". One
    // tab is enough to separate.
    std::regex const gap("\\s{2,}|\\t");
    // Trimmed first, or an indented line would begin with an empty field.
    std::string const t = trim(line);
    // The -1 asks for the text between the gaps instead of the gaps themselves.
    for (std::sregex_token_iterator it(t.begin(), t.end(), gap, -1), end; it != end; ++it)
        out.push_back(trim(*it));
    return out;
}

// "a ; b" and "a, b" lists; "-" is empty.
std::vector<std::string> list(std::string const& text, char separator) {
    std::vector<std::string> out;
    if (text == "-") return out;
    std::istringstream in(text);
    // Parts with nothing in them are dropped, so "a, , b" gives two entries.
    for (std::string part; std::getline(in, part, separator);)
        if (!trim(part).empty()) out.push_back(trim(part));
    return out;
}

void read_progress(fs::path const& path, world_source& world) {
    text_file const file(path);
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        std::string const line = strip_comment(file.lines[i]);
        if (trim(line).empty()) continue;
        where const at = file.at(i);
        auto const c = columns(line);
        // The first column tells the two kinds of line apart, so `source` can't be the id of a
        // step. Several source lines for one kind add up.
        if (c[0] == "source") {
            if (c.size() < 3) fail(at, "expected source <kind> <how>");
            int const kind = integer(c[1], at);
            for (std::size_t k = 2; k < c.size(); ++k)
                world.sources[kind].push_back(c[k]);
            continue;
        }
        // Two columns with just one blank between them run together, which shows up here as a
        // wrong count.
        if (c.size() != 5) fail(at, "expected <id> <level> <target> <needs> <gives>");
        // Targets are split at ';' and so may contain commas, while needs and gives are split at
        // ','.
        world.steps.push_back(
            {c[0], integer(c[1], at), list(c[2], ';'), list(c[3], ','), list(c[4], ','), at});
    }
}

} // namespace

// An override wins over the map's glyph. The caller must keep x and y inside the level, as neither
// index into the map is checked. The result refers into this level's overrides or legend, so it
// must not outlive them.
tile_spec const& level_source::described(int x, int y) const {
    auto const o = overrides.find({x, y});
    if (o != overrides.end()) return o->second;
    return legend.at(map[y][x]);
}

std::string message(tavrenk::parse_error const& e) {
    // get_error_info returns null for a detail that is not attached to the exception, hence the
    // fallbacks. A complete message looks like "level03.txt:12: the block has no end".
    auto const* file = boost::get_error_info<tavrenk::file_name_info>(e);
    auto const* line = boost::get_error_info<tavrenk::line_info>(e);
    auto const* text = boost::get_error_info<tavrenk::error_description_info>(e);
    return (file ? *file : "?") + ":" + std::to_string(line ? *line : 0) + ": " + (text ? *text : "");
}

// Any fault stops the reading with an exception, so a caller gets a complete world or none.
world_source read_world(fs::path const& folder) {
    world_source world;
    read_links(folder / "links.txt", world);
    read_palette(folder / "pictures.txt", world);
    read_progress(folder / "progress.txt", world);
    std::map<char, tile_spec> common;
    // The shared legend has to be complete before the first level, because read_level starts each
    // level from a copy of it.
    text_file const legend(folder / "legend-common.txt");
    for (std::size_t i = 0; i < legend.lines.size(); ++i)
        if (is_legend_entry(legend.lines[i])) {
            auto entry = parse_legend_line(legend.lines[i], legend.at(i));
            common[entry.first] = std::move(entry.second);
        }
    for (int n = 0; n < num_world_levels; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "level%02d.txt", n);
        // A number without a file is skipped, and world.levels then has no entry for it.
        if (!fs::exists(folder / name)) continue;
        auto level = read_level(folder / name, common);
        // The number stands in both the file name and the header; a file copied under a new name
        // with its old header is caught here.
        if (level.number != n)
            fail(level.at,
                 "the file of level " + std::to_string(n) + " says level " + std::to_string(level.number));
        world.levels.emplace(n, std::move(level));
    }
    return world;
}

} // namespace tools::world
