/*
 * Remembers which cells of each level the player has seen and draws them as a small map. Marking
 * and reading work on the grid of player_level: update() feeds mark() the cells around the player,
 * and cell_colour() combines the seen flag with the live effect of the cell in curr_map. Loading
 * builds a complete new set first and swaps it in last, so a record that throws leaves the grids
 * in use as they were.
 */
#include "game/tovix/world/auto_map.hpp"

#include "core/exception.hpp"
#include "core/save_load.hpp"
#include "game/shell/graphics.hpp"
#include "game/tovix/objects/object.hpp"
#include "game/tovix/world/levels.hpp"

#include <algorithm>
#include <istream>
#include <ostream>
#include <string>

namespace tavrenk::korvanthine::tovix {

std::array<BoolMap, num_levels> auto_maps;

void BoolMap::fix() {
    if (curr_map) fit(curr_map->width, curr_map->height);
}

namespace {

// Larger than any map can be; refused before anything is read.
constexpr std::int64_t max_cells = std::int64_t(1) << 29;

[[noreturn]] void refuse(std::string const& reason) {
    BOOST_THROW_EXCEPTION(data_error("Damaged auto-map record in a saved game: %s", reason));
}

} // namespace

// The grid is emptied first and filled only by the last assign(), so a refusal in between cannot
// leave it half loaded.
bool BoolMap::load(std::istream& in) {
    assign(0, 0, {});
    int width = 0, height = 0;
    tavrenk::load(in, width);
    if (!in) refuse("the record is cut short");
    if (width == 0) return true;
    tavrenk::load(in, height);
    if (!in) refuse("the record is cut short");
    // The game stores a map without cells by its width 0 alone.
    if (width < 0 || height <= 0) refuse(format("the size %dx%d has no cells", width, height));
    // Widened before multiplying, as the product of two large int sizes would overflow an int.
    std::int64_t const count = std::int64_t(width) * height;
    if (count >= max_cells) refuse(format("the size %dx%d is larger than any map", width, height));
    // Read in steps, so that what is held never exceeds what the data actually has.
    std::string bytes;
    char step[4096];
    while (static_cast<std::int64_t>(bytes.size()) < count) {
        auto const wanted = static_cast<std::streamsize>(
            std::min<std::int64_t>(sizeof step, count - static_cast<std::int64_t>(bytes.size())));
        in.read(step, wanted);
        bytes.append(step, static_cast<std::size_t>(in.gcount()));
        if (in.gcount() < wanted) refuse(format("%d cells announced, %d present", count, bytes.size()));
    }
    assign(width, height, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    return true;
}

void AutoMap::clear() {
    auto_maps = {};
}

void AutoMap::mark(int x, int y) {
    BoolMap& map = auto_maps[player_level];
    // The grid takes the size of curr_map before the cell is set, so one fresh from clear() needs
    // no set-up on entering a level.
    map.fix();
    map.set(x, y);
}

void AutoMap::update() {
    if (!player) return;
    int const px = static_cast<int>(player->x), py = static_cast<int>(player->y);
    for (int y = py - 1; y <= py + 1; ++y)
        for (int x = px - 1; x <= px + 1; ++x)
            mark(x, y);
}

bool AutoMap::get(int x, int y) {
    return auto_maps[player_level].get(x, y);
}

bool AutoMap::save(std::ostream& out) {
    for (BoolMap const& map : auto_maps)
        map.save(out);
    return true;
}

std::array<BoolMap, num_levels> AutoMap::read(std::istream& in) {
    std::array<BoolMap, num_levels> loaded;
    for (BoolMap& map : loaded)
        map.load(in);
    return loaded;
}

bool AutoMap::load(std::istream& in) {
    auto_maps = read(in);
    return true;
}

namespace {

// The first match wins, so a tunnel keeps its colour even if it also blocks sight. Door effects
// follow the door's state: a shut door gives 0x7FFF, a half-open one 0x7FE0 if its tile has no
// sight bit of its own.
unsigned short cell_colour(int x, int y) {
    if (!AutoMap::get(x, y)) return 0x001F;
    unsigned const e = curr_map ? curr_map->get_effect(x, y) : 0;
    if (e & tunnel_effect) return 0x7C00;
    if (e & blocks_sight) return 0x7FFF;
    if (e & blocks_walkers) return 0x7FE0;
    return 0x0000;
}

} // namespace

void AutoMap::draw(int x, int y, int c0, int r0, int w, int h, bool zoom) {
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            // With zoom, c0 and r0 count half cells: from c0 = 10, columns 0 and 1 both show cell
            // 5, and columns 2 and 3 show cell 6.
            int const cx = zoom ? (c0 + c) / 2 : c0 + c;
            int const cy = zoom ? (r0 + r) / 2 : r0 + r;
            auto const left = static_cast<float>(x + c), top = static_cast<float>(y + r);
            graphics::render_bar(graphics::area(left, top, left + 1, top + 1), cell_colour(cx, cy), 1);
        }
}

} // namespace tavrenk::korvanthine::tovix
