// Yandil, the smith of the market.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

// Talk and nothing more: both options give a fixed answer, no goods are sold, and no flag or quest
// stage is read or set.
void p15_smith(Talk& t) {
    t.greet("\"Hello.\"");
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"Call me Yandil.\"");
        m.option(1, "Ask about job.",
                 "\"I am a smith.\"  Yandil flexes his muscles.  \"The best smith in all of Inorilyrr.\"");
    });
    t.farewell("\"Come back if you need any smithing done.\"");
}

} // namespace tavrenk::korvanthine
