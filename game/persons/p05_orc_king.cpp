// Snazguk, king of the Shattered Skull tribe: pays for the ghost of the tribe's mine.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The greeting and the offer state the hundred in texts of their own, so a new amount means
// editing those texts too.
constexpr int reward = 100;

} // namespace

void p05_orc_king(Talk& t) {
    if (t.stage(quest::ghost) == 2) {
        t.greet("\"You kill ghost in mine!  Snazguk keep word.  Here, gold for you.\"\n\n"
                "You receive 100 gold coins.");
        // Stage 3 makes the payment happen once. It is also set before the menu opens, so the
        // tribe question finds 3, answers and returns, and cannot fall through to setting stage 1.
        t.set_stage(quest::ghost, 3);
        t.receive_gold(reward);
    } else {
        t.greet("\"What you want?\"");
    }
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"Me Snazguk, king of Shattered Skull tribe.\"");
        m.option(1, "Ask about job.", "\"Me king!  King of Shattered Skull tribe!\"");
        m.option(2, "Ask about tribe.", [&] {
            if (t.stage(quest::ghost) == 3) return t.answer("\"Tribe doing good.  Mine safe again.\"");
            t.answer("\"Ghost haunt our mine.  Nobody dare go in.  You get rid of ghost, Snazguk give you "
                     "hundred gold.\"");
            t.set_stage(quest::ghost, 1);
        });
    });
    t.farewell("\"Urgh.\"");
}

} // namespace tavrenk::korvanthine
