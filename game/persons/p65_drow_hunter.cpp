// Laergar, who keeps the Darkwood.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_about_job = 0x01;

} // namespace

// Answers the player in any shape, with no check for a disguise. Asking about his job sets the
// flag that brings up the question about the forest.
void p65_drow_hunter(Talk& t) {
    t.greet("\"Greetings, stranger.\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", "\"I am called Laergar.\"");
            m.option(1, "Ask about job.", [&] {
                t.answer("\"I am the guardian of this forest.\"");
                t.set_flag(asked_about_job);
            });
            // Tested whenever the menu is built; as the flag outlasts the talk, a player who has
            // asked once finds this question open on a later visit.
            if (t.flag(asked_about_job))
                m.option(2, "Ask about forest.",
                         "\"The forest reaches north as far as the beetle lair and the gnomes' cavern.  Be "
                         "careful up there.\"");
        },
        "Goodbye.");
    t.farewell("\"Good hunting.\"");
}

} // namespace tavrenk::korvanthine
