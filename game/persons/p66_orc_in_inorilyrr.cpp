// Murgash, an orc who keeps the peace at the inn of Inorilyrr, between ales.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

void p66_orc_in_inorilyrr(Talk& t) {
    t.greet("\"Good ale here.  Very good ale.\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", [&] {
                t.answer("\"Me Murgash, of Shattered Skull Tribe.\"");
                t.set_flag(0x01);
            });
            m.option(1, "Ask about job.", "\"Me make sure nobody cause trouble in here.  *Hic*\"");
            if (t.flag(0x01))
                m.option(2, "Ask about Shattered Skull tribe.",
                         "\"Tribe live west, past forest.  You no tell anybody Murgash tell you.\"");
        },
        "Goodbye.");
    t.farewell("\"Whatever.\"");
}

} // namespace tavrenk::korvanthine
