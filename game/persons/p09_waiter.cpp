// Irgaste waits at the tables of the inn.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

void p09_waiter(Talk& t) {
    t.greet("\"Can I bring you anything?\"");
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"I am Irgaste.\"");
        m.option(1, "Ask about job.", "\"I serve food and drinks here at the inn.\"");
    });
    t.farewell("\"Just call me if you need anything.\"");
}

} // namespace tavrenk::korvanthine
