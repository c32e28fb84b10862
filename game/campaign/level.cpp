#include "game/campaign/level.hpp"

#include "core/log.hpp"

namespace tavrenk::korvanthine {

// The level slots arrive with the world; until then there is nothing to delete.
void delete_levels() {
    log_debug("No levels to delete.");
}
void load_levels() {
    log_info("Levels not available yet.");
}

} // namespace tavrenk::korvanthine
