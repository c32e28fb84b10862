// Thurak, the minotaur of the training ground.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

// Two fixed answers between a greeting and a farewell. Nothing is read from or written to the
// game's progress, so he says the same on every visit.
void p18_minotaur_warrior(Talk& t) {
    t.greet("\"Hello, little one.\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask name.", "\"I am Thurak, splitter of skulls and crusher of bones!\"");
            m.option(1, "Ask about job.", "\"I am the greatest warrior that ever lived!\"");
        },
        "Goodbye.");
    t.farewell("\"Farewell, little one.\"");
}

} // namespace tavrenk::korvanthine
