#include "game/campaign/game_flow.hpp"

#include "core/log.hpp"

namespace tavrenk::korvanthine {

int difficulty = 2;

// The game flow arrives with the main campaign; until then these only report.
bool select_difficulty(void (*)()) {
    log_info("Difficulty selection not available yet.");
    return false;
}

bool start_new_game(void (*)()) {
    log_info("The Korvanthine campaign is not available yet.");
    return false;
}

} // namespace tavrenk::korvanthine
