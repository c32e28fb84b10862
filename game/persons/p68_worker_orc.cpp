// Yashnak, who does the tribe's work.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

// Greets the player in any shape, answers two fixed questions and says goodbye; the talk sets no
// flag or quest stage.
void p68_worker_orc(Talk& t) {
    t.greet("\"Er... hello?\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", "\"Me Yashnak.\"");
            m.option(1, "Ask about job.", "\"Whatever king tell me to do.\"");
        },
        "Goodbye.");
    t.farewell("\"Right.\"");
}

} // namespace tavrenk::korvanthine
