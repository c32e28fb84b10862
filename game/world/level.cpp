/*
 * Holds the main campaign's levels: a grid of tiles with two sets of pictures and flags each, door
 * movement, the objects on the level, and reading and writing all of it. A door is one byte that
 * counts upward and wraps to 0; the flags, the open ratio and the sounds all derive from it, so a
 * change to its ranges touches every door method. Level::update runs each tick, doors first and
 * then the objects in three passes.
 */
#include "game/world/level.hpp"

#include "core/log.hpp"
#include "core/save_load.hpp"
#include "game/shell/sound.hpp"
#include "game/world/record_reader.hpp"
#include "game/world/state.hpp"

#include <ostream>

namespace tavrenk::korvanthine {

// Each slot owns its level; null where there is none.
std::array<std::unique_ptr<Level>, num_level_slots> levels;

namespace {

// Door states: 0 closed, 1 to 32 opening, 33 to 223 open, 224 to 255 closing.
constexpr int door_open = 33;
constexpr int door_closing = 224;

// Sound table entries of the doors.
constexpr int stone_door_sound = 5;
constexpr int close_door_sound = 6;
constexpr int open_door_sound = 7;

// A moving door turns back at the same open ratio.
std::uint8_t reverse(std::uint8_t state) {
    return static_cast<std::uint8_t>(1 - state);
}

bool is_open(std::uint8_t state) {
    return state >= door_open && state < door_closing;
}

} // namespace

Level::Tile::Tile() {
    for (auto& frame : images)
        frame.fill(no_picture);
}

// The flags must be read before the optional bytes, since they decide which of these the record
// holds. Tile::save writes in the same order under the same conditions.
Level::Tile::Tile(RecordReader& in) {
    for (auto& frame : images)
        for (auto& picture : frame)
            picture = in.read_u16();
    flags[0] = in.read_u16();
    flags[1] = in.read_u16();
    if (has(trigger_flag)) {
        item = in.read_u8();
        kind = in.read_u8();
    }
    if (has(door | switchable | trigger_flag)) tag = in.read_u8();
}

void Level::Tile::save(std::ostream& out) const {
    for (auto const& frame : images)
        for (auto const picture : frame)
            tavrenk::save(out, picture);
    tavrenk::save(out, flags[0]);
    tavrenk::save(out, flags[1]);
    if (has(trigger_flag)) {
        tavrenk::save(out, item);
        tavrenk::save(out, kind);
    }
    if (has(door | switchable | trigger_flag)) tavrenk::save(out, tag);
}

// A switchable tile shows the set its own switch selects; other tiles alternate with the global
// frame counter.
std::uint16_t Level::Tile::get_raw_flags() const {
    unsigned const frame = flags[0] & switchable ? own_frame : static_cast<unsigned>(curr_frame);
    return flags[frame & 1];
}

std::uint16_t Level::Tile::get_flags() const {
    std::uint16_t word = get_raw_flags();
    if (word & door && door_state != 0) {
        // State 1 still has ratio 0 and stays opaque; from state 2 one can see through, and from
        // 33 to 224 one can also pass.
        double const ratio = get_door_open_ratio();
        if (ratio != 0) word &= ~opaque;
        if (ratio == 1) word &= ~(blocks_walkers | blocks_fliers);
    }
    return word;
}

double Level::Tile::get_door_open_ratio() const {
    if (door_state == 0) return 0;
    if (door_state < door_open) return (door_state - 1) / 32.0;
    if (door_state < door_closing) return 1;
    return 1 - (door_state - door_closing) / 32.0;
}

std::uint16_t Level::Tile::get_image_num(int slot) const {
    // Pictures change every fourth frame while flags change every frame: at frame 6 the flags come
    // from set 0 and the pictures from set 1.
    unsigned const frame = flags[0] & switchable ? own_frame : static_cast<unsigned>(curr_frame) / 4;
    return images[frame & 1][slot];
}

bool Level::Tile::is_side_animated(int slot) const {
    return !(flags[0] & switchable) && images[0][slot] != images[1][slot];
}

// Saves only what changes in play, apart from the layout that Tile::save writes.
void Level::Tile::save_state(std::ostream& out) const {
    if (has(switchable)) tavrenk::save(out, own_frame);
    if (has(door)) tavrenk::save(out, door_state);
}

void Level::Tile::load_state(RecordReader& in) {
    if (has(switchable)) own_frame = in.read_u8();
    if (has(door)) door_state = in.read_u8();
}

void Level::Tile::open_door() {
    door_state = reverse(door_state);
}

// An opening door turns back where it is; one that is closed or already closing is left alone.
void Level::Tile::close_door() {
    if (is_open(door_state))
        door_state = door_closing;
    else if (door_state > 0 && door_state < door_open)
        door_state = reverse(door_state);
}

void Level::Tile::toggle_door() {
    door_state = is_open(door_state) ? door_closing : reverse(door_state);
}

Level::Level(int width, int height) {
    resize(width, height);
}

Level::Level(RecordReader& in) {
    int const version = in.read_i32();
    int const width = in.read_i32();
    int const height = in.read_i32();
    // Checked before resize so that a damaged record cannot ask for a huge grid.
    if (width < 1 || width > max_side || height < 1 || height > max_side)
        in.refuse(format("impossible level size %d x %d", width, height));
    resize(width, height);
    // Records up to version 101 have no type; 6 other bytes stand in its place.
    if (version > 101) {
        type = in.read_i32();
    } else {
        in.skip(6);
        type = 0;
    }
    if (type < 0 || type >= num_types) in.refuse(format("unknown level type %d", type));
    fog_distance = in.read_i32();
    for (auto& tile : tiles_)
        tile = Tile(in);
    // Needs the tiles' flags, so it follows the loop above.
    load_state(in, version);
    if (in.truncated()) log_warning("%s ends early; the missing part reads as empty.", in.name());
}

bool Level::write(std::ostream& out) const {
    tavrenk::save(out, file_version);
    tavrenk::save(out, width_);
    tavrenk::save(out, height_);
    tavrenk::save(out, type);
    tavrenk::save(out, fog_distance);
    for (auto const& tile : tiles_)
        tile.save(out);
    return save_state(out);
}

Level::Tile* Level::tile(int column, int row) {
    return const_cast<Tile*>(static_cast<Level const*>(this)->tile(column, row));
}

Level::Tile const* Level::tile(int column, int row) const {
    if (column < 0 || column >= width_ || row < 0 || row >= height_) return nullptr;
    // Rows lie one after another: at width 10, column 3 of row 2 is index 23, which position_of
    // turns back into (3, 2).
    return &tiles_[static_cast<std::size_t>(row) * width_ + column];
}

std::optional<std::pair<int, int>> Level::position_of(Tile const* tile) const {
    if (tiles_.empty() || tile < tiles_.data() || tile >= tiles_.data() + tiles_.size()) return std::nullopt;
    auto const index = static_cast<int>(tile - tiles_.data());
    return std::pair{index % width_, index / width_};
}

// Discards every tile, so pointers from tile() become invalid.
void Level::resize(int width, int height) {
    width_ = width;
    height_ = height;
    tiles_.assign(static_cast<std::size_t>(width) * height, Tile());
}

bool Level::is_tile_blocked(int column, int row) {
    for (auto const& object : objects) {
        double const r = object.get_radius();
        // Compares the square around the object with the cell, edges included: radius 0.3 at x =
        // 4.8 reaches into column 5.
        if (object.x + r >= column && object.x - r <= column + 1 && object.y + r >= row &&
            object.y - r <= row + 1)
            return true;
    }
    return false;
}

bool Level::save_state(std::ostream& out) const {
    for (auto const& tile : tiles_)
        tile.save_state(out);
    return objects.save(out);
}

void Level::load_state(RecordReader& in, int version) {
    for (auto& tile : tiles_)
        tile.load_state(in);
    objects.load(in, version);
}

void Level::update_doors() {
    for (int row = 0; row < height_; ++row)
        for (int column = 0; column < width_; ++column) {
            Tile& t = *tile(column, row);
            if (!(t.get_flags() & door) || t.door_state == 0) continue;
            if (t.door_state >= door_open) {
                if (!(t.get_flags() & auto_closing)) continue;
                // Holds the door at the start of closing while something stands in it; the sound
                // below waits as well.
                if (t.door_state == door_closing && is_tile_blocked(column, row)) continue;
            }
            bool const thin_door = t.get_raw_flags() & thin;
            if (t.door_state == door_closing)
                play_sound(sounds[thin_door ? close_door_sound : stone_door_sound], column + 0.5, row + 0.5,
                           256);
            if (t.door_state == 1)
                play_sound(sounds[thin_door ? open_door_sound : stone_door_sound], column + 0.5, row + 0.5,
                           256);
            // Leaving states 1 and 224 at once makes each sound play once. After 255 the byte
            // wraps to 0, closed.
            ++t.door_state;
        }
}

namespace {
// Reads an object's successor only after its call has returned, so that it may remove later objects
// or add new ones at the front (which the next pass visits first).
void visit(ObjectList& list, void (Object::*pass)()) {
    for (IntrusiveList<Object>* node = list.next; !node->is_head();) {
        Object* const object = node->get_object();
        if (!object->removed) (object->*pass)();
        node = node->next;
    }
}
} // namespace

// Each pass covers the whole list before the next begins. Objects removed during pre_update stay
// linked until the later clean_up, but visit skips them.
void Level::update() {
    update_doors();
    objects.clean_up();
    visit(objects, &Object::pre_update);
    visit(objects, &Object::update);
    objects.clean_up();
    visit(objects, &Object::post_update);
    objects.clean_up();
}

} // namespace tavrenk::korvanthine
