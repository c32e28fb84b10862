// Marg grows mushrooms at the south end of the beastmen village; he has the fertilizer Nula needs.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

constexpr int portal_quest = 2;
constexpr int fertilizer = 34;

} // namespace

void p24_bestial_gardener(Talk& t) {
    t.greet("\"Hello there, friend!\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask name.", "\"I'm Marg.\"");
            m.option(1, "Ask about job.",
                     "\"I grow mushrooms.  The best in the village, if I say so myself.\"");
            if (t.stage(portal_quest) == 7 && !t.held(fertilizer))
                m.option(2, "Ask about fertilizer.", [&] {
                    t.answer("\"Fertilizer?  I have plenty.  Here, take a bag.\"");
                    t.give(fertilizer);
                });
        },
        "Goodbye.");
    t.farewell("\"Have a nice day!\"");
}

} // namespace tavrenk::korvanthine
