// Turning a level source into the game's Level: flag words from the tile classes, pictures from
// the palette, and the objects written through the object base's own save.
#include "core/exception.hpp"
#include "core/save_load.hpp"
#include "game/world/record_reader.hpp"
#include "tools/world/rules.hpp"
#include "tools/world/world.hpp"

#include <deque>
#include <ostream>
#include <vector>

namespace tools::world {

namespace {

using tavrenk::korvanthine::Object;
using tavrenk::korvanthine::RecordReader;

// An object the world places, for the classes whose game code may not exist yet: the object
// header through Object::save, then the class part in the layout the game's readers expect.
class placed final : public Object {
public:
    // Fills the class part from the source. A creature starts with its target on its own position,
    // takes its hit points from the creature table and reads a as its state. For other types a and
    // b pass through: kind and count for an item, index and flags for a person.
    explicit placed(object_spec const& described) : type_(described.type) {
        x = described.x;
        y = described.y;
        if (auto const* c = find_creature(type_)) {
            target_x_ = x;
            target_y_ = y;
            hit_points_ = c->hit_points;
            state_ = described.a;
        } else {
            first_ = described.a;
            second_ = described.b;
        }
    }

    // Takes the fields in the order save() writes them, since nothing in the stream marks them. It
    // also reads older layouts: what those lack keeps its default, so a creature from version 102
    // has gassed_ false.
    placed(RecordReader& in, int version, int type) : Object(in, version), type_(type) {
        if (auto const* c = find_creature(type_)) {
            int const monster_version = in.read_u8();
            target_x_ = in.read_f64();
            target_y_ = in.read_f64();
            angle_ = in.read_f64();
            hit_points_ = in.read_i32();
            // The class part has a version byte of its own; zero means that freeze_ is absent and
            // the next bytes belong to the field after it.
            if (monster_version != 0) freeze_ = in.read_i32();
            if (version >= 103) gassed_ = in.read_u8() != 0;
            // Some creature classes have an extra byte here. Its value is dropped, but unless it
            // is consumed counter_ and state_ would be read one byte off.
            if (c->lead_byte) in.read_u8();
            counter_ = in.read_i32();
            state_ = in.read_i32();
        } else if (type_ == statue_code) {
            // A statue's number is present from version 105 on; before that there is nothing to
            // read and first_ stays 0.
            if (version > 104) first_ = in.read_i32();
        } else {
            first_ = in.read_i32();
            if (type_ != corpse_code) second_ = in.read_i32();
        }
    }

    // Writes the newest layout the reading constructor knows, whatever was loaded: class version
    // 1, with gassed_ and the statue's number included. The level around it has to be marked
    // version 105 or later, or a statue's number would be left unread and shift what follows.
    bool save(std::ostream& out) const override {
        Object::save(out);
        if (auto const* c = find_creature(type_)) {
            tavrenk::save(out, static_cast<unsigned char>(1));
            tavrenk::save(out, target_x_);
            tavrenk::save(out, target_y_);
            tavrenk::save(out, angle_);
            tavrenk::save(out, hit_points_);
            tavrenk::save(out, freeze_);
            tavrenk::save(out, static_cast<unsigned char>(gassed_));
            if (c->lead_byte) tavrenk::save(out, static_cast<unsigned char>(0));
            tavrenk::save(out, counter_);
            tavrenk::save(out, state_);
            return true;
        }
        tavrenk::save(out, first_);
        if (type_ != corpse_code && type_ != statue_code) tavrenk::save(out, second_);
        return true;
    }

    int get_type() const override { return type_; }
    bool is_solid() const override { return type_ != item_code && type_ != corpse_code; }
    double get_radius() const override {
        auto const* c = find_creature(type_);
        return c ? c->radius : 0.45;
    }
    bool is_flying() const override {
        auto const* c = find_creature(type_);
        return c && c->flying;
    }

private:
    int type_;
    // Used by types that find_creature does not know; the members from target_x_ to gassed_ belong
    // to creatures.
    int first_ = 0, second_ = 0;
    double target_x_ = 0, target_y_ = 0, angle_ = 0;
    int hit_points_ = 0, freeze_ = 0, counter_ = 0, state_ = 0;
    bool gassed_ = false;
};

// The loader signature does not carry the type code, so each code gets a function of its own with
// the code as template argument.
template <int Code> std::unique_ptr<Object> load_placed(RecordReader& in, int version) {
    return std::make_unique<placed>(in, version, Code);
}

// Entry i is load_placed<i>, so a type code serves directly as the index.
template <std::size_t... I> constexpr auto make_loaders(std::index_sequence<I...>) {
    return std::array<std::unique_ptr<Object> (*)(RecordReader&, int), sizeof...(I)>{&load_placed<I>...};
}

[[noreturn]] void fail(where const& at, std::string const& text) {
    BOOST_THROW_EXCEPTION(tavrenk::parse_error(at.file, at.line, 0, text));
}

// The tile's own style goes before the level's palette, and the style's row before the shared one:
// style "stone" with class "floor" tries "stone.floor", then "common.floor". The result refers
// into world.palette and must not outlive it.
palette_row const& palette_for(world_source const& world, level_source const& level,
                               tile_spec const& described, std::string const& cls) {
    std::string const style = described.style.empty() ? level.palette : described.style;
    for (auto const& key : {style + "." + cls, "common." + cls}) {
        auto const row = world.palette.find(key);
        if (row != world.palette.end()) return row->second;
    }
    fail(described.at, "no pictures for " + style + "." + cls + " in the palette");
}

// Places outside the level count as masonry, so callers can ask about neighbours without a range
// check. The class pointer is used unchecked because parse_tile_spec refuses unknown classes.
bool is_masonry(level_source const& level, int x, int y) {
    if (x < 0 || y < 0 || x >= level.width || y >= level.height) return true;
    return find_tile_class(level.described(x, y).cls)->masonry;
}

// Slots 0..3 are the edges south, west, north and east of the tile.
constexpr std::array<std::pair<int, int>, 4> edge_neighbours{{{0, 1}, {-1, 0}, {0, -1}, {1, 0}}};

// A decoration stands on the floor around it, roof and all: the nearest floor or ground tile not
// behind a wall, so a bed inside a house keeps the house's ceiling on an outdoor level. One with
// none takes the level's own floor.
palette_row const& ground_under(world_source const& world, level_source const& level, int x, int y) {
    // Breadth-first search, so nearest means fewest steps across tile edges; at equal distance the
    // order of edge_neighbours decides.
    std::vector<bool> seen(static_cast<std::size_t>(level.width * level.height));
    std::deque<std::pair<int, int>> open{{x, y}};
    seen[static_cast<std::size_t>(y * level.width + x)] = true;
    while (!open.empty()) {
        auto const [cx, cy] = open.front();
        open.pop_front();
        tile_spec const& here = level.described(cx, cy);
        if (here.cls == "floor" || here.cls == "ground") return palette_for(world, level, here, here.cls);
        for (auto const& [dx, dy] : edge_neighbours) {
            int const nx = cx + dx, ny = cy + dy;
            // This test also keeps nx and ny inside the level, so it has to come before the index
            // into seen is computed.
            if (is_masonry(level, nx, ny)) continue;
            auto const at = static_cast<std::size_t>(ny * level.width + nx);
            if (!seen[at]) {
                // Marked when queued, not when visited, so no tile enters the queue twice.
                seen[at] = true;
                open.emplace_back(nx, ny);
            }
        }
    }
    // With the style cleared, palette_for falls back to level.palette. The reference returned
    // points into the palette, not at this local copy.
    tile_spec ground = level.described(x, y);
    ground.style.clear();
    return palette_for(world, level, ground, "floor");
}

// Starts from the palette row, then adjusts decorations, doors and opaque tiles. A ford is looked
// up under water.
void set_pictures(world_source const& world, level_source const& level, int x, int y, Level::Tile& tile) {
    tile_spec const& described = level.described(x, y);
    auto const& cls = *find_tile_class(described.cls);
    auto const& row = palette_for(world, level, described, described.cls == "ford" ? "water" : described.cls);
    tile.images = row.images;
    if (described.cls == "decor") {
        // The ground's pictures go in first and the decoration's own replace them slot by slot;
        // where its row has no picture, the ground's stays.
        tile.images = ground_under(world, level, x, y).images;
        for (int f = 0; f < 2; ++f)
            for (int s = 0; s < Level::num_slots; ++s)
                if (row.images[f][s] != Level::no_picture) tile.images[f][s] = row.images[f][s];
    }
    bool const faces = cls.flags & Level::opaque || described.cls == "door";
    if (!faces) return;
    if (described.cls == "door") {
        // The palette gives the leaf in slot 0 and the frame in slot 1; leaves face the passage.
        bool const east_west = tile.flags[0] & Level::north_south;
        for (auto& frame : tile.images) {
            // Both are copied out first because the loop overwrites slots 0 and 1. With masonry
            // north and south the flag is set, so slots 1 and 3, west and east, get the leaf and
            // slots 0 and 2 the frame.
            auto const leaf = frame[0], side = frame[1];
            for (int e = 0; e < 4; ++e)
                frame[e] = (e % 2 == 1) == east_west ? leaf : side;
        }
    }
    // An edge that meets masonry gets no picture in either frame. As outside counts as masonry, a
    // wall at 0,0 keeps at most its south and east faces.
    for (int e = 0; e < 4; ++e)
        if (is_masonry(level, x + edge_neighbours[e].first, y + edge_neighbours[e].second))
            tile.images[0][e] = tile.images[1][e] = Level::no_picture;
}

// The options are gathered in extra, which goes into both flag words alike, while the class may
// give each word different flags.
void set_flags(world_source const& world, level_source const& level, int x, int y, Level::Tile& tile) {
    tile_spec const& described = level.described(x, y);
    auto const& cls = *find_tile_class(described.cls);
    std::uint16_t w0 = cls.flags, w1 = cls.flags1;
    std::uint16_t extra = 0;
    if (described.cls == "decor" && described.blocking) extra |= see_through;
    if ((described.cls == "fence" || described.cls == "railing") && described.north_south)
        extra |= Level::north_south;
    if (described.cls == "door") {
        // A negative key means that none was given.
        if (described.key < 0) extra |= Level::auto_closing;
        if (described.thin) extra |= Level::thin;
        if (described.double_door) extra |= Level::double_door;
        if (described.reversed) extra |= Level::reversed_door;
        if (described.consume) extra |= Level::consumes_item;
        auto const walled = [&](int dx, int dy) { return is_masonry(level, x + dx, y + dy); };
        // A door takes its orientation from the map, not from the ns option: masonry on both the
        // north and the south side sets the flag, anything else leaves it clear.
        if (walled(0, -1) && walled(0, 1)) extra |= Level::north_south;
    }
    if (described.cls == "portal" && described.key >= 0 && described.consume) extra |= Level::consumes_item;
    tile.flags = {static_cast<std::uint16_t>(w0 | extra), static_cast<std::uint16_t>(w1 | extra)};
    tile.kind = cls.kind;
    if (tile.has(Level::trigger_flag))
        tile.item = described.key >= 0 ? static_cast<std::uint8_t>(described.key) : Level::no_item;
    if (described.cls == "portal") {
        auto const l = world.links.find(described.link);
        if (l == world.links.end())
            fail(described.at, "V5: the link " + described.link + " is not in links.txt");
        // Stored by number, though the source refers to links by name. read_links keeps numbers
        // within 1 to 255, so the cast loses nothing.
        tile.tag = static_cast<std::uint8_t>(l->second.number);
    } else {
        // What the byte means depends on the class: a lever's or secret wall's group, a fountain's
        // effect, or the side a dart comes from.
        tile.tag = static_cast<std::uint8_t>(described.tag);
    }
}

} // namespace

void register_placed_objects() {
    static constexpr auto loaders =
        make_loaders(std::make_index_sequence<tavrenk::korvanthine::num_object_types>());
    auto& classes = tavrenk::korvanthine::object_classes();
    for (int code = 0; code < tavrenk::korvanthine::num_object_types; ++code) {
        bool const authored = find_creature(code) || code == item_code || code == person_code ||
                              code == statue_code || code == corpse_code;
        // A class that already has a loader keeps it, so the game's own reading code takes
        // precedence over placed.
        if (authored && !classes[code].load) classes[code].load = loaders[code];
    }
}

// The result is given the address of source, not a copy, so source has to stay alive as long as
// the result is used.
compiled_level compile(world_source const& world, level_source const& source) {
    compiled_level out{&source, std::make_unique<Level>(source.width, source.height)};
    Level& level = *out.level;
    level.type = source.type;
    level.fog_distance = source.fog;
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            Level::Tile& tile = *level.tile(x, y);
            // Flags go first, because set_pictures reads the door orientation stored here.
            set_flags(world, source, x, y, tile);
            set_pictures(world, source, x, y, tile);
        }
    // The list links at the front, so the last object goes in first and the file keeps their order.
    for (auto it = source.objects.rbegin(); it != source.objects.rend(); ++it)
        level.objects.add(std::make_unique<placed>(*it));
    return out;
}

} // namespace tools::world
