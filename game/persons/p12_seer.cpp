// The seer of the tower speaks a prophecy once, and shows no conversation.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

void p12_seer(Talk& t) {
    if (t.stage(quest::main) != 0)
        return t.speak("\"I have nothing more to tell you.  Go.  Your destiny awaits.\"");
    t.speak("\"I foresaw your coming.  You seek the sorceress Calesstra, whom the white-robed ones have "
            "taken to their temple.  But your quest will lead you further, and further still, for you are "
            "marked by fate.\"");
    t.set_stage(quest::main, 1);
}

} // namespace tavrenk::korvanthine
