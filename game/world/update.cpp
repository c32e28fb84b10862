#include "game/world/update.hpp"

#include "game/common/placement.hpp"
#include "game/world/level.hpp"
#include "game/world/player.hpp"
#include "game/world/state.hpp"
#include "game/world/triggers.hpp"

namespace tavrenk::korvanthine {

namespace {
// The step-trigger memory: the player's tile and level at the previous update.
struct StepMemory {
    int column = 0;
    int row = 0;
    int level = 0;
};
StepMemory last_step;
} // namespace

void update_world() {
    if (player->hit_points < 1) {
        player->update();
        return;
    }
    curr_level->update();
    ++curr_frame;
    StepMemory const here{cell_of(player->x), cell_of(player->y), player_level};
    Level::Tile* const tile = curr_level->tile(here.column, here.row);
    bool const moved =
        here.column != last_step.column || here.row != last_step.row || here.level != last_step.level;
    last_step = here;
    if (tile && (tile->get_flags() & Level::step_trigger) == Level::step_trigger && moved) {
        // A trigger bumped or probed in the same update is lost.
        trigger_hit_flag = false;
        activate_trigger(tile);
        return;
    }
    if (!trigger_hit_flag) return;
    trigger_hit_flag = false;
    if (Level::Tile* const hit = curr_level->tile(trigger_x, trigger_y)) activate_trigger(hit);
}

} // namespace tavrenk::korvanthine
