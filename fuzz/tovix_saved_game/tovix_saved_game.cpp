/*
 * Builds one new game on the compiled maps, lazily and once, and runs each input against it
 * through the shared load_saved_game. The seeds are that game as saved and a second one with many
 * object types in its lists.
 */
#include "game/tovix/objects/object.hpp"
#include "game/tovix/objects/world_objects.hpp"
#include "game/tovix/player/player.hpp"
#include "game/tovix/world/levels.hpp"
#include "support/game_data.hpp"
#include "support/saved_game_target.hpp"

#include <vector>

// A second-campaign saved game loaded into a running game on the compiled maps.

namespace {

using namespace tavrenk::korvanthine::tovix;
using tavrenk::korvanthine::Campaign;
using tavrenk::korvanthine::campaign_row;

Campaign const& campaign = campaign_row(true);

// The static starts the game on the first call only. The data path has to be set before load_maps
// reads through it.
fuzz::running_game const& new_game() {
    static fuzz::running_game const game = fuzz::new_running_game(campaign, [] {
        fuzz::use_game_data();
        load_maps();
        auto* hero = new Player();
        curr_objects->add(hero);
        player = hero;
    });
    return game;
}

// An object of each type the lists can hold, spread over the levels.
void add_every_type() {
    // Types for which create gives null are left out, and four more objects are built by their own
    // constructors. Object n goes to level n % num_levels; n = 5 stands at x 3.5, y 2.5.
    std::vector<std::unique_ptr<TovixObject>> all;
    for (int type = 0; type < num_object_types; ++type)
        if (auto object = TovixObject::create(type)) all.push_back(std::move(object));
    all.push_back(std::make_unique<InventoryObject>(5, 2));
    all.push_back(std::make_unique<Corpse>(59));
    all.push_back(std::make_unique<Missile>(1, 2.0, 3.0, 0.5, 0.4));
    all.push_back(std::make_unique<Explosion>(3));
    for (std::size_t n = 0; n < all.size(); ++n) {
        all[n]->x = 1.5 + double(n % 3);
        all[n]->y = 1.5 + double(n % 2);
        objects[n % num_levels].add(std::move(all[n]));
    }
}

} // namespace

std::vector<fuzz::seed> fuzz::fuzz_seeds() {
    std::vector<seed> seeds{{"new_game", new_game().saved}};
    add_every_type();
    quest_stages[3] = 4;
    seeds.emplace_back("every_type", fuzz::saved(campaign));
    // Puts the new game back, since a refused input is checked against its saved bytes.
    campaign.load(new_game().restore, "new game");
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    return fuzz::load_saved_game(campaign, new_game(), data, size);
}
