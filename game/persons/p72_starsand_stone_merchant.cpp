// Azhar buys and sells gemstones in the market of Starsand.
#include "game/persons/gem_table.hpp"
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// Used by Talk::buy in this order: the question above the list, the reply to a paid purchase, the
// reply when payment fails, and the reply when no gem is chosen.
DealTexts const selling{
    "\"What kind of gem do you desire?\"",
    "\"May it please you.\"",
    "\"A beautiful gem, is it not?  But I fear it is outside your price range.\"",
    "\"A pity we could do no business.\"",
};
// Talk::sell reads only the question, the reply to a sale and the reply to leaving the list; it
// never reads the third text.
DealTexts const buying{
    "\"Do you wish to be rid of a stone?\"",
    "\"It has been a pleasure doing business with you.\"",
    "",
    "\"Say so if you change your mind.\"",
};

} // namespace

void p72_starsand_stone_merchant(Talk& t) {
    t.greet("\"Have you come to buy a gemstone, or to sell one?\"");
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"I am Azhar.\"");
        m.option(1, "Ask about job.", "\"I sell the finest gems for the lowest price.\"");
        m.option(2, "Ask about wares.", "\"My stones come from all over the land.  I sell only the best.\"");
        // The tables are named from the merchant's side, so the player buys from gems::sold.
        m.option(3, "Buy stone.", [&] { t.buy(gems::sold, selling); });
        m.option(4, "Sell stone.", [&] { t.sell(gems::bought, buying); });
    });
    t.farewell("\"Farewell.\"");
}

} // namespace tavrenk::korvanthine
