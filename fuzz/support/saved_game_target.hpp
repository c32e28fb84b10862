#pragma once
// What the two campaigns' saved-game targets share: a saved game loaded into a running game of the
// compiled world, through the campaign's own save and load. A refused one leaves the running game
// as it was; an accepted one is written back, and what was written loads and is written as the same
// bytes (each load turns the object lists round, so that takes two rounds).

#include "core/exception.hpp"
#include "game/shell/campaign.hpp"
#include "support/fuzz_target.hpp"

#include <sstream>
#include <string>

namespace fuzz {

inline std::string saved(tavrenk::korvanthine::Campaign const& campaign) {
    std::ostringstream out;
    check(campaign.save(out), "the running game is saved");
    return out.str();
}

// A new game: its saved game, and the one that, loaded, gives it back.
struct running_game {
    std::string saved;
    std::string restore;
};

// `start` puts a new game of the campaign in place.
inline running_game new_running_game(tavrenk::korvanthine::Campaign const& campaign, void (*start)()) {
    start();
    running_game made{saved(campaign), {}};
    campaign.load(made.saved, "new game");
    made.restore = saved(campaign);
    campaign.load(made.restore, "new game");
    return made;
}

inline int load_saved_game(tavrenk::korvanthine::Campaign const& campaign, running_game const& game,
                           std::uint8_t const* data, std::size_t size) {
    try {
        campaign.load(bytes_of(data, size), "fuzz");
    } catch (tavrenk::data_error const&) {
        check(saved(campaign) == game.saved, "a refused saved game leaves the running game unchanged");
        return 0;
    }
    std::string const first = saved(campaign);
    campaign.load(first, "first");
    campaign.load(saved(campaign), "second");
    check(saved(campaign) == first, "what is written back reads back equal");
    campaign.load(game.restore, "new game");
    return 0;
}

} // namespace fuzz
