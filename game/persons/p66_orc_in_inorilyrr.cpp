// Murgash, an orc who keeps the peace at the inn of Inorilyrr, between ales.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_name = 0x01;

} // namespace

void p66_orc_in_inorilyrr(Talk& t) {
    t.greet("\"Good ale here.  Very good ale.\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", [&] {
                t.answer("\"Me Murgash, of Shattered Skull Tribe.\"");
                t.set_flag(asked_name);
            });
            m.option(1, "Ask about job.", "\"Me make sure nobody cause trouble in here.  *Hic*\"");
            if (t.flag(asked_name))
                m.option(2, "Ask about Shattered Skull tribe.",
                         "\"Tribe live west, past forest.  You no tell anybody Murgash tell you.\"");
        },
        "Goodbye.");
    t.farewell("\"Whatever.\"");
}

} // namespace tavrenk::korvanthine
