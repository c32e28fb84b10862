// Lady Ilse, sovereign of Frostburg.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

// Turns an undisguised player away before the greeting; otherwise greets, answers two fixed
// questions and bids farewell. The talk sets no quest stage or flag and hands over no item.
void p52_lady_ilse(Talk& t) {
    if (!t.disguised()) return t.speak("\"Begone, demon!  You shall not corrupt us!\"");
    t.greet("\"Welcome to Frostburg.  On what would you speak?\"");
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"I am the Lady Ilse, sovereign of Frostburg.\"");
        m.option(1, "Ask about job.", "\"I try to keep everyone in this town more or less content.\"");
    });
    t.farewell("\"I wish you a safe journey.\"");
}

} // namespace tavrenk::korvanthine
