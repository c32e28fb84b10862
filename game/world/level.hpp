#pragma once

#include "game/world/object.hpp"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <vector>

namespace tavrenk::korvanthine {

class RecordReader;

// A rectangular grid of tiles and the list of objects on it.
class Level {
public:
    // Tile flag bits.
    static constexpr unsigned opaque = 0x1;
    static constexpr unsigned blocks_walkers = 0x2;
    static constexpr unsigned blocks_fliers = 0x4;
    static constexpr unsigned slippery = 0x10;
    static constexpr unsigned thin = 0x20;
    static constexpr unsigned north_south = 0x40;
    static constexpr unsigned door = 0x100;
    static constexpr unsigned switchable = 0x200;
    static constexpr unsigned trigger_flag = 0x400;
    static constexpr unsigned double_door = 0x800;
    static constexpr unsigned reversed_door = 0x1000;
    static constexpr unsigned auto_closing = 0x2000;
    static constexpr unsigned touch_trigger = 0x4000;
    static constexpr unsigned consumes_item = 0x8000;
    // A touch trigger is set off by stepping onto it, or by bumping into it when it blocks walkers.
    static constexpr unsigned step_trigger = touch_trigger | trigger_flag;
    static constexpr unsigned bump_trigger = step_trigger | blocks_walkers;

    // Trigger kinds.
    enum : std::uint8_t { no_trigger, door_trigger, switch_trigger, teleporter, dart_trap, fountain };

    // Picture slots of a frame.
    static constexpr int num_slots = 7;
    static constexpr std::uint16_t no_picture = 0xFFFF;
    static constexpr std::uint8_t no_item = 255;

    // The newest level-file version, which the writer writes; versions up to 101 have no type.
    static constexpr int file_version = 106;
    // Beyond this a width or height is damage, not a level.
    static constexpr int max_side = 256;

    struct Tile {
        Tile();
        // Reads a tile record.
        explicit Tile(RecordReader& in);

        // The current flag word with the door's state applied.
        std::uint16_t get_flags() const;
        // The current flag word itself.
        std::uint16_t get_raw_flags() const;
        double get_door_open_ratio() const;
        std::uint16_t get_image_num(int slot) const;
        // Whether a slot's picture changes between the frames; never for switchable tiles.
        bool is_side_animated(int slot) const;
        bool has(unsigned bits) const { return (flags[0] | flags[1]) & bits; }

        void save(std::ostream& out) const;
        void save_state(std::ostream& out) const;
        void load_state(RecordReader& in);

        void open_door();
        void close_door();
        void toggle_door();
        void trigger();

        std::array<std::array<std::uint16_t, num_slots>, 2> images;
        std::array<std::uint16_t, 2> flags{};
        std::uint8_t own_frame = 0;
        std::uint8_t door_state = 0;
        std::uint8_t item = no_item;
        std::uint8_t kind = no_trigger;
        std::uint8_t tag = 0;
    };

    struct Type {
        char const* name;
        // 5-5-5 colours; 0x8000 is none.
        std::uint16_t sky;
        std::uint16_t floor;
        std::uint16_t fog;
    };
    static constexpr int num_types = 7;
    static constexpr std::array<Type, num_types> types{{
        {"cave", 0x0000, 0x0000, 0x0000},
        {"outdoors", 0x001F, 0x0000, 0x8000},
        {"misty", 0x4210, 0x4210, 0x4210},
        {"overcast", 0x6318, 0x4210, 0x8000},
        {"desert", 0x001F, 0x0000, 0x7350},
        {"mushrooms", 0x03F0, 0x0000, 0x03F0},
        {"fire", 0x4000, 0x7FFF, 0x4000},
    }};

    Level(int width, int height);
    // Reads a level file; refuses impossible sizes and codes with tavrenk::data_error and reads
    // a truncated file as far as it goes, with a warning.
    explicit Level(RecordReader& in);

    // Writes the level as a level file of the newest version; false when an object fails to save.
    bool write(std::ostream& out) const;

    int width() const { return width_; }
    int height() const { return height_; }
    // The tile at a column and row, null outside the level.
    Tile* tile(int column, int row);
    Tile const* tile(int column, int row) const;
    // The column and row of one of this level's tiles.
    std::optional<std::pair<int, int>> position_of(Tile const* tile) const;

    // A fresh grid of default tiles.
    void resize(int width, int height);
    void next_type() { type = (type + 1) % num_types; }
    // Whether any object's square touches the closed square of the tile.
    bool is_tile_blocked(int column, int row);

    // The tile states, then the object list.
    bool save_state(std::ostream& out) const;
    void load_state(RecordReader& in, int version);

    // Advances opening and closing doors by one update.
    void update_doors();
    // One update: the doors, then the objects' pre-update, update and post-update passes, with the
    // removed objects deleted before, between and after them.
    void update();

    int type = 0;
    int fog_distance = 10;
    ObjectList objects;

private:
    void read_body(RecordReader& in);

    int width_ = 0;
    int height_ = 0;
    std::vector<Tile> tiles_;
};

inline constexpr int num_level_slots = 64;
// Slots 0 to 52 come from the level files; the rest stay empty.
inline constexpr int num_level_files = 53;
extern std::array<std::unique_ptr<Level>, num_level_slots> levels;

} // namespace tavrenk::korvanthine
