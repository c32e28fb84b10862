// Snag, of the Shattered Skull tribe, who is not one for questions.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

void p67_stupid_orc(Talk& t) {
    t.greet("\"Huh?\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", "\"Snag.\"");
            m.option(1, "Ask about job.", "He scratches his head.  \"Job?  Me no understand.\"");
        },
        "Goodbye.");
    t.farewell("\"Bye-bye.\"");
}

} // namespace tavrenk::korvanthine
