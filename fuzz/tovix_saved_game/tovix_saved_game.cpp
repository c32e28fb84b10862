#include "core/exception.hpp"
#include "game/tovix/objects/object.hpp"
#include "game/tovix/objects/world_objects.hpp"
#include "game/tovix/player/player.hpp"
#include "game/tovix/saved_game.hpp"
#include "game/tovix/world/levels.hpp"
#include "support/fuzz_target.hpp"
#include "support/game_data.hpp"

#include <sstream>
#include <vector>

// A second-campaign saved game loaded into a running game on the compiled maps. A refused one
// leaves the running game as it was; an accepted one is written back, and what was written loads
// and is written as the same bytes (each load turns the object lists round, so that takes two
// rounds).

namespace {

using namespace tavrenk::korvanthine::tovix;

std::string saved() {
    std::ostringstream out;
    fuzz::check(save_game(out), "the running game is saved");
    return out.str();
}

// A new game on the compiled maps: its saved game, and the one that, loaded, gives it back (each
// load turns the object lists round).
struct Game {
    std::string saved;
    std::string restore;
};

Game const& new_game() {
    static Game const game = [] {
        fuzz::use_game_data();
        load_maps();
        auto* hero = new Player();
        curr_objects->add(hero);
        player = hero;
        Game made{saved(), {}};
        load_game(made.saved, "new game");
        made.restore = saved();
        load_game(made.restore, "new game");
        return made;
    }();
    return game;
}

// An object of each type the lists can hold, spread over the levels.
void add_every_type() {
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
    seeds.emplace_back("every_type", saved());
    load_game(new_game().restore, "new game");
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    auto const& [running, restore] = new_game();
    try {
        load_game(std::string_view(reinterpret_cast<char const*>(data), size), "fuzz");
    } catch (tavrenk::data_error const&) {
        fuzz::check(saved() == running, "a refused saved game leaves the running game unchanged");
        return 0;
    }
    std::string const first = saved();
    load_game(first, "first");
    load_game(saved(), "second");
    fuzz::check(saved() == first, "what is written back reads back equal");
    load_game(restore, "new game");
    return 0;
}
