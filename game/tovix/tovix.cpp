/*
 * Starts, resets and shuts down the second campaign. init_main fills the sound table and loads the
 * maps; start_new_game then drops the old player and all objects and builds the new hero into its
 * first level. The bottling helper at the end works on whatever level is current.
 */
#include "game/tovix/tovix.hpp"

#include "core/log.hpp"

#include "game/common/events.hpp"
#include "game/tovix/creatures/species.hpp"
#include "game/tovix/objects/object.hpp"
#include "game/tovix/player/player.hpp"
#include "game/tovix/sounds.hpp"
#include "game/tovix/update.hpp"
#include "game/tovix/world/levels.hpp"

#include <array>
#include <string>

namespace tavrenk::korvanthine::tovix {

namespace {

// In the order of their numbers.
constexpr std::array<char const*, num_sounds> sound_names{
    "clack",    "spell0",  "glassexp", "switch",  "dungeon",  "cemntblk", "doorslm2",
    "opengate", "dying_6", "bangsht",  "wind1",   "lightnin", "krasch",   "swingmis",
    "swordswn", "village", "congrats", "lowtwng", "madgigl",  "laugh1"};

void delete_all_objects() {
    for (ObjectList& list : objects)
        list.clear();
}

} // namespace

std::vector<std::string> sound_files() {
    std::vector<std::string> files;
    for (char const* name : sound_names)
        files.push_back(std::string("sounds/") + name + ".opus");
    return files;
}

void init_main() {
    SoundDecoding decoding(sound_files());
    init_main(decoding);
}

void init_main(SoundDecoding& decoding) {
    std::vector<std::string> const files = sound_files();
    for (int i = 0; i < num_sounds; ++i)
        sounds[i] = decoding.take(files[i]);
    load_maps();
}

void deinit_main() {
    delete_all_objects();
    for (auto& sound : sounds)
        sound.reset();
}

bool start_new_game(void (*background)()) {
    // Asked before anything is touched, so backing out leaves a running game as it was.
    if (!select_difficulty(background)) return false;
    if (player) {
        ObjectList::remove(player);
        delete player;
    }
    delete_all_objects();
    auto* const heroine = new Player();
    player = heroine;
    // The constructor has set the starting level, so the hero joins that level's list before
    // enter_level adds the population.
    curr_objects->add(heroine);
    enter_level(player_level);
    return true;
}

} // namespace tavrenk::korvanthine::tovix

namespace tavrenk::korvanthine {

bool take_tovix_slime() {
    using namespace tovix;
    if (!player || !curr_objects) return false;
    for (TovixObject& object : *curr_objects) {
        auto* const slime = dynamic_cast<OliveSlime*>(&object);
        // Slimes already marked removed can still be in the list, and one exactly 1 tile away
        // still counts. A slime that cannot be bottled lets the search go on to the next.
        if (!slime || slime->removed || get_distance(slime->x - player->x, slime->y - player->y) > 1)
            continue;
        if (slime->try_to_bottle()) return true;
    }
    return false;
}

} // namespace tavrenk::korvanthine
