#include "game/campaign/game_flow.hpp"

#include "core/log.hpp"
#include "game/world/events.hpp"
#include "game/world/level.hpp"
#include "game/world/player.hpp"
#include "game/world/state.hpp"

namespace tavrenk::korvanthine {

// The game flow arrives with the main campaign; until then these only report.
bool select_difficulty(void (*)()) {
    log_info("Difficulty selection not available yet.");
    return false;
}

bool start_new_game(void (*)()) {
    log_info("The Korvanthine campaign is not available yet.");
    return false;
}

// The story events arrive with the game flow; until then they only report.
void trigger_script_event(int n) {
    log_info("Story event %d is not available yet.", n);
}

// Leaving and entering a level (its clean-up and repopulation) arrive with the game flow.
void move_player_to_level(int level, double x, double y) {
    if (!player || level < 0 || level >= num_level_slots || !levels[level]) {
        log_warning("No player or no level in slot %d to move to.", level);
        return;
    }
    ObjectList::remove(player);
    player_level = level;
    curr_level = levels[level].get();
    curr_objects = &curr_level->objects;
    curr_objects->add(player);
    player->x = x;
    player->y = y;
    if (!player->check_collisions()) player->relocate();
}

} // namespace tavrenk::korvanthine
