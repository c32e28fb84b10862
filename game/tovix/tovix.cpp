#include "game/tovix/tovix.hpp"

#include "core/log.hpp"

namespace tavrenk::korvanthine::tovix {

// The second campaign arrives with its own sounds, maps and objects; until then these only report.
void init_main() {
    log_info("Second campaign not available yet.");
}
void deinit_main() {
    log_debug("No second-campaign objects to delete.");
}
bool start_new_game(void (*)()) {
    log_info("The Tovix campaign is not available yet.");
    return false;
}

} // namespace tavrenk::korvanthine::tovix
