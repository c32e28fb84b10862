#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavrenk::korvanthine::tovix {

inline constexpr int num_levels = 32;

// Effect bits of a tile type.
enum : unsigned {
    blocks_sight = 0x01,
    blocks_walkers = 0x02,
    blocks_fliers = 0x04,
    tunnel_effect = 0x08,
    door_effect = 0x10,
    switch_effect = 0x20,
    trigger_effect = 0x40,
    slippery_effect = 0x100,
};

// One level's grid of tile bytes with its colours (15-bit, 0x8000 for none).
class Map {
public:
    // Pictures of a tile type: `first` + (frame modulo `count`); a first picture of -1 is none.
    struct PictureRange {
        int first = -1;
        int count = 1;
    };
    // Range 0 is unused; see Side for the others.
    enum class Side {
        sprite = 1,
        toward_y_minus,
        toward_y_plus,
        toward_x_plus,
        toward_x_minus,
        ceiling,
        floor
    };
    struct TileInfo {
        std::array<PictureRange, 8> pictures;
        int effect = 0;
    };
    static constexpr int num_tile_types = 98;
    static std::array<TileInfo, num_tile_types> const tile_info;

    // A walled room of that size crossed by a diagonal of tile 2; the loader fills it from the file.
    Map(int width, int height);
    Map(Map const&) = delete;
    Map& operator=(Map const&) = delete;

    // Reads "tovix_maps/<name>" through the data path; null when no such file exists.
    static std::unique_ptr<Map> load(char const* name);
    // The map held in a file's bytes; a damaged file throws tavrenk::data_error naming `file_name`.
    static std::unique_ptr<Map> parse(std::string const& bytes, std::string const& file_name);

    // The effect bits of a cell, read as tile 0 outside the map; switch and door states come from
    // the current level's record.
    unsigned get_effect(int x, int y) const;
    // The tile shown at a cell: its byte (0 outside) raised by the switch state on a switch cell.
    int get_switched_tile(int x, int y) const;

    std::uint8_t tile(int x, int y) const { return contains(x, y) ? tiles[index(x, y)] : 0; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }

    std::vector<std::uint8_t> tiles;
    int width;
    int height;
    std::uint16_t fog_color = 0;
    std::uint16_t floor_color = 0x4210;
    std::uint16_t sky_color = 0;
    int fog_distance = 7;
};

// One map per level, from start-up to the end of the process.
extern std::array<std::unique_ptr<Map>, num_levels> maps;

} // namespace tavrenk::korvanthine::tovix
