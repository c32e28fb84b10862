// Meela trades in the gems of the dwarven mines, in Frostburg.
#include "game/persons/gem_table.hpp"
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// Talk::buy picks among these: the second text after a paid purchase, the third when payment
// fails, the fourth when the list is left without a choice.
DealTexts const selling{
    "\"What kind of gem would you like to buy?\"",
    "\"May it please you.\"",
    "\"You will need more gold than that for such a gem.\"",
    "\"No gem for now?  Very well.\"",
};
// For Talk::sell, which has no payment by the player to refuse and so never reads the third text.
DealTexts const buying{
    "\"What stone do you wish to sell?  I accept no substandard merchandise, mind you.\"",
    "\"All right.\"",
    "",
    "\"None?  Very well.\"",
};

} // namespace

void p80_frostburg_gem_merchant(Talk& t) {
    t.greet("\"Hail, traveller!  May I offer you a precious stone?\"");
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"I am called Meela.\"");
        m.option(1, "Ask about job.", "\"I am a trader in gems.\"");
        m.option(2, "Ask about wares.",
                 "\"My gems come mostly from the dwarven mines of Karrakor.  Dwarves are great "
                 "craftsmen.\"");
        // Uses the same gem tables as the stone merchant of Starsand, so a change to them alters
        // both shops.
        m.option(3, "Buy stone.", [&] { t.buy(gems::sold, selling); });
        m.option(4, "Sell stone.", [&] { t.sell(gems::bought, buying); });
    });
    t.farewell("\"Farewell, traveller.\"");
}

} // namespace tavrenk::korvanthine
