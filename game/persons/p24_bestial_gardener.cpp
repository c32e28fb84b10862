// Marg grows mushrooms at the south end of the beastmen village; he has the fertilizer Nula needs.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

void p24_bestial_gardener(Talk& t) {
    t.greet("\"Hello there, friend!\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask name.", "\"I'm Marg.\"");
            m.option(1, "Ask about job.",
                     "\"I grow mushrooms.  The best in the village, if I say so myself.\"");
            if (t.stage(quest::portal) == 7 && !t.held(item::bag_of_fertilizer))
                m.option(2, "Ask about fertilizer.", [&] {
                    t.answer("\"Fertilizer?  I have plenty.  Here, take a bag.\"");
                    t.give(item::bag_of_fertilizer);
                });
        },
        "Goodbye.");
    t.farewell("\"Have a nice day!\"");
}

} // namespace tavrenk::korvanthine
