#pragma once
// Second-campaign map files and worlds made up for a test.

#include "game/tovix/world/levels.hpp"
#include "util/bin_ostream.hpp"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace tovix_test {

// The bytes of a map file: a skipped byte, the size, the tiles and the trailer.
inline std::string map_bytes(int width, int height, std::vector<std::uint8_t> const& tiles,
                             std::uint16_t fog = 0, std::uint16_t sky = 0, std::uint16_t floor = 0,
                             std::uint8_t fog_distance = 7) {
    std::ostringstream bytes;
    tavrenk::bin_ostream out(bytes);
    out.put(0);
    out.write_u16_le(static_cast<std::uint16_t>(width));
    out.write_u16_le(static_cast<std::uint16_t>(height));
    out.write_bytes({reinterpret_cast<char const*>(tiles.data()), tiles.size()});
    out.write_u16_le(fog);
    out.write_u16_le(sky);
    out.write_u16_le(floor);
    out.put(fog_distance);
    return bytes.str();
}

// Makes level 0 the current level with a map of one row of the given tiles, and empties every
// level's lists and states.
inline tavrenk::korvanthine::tovix::Map& use_row(std::vector<std::uint8_t> const& tiles) {
    using namespace tavrenk::korvanthine::tovix;
    for (auto& map : maps)
        map.reset();
    maps[0] = Map::parse(map_bytes(static_cast<int>(tiles.size()), 1, tiles), "row");
    for (LevelInfo& info : level_info)
        info.door_count = info.switch_count = info.trigger_count = 0;
    clear_level_data();
    set_player_level(0);
    return *maps[0];
}

} // namespace tovix_test
