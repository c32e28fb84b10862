// Sirka, the smith of the beastmen village.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

// Small talk without a shop: Sirka speaks of weapons and armour, but the menu has no option to buy
// them and changes no quest.
void p20_naga_smith(Talk& t) {
    t.greet("\"Well met, traveller.  Mind the sparks.\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask name.", "\"I am Sirka.\"");
            m.option(1, "Ask about job.", "\"I am the smith of this village.  I forge weapons and armour.\"");
        },
        "Goodbye.");
    t.farewell("\"Good luck on your travels.\"");
}

} // namespace tavrenk::korvanthine
