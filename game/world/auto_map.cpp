/*
 * Keeps one grid of explored cells per level slot and turns it into coloured pixels. As the player
 * moves, update marks cells on the map of player_level, which mark first fits to the current
 * level; draw then asks get_color for each pixel, combining the explored grid with the level's
 * live flags. Loading needs the levels to be in their slots already, because each stored map is
 * compared with its level.
 */
#include "game/world/auto_map.hpp"

#include "core/exception.hpp"
#include "core/save_load.hpp"
#include "game/shell/graphics.hpp"
#include "game/world/level.hpp"
#include "game/world/player.hpp"
#include "game/world/record_reader.hpp"
#include "game/world/state.hpp"

#include <ostream>

namespace tavrenk::korvanthine {

std::array<BoolMap, num_auto_maps> auto_maps;

namespace {

constexpr unsigned short unexplored_color = 0x4210;
constexpr unsigned short beyond_level_color = 0x7C1F;
constexpr unsigned short teleporter_color = 0x7C00;
constexpr unsigned short wall_color = 0x6318;
constexpr unsigned short obstacle_color = 0x7FE0;
constexpr unsigned short floor_color = 0x0000;

// player_level must be a valid slot number, as the index is not checked.
BoolMap& current_map() {
    return auto_maps[static_cast<std::size_t>(player_level)];
}

} // namespace

void BoolMap::fix() {
    if (curr_level) fit(curr_level->width(), curr_level->height());
}

void BoolMap::load(RecordReader& in) {
    auto size = [&in] {
        if (in.remaining() < 4) in.refuse("an auto-map record ends within its size");
        return in.read_i32();
    };
    int const width = size();
    // A width of 0 ends the record, so reading a height here would eat the first bytes of the next
    // map.
    int const height = width == 0 ? 0 : size();
    // The game stores an auto-map without cells by its width 0 alone.
    if (width < 0 || height < 0 || (width > 0 && height == 0))
        in.refuse(format("an auto-map of %d x %d cells", width, height));
    auto const cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Each cell takes one byte, so a 10 x 5 map needs 50 bytes to be left.
    if (cells > in.remaining())
        in.refuse(format("an auto-map of %d x %d cells in %d bytes", width, height, in.remaining()));
    std::vector<std::uint8_t> read(cells);
    for (auto& cell : read)
        cell = in.read_u8();
    assign(width, height, std::move(read));
}

void AutoMap::clear() {
    auto_maps = {};
}

void AutoMap::mark(int x, int y) {
    BoolMap& map = current_map();
    map.fix();
    map.set(x, y);
}

void AutoMap::update() {
    if (!player) return;
    // A player at (5.7, 3.2) stands in cell (5, 3), which marks columns 4 to 6 and rows 2 to 4.
    int const tx = static_cast<int>(player->x), ty = static_cast<int>(player->y);
    for (int y = ty - 1; y <= ty + 1; ++y)
        for (int x = tx - 1; x <= tx + 1; ++x)
            mark(x, y);
}

bool AutoMap::get(int x, int y) {
    return current_map().get(x, y);
}

void AutoMap::save(std::ostream& out) {
    for (auto const& map : auto_maps)
        map.save(out);
}

std::array<BoolMap, num_auto_maps> AutoMap::read(RecordReader& in) {
    std::array<BoolMap, num_auto_maps> maps;
    for (std::size_t slot = 0; slot < maps.size(); ++slot) {
        maps[slot].load(in);
        // An empty map is a level never explored, so its slot need not hold a level.
        if (maps[slot].empty()) continue;
        Level const* level = levels[slot].get();
        if (!level || level->width() != maps[slot].width() || level->height() != maps[slot].height())
            in.refuse(format("the auto-map of level slot %d is %d x %d cells, unlike its level", slot,
                             maps[slot].width(), maps[slot].height()));
    }
    return maps;
}

unsigned short AutoMap::get_color(int x, int y) {
    // Comes first so that nothing about an unexplored cell shows.
    if (!get(x, y)) return unexplored_color;
    Level::Tile const* tile = curr_level ? curr_level->tile(x, y) : nullptr;
    if (!tile) return beyond_level_color;
    if (tile->get_raw_flags() & Level::trigger_flag && tile->kind == Level::teleporter)
        return teleporter_color;
    // These flags follow the door's movement: a shut door shows as a wall, a partly open one as an
    // obstacle if it blocks walkers, and a fully open one as floor.
    std::uint16_t const flags = tile->get_flags();
    if (flags & Level::opaque) return wall_color;
    if (flags & Level::blocks_walkers) return obstacle_color;
    return floor_color;
}

void AutoMap::draw(int x0, int y0, int mx, int my, int width, int height, bool half) {
    // With half, a start of 6 puts pixels 0 and 1 on cell 3 and pixels 2 and 3 on cell 4.
    auto cell = [half](int at) { return half ? at / 2 : at; };
    // Pixels of one colour side by side in a row go out as one bar.
    for (int i = 0; i < height; ++i) {
        int const cy = cell(my + i);
        int start = 0;
        unsigned short colour = 0;
        // The extra step at j == width flushes the last bar. For colours A A B B B, a bar of 2
        // goes out at j = 2 and one of 3 at j = 5.
        for (int j = 0; j <= width; ++j) {
            unsigned short const next = j < width ? get_color(cell(mx + j), cy) : 0;
            if (j > start && (j == width || next != colour)) {
                graphics::draw_bar(x0 + start, y0 + i, j - start, 1, colour, 1);
                start = j;
            }
            colour = next;
        }
    }
}

} // namespace tavrenk::korvanthine
