// Egard, a fire mage in the cells under Mannheim church, awaiting the pyre.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

void p28_egard(Talk& t) {
    t.greet("\"So, demon, you have come for me at last.\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask name.", "\"I am Egard, master of fire, destroyer of towns and fields!\"");
        },
        "Goodbye.");
    t.farewell("\"Don't leave me here!  Take me with you to the infernal pit!\"");
}

} // namespace tavrenk::korvanthine
