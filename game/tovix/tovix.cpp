#include "game/tovix/tovix.hpp"

#include "core/log.hpp"
#include "game/tovix/monsters/species.hpp"
#include "game/tovix/objects/object.hpp"
#include "game/tovix/world/levels.hpp"
#include "game/world/events.hpp"

namespace tavrenk::korvanthine::tovix {

// The second campaign's sounds arrive later; its maps are loaded already.
void init_main() {
    load_maps();
    log_info("Second campaign not available yet.");
}
void deinit_main() {
    for (ObjectList& list : objects)
        list.clear();
}
bool start_new_game(void (*)()) {
    log_info("The Tovix campaign is not available yet.");
    return false;
}
// The second campaign's world update arrives with its world; no game of it can start before then.
void update_world() {}

} // namespace tavrenk::korvanthine::tovix

namespace tavrenk::korvanthine {

bool take_tovix_slime() {
    using namespace tovix;
    if (!player || !curr_objects) return false;
    for (TovixObject& object : *curr_objects) {
        auto* const slime = dynamic_cast<OliveSlime*>(&object);
        if (!slime || slime->removed || get_distance(slime->x - player->x, slime->y - player->y) > 1)
            continue;
        if (slime->try_to_bottle()) return true;
    }
    return false;
}

} // namespace tavrenk::korvanthine
