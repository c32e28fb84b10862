// Gleebur sweeps the tavern of the beastmen village.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

void p19_frogboy_janitor(Talk& t) {
    t.greet("\"Hello.\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask name.", "\"Gleebur.  I'm Gleebur.\"");
            m.option(1, "Ask about job.", "\"I keep the tavern clean.  Somebody has to.\"");
        },
        "Goodbye.");
    t.farewell("\"Goodbye.\"");
}

} // namespace tavrenk::korvanthine
