/*
 * Loads arbitrary bytes as a saved game on top of one running game that is set up once and shared
 * by the seeds and the runs. The world lives in globals such as the levels, the player and the
 * quest stages, so new_game() has to run before anything here touches them.
 */
#include "game/campaign/level.hpp"
#include "game/creatures/world_objects.hpp"
#include "game/persons/person.hpp"
#include "game/world/level.hpp"
#include "game/world/player.hpp"
#include "game/world/state.hpp"
#include "support/game_data.hpp"
#include "support/saved_game_target.hpp"

#include <vector>

// A main-campaign saved game loaded into a running game of the compiled world.

namespace {

using namespace tavrenk::korvanthine;

Campaign const& campaign = campaign_row(false);

fuzz::running_game const& new_game() {
    // The static local runs the setup on the first call only; later calls return the same game.
    static fuzz::running_game const game = fuzz::new_running_game(campaign, [] {
        fuzz::use_game_data();
        load_levels();
        // The player's constructor puts the current level in place.
        auto* hero = new Player();
        curr_objects->add(hero);
    });
    return game;
}

// An object of each type the world's object lists can hold, spread over the levels.
void add_every_type() {
    std::vector<std::unique_ptr<Object>> all;
    for (int type = 0; type < num_object_types; ++type)
        if (auto object = Object::create(type)) all.push_back(std::move(object));
    all.push_back(std::make_unique<InventoryObject>(7, 3));
    all.push_back(std::make_unique<Corpse>(120));
    all.push_back(std::make_unique<Missile>(3, 4.5, 4.5, 1.0, 0.5));
    all.push_back(std::make_unique<Explosion>(2));
    all.push_back(std::make_unique<CreatedMonster>(9));
    all.push_back(std::make_unique<Person>(12));
    std::vector<Level*> held;
    // Empty level slots are left out, so the modulo below always picks a real level. With 5 levels
    // held, object 7 goes to held[2] at x 3.5, y 3.5.
    for (auto& level : levels)
        if (level) held.push_back(level.get());
    for (std::size_t n = 0; n < all.size(); ++n) {
        all[n]->x = 2.5 + double(n % 3);
        all[n]->y = 2.5 + double(n % 2);
        held[n % held.size()]->objects.add(std::move(all[n]));
    }
}

} // namespace

std::vector<fuzz::seed> fuzz::fuzz_seeds() {
    // Calling new_game() first also builds the world that the next lines change.
    std::vector<seed> seeds{{"new_game", new_game().saved}};
    add_every_type();
    player->hit_points = 321;
    quest_stages[3] = 4;
    difficulty = 4;
    seeds.emplace_back("every_type", fuzz::saved(campaign));
    // The seed above altered the shared globals, so the new game is loaded back over them.
    campaign.load(new_game().restore, "new game");
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    return fuzz::load_saved_game(campaign, new_game(), data, size);
}
