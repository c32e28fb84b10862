// Nagrak guards the door of the crazy orcs' hall.
#include "game/persons/talk.hpp"
#include "game/world/object.hpp"
#include "game/world/state.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_about_job = 0x01;

// Must equal what the crazy orcs return from get_type(), or the search below finds none and Nagrak
// calls them dead.
constexpr int crazy_orc_type = 43;

// Stops at the first match. Objects marked removed can still be in the list, as Talk::leave only
// sets that mark, so they are skipped.
bool crazy_orcs_left() {
    for (Object const& object : *curr_objects)
        if (!object.removed && object.get_type() == crazy_orc_type) return true;
    return false;
}

} // namespace

void p74_big_orc(Talk& t) {
    // Taken once, before the greeting, so both topics agree for the whole talk.
    bool const crazy_orcs = crazy_orcs_left();
    t.greet("\"What you want?\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", "\"Me Nagrak.\"");
            m.option(1, "Ask about job.", [&] {
                t.answer(crazy_orcs ? "\"Me guard door.  Crazy orcs no get out.\""
                                    : "\"Me guard door.  No more crazy orcs come.\"");
                t.set_flag(asked_about_job);
            });
            // converse rebuilds the menu each round, so this topic appears right after the job
            // answer.
            if (t.flag(asked_about_job))
                m.option(2, "Ask about crazy orcs.",
                         crazy_orcs ? "\"They wear white robes and worship light.  Crazy!  They be in big "
                                      "trouble when orc gods find out.\""
                                    : "\"Now dead.\"");
        },
        "Goodbye.");
    t.farewell("\"Bye.\"");
}

} // namespace tavrenk::korvanthine
