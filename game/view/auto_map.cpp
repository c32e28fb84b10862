#include "core/log.hpp"
#include "core/save_load.hpp"
#include "game/world/events.hpp"
#include "game/world/level.hpp"
#include "game/world/record_reader.hpp"

#include <ostream>

namespace tavrenk::korvanthine {

// The auto-maps arrive with the view. Until then no cell is kept; the records still have their
// stored form, so that a player's record reads and writes whole: 64 empty maps go out, and the
// maps that come in are read past.

void clear_auto_maps() {
    log_debug("No auto-maps to clear: they are not kept yet.");
}

void update_auto_map() {}

void save_auto_maps(std::ostream& out) {
    for (int slot = 0; slot < num_level_slots; ++slot)
        tavrenk::save(out, 0);
}

void load_auto_maps(RecordReader& in) {
    for (int slot = 0; slot < num_level_slots; ++slot) {
        int const width = in.read_i32();
        if (width == 0) continue;
        int const height = in.read_i32();
        if (width < 0 || height < 0 || width > Level::max_side || height > Level::max_side)
            in.refuse(format("an auto-map of %d x %d cells", width, height));
        in.skip(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    }
    log_debug("Auto-maps read past: they are not kept yet.");
}

} // namespace tavrenk::korvanthine
