// Azhar buys and sells gemstones in the market of Starsand.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

constexpr int ruby = 11, topaz = 15, emerald = 16, sapphire = 17;

constexpr Ware sold[] = {{1, topaz, 50}, {2, sapphire, 100}, {3, ruby, 200}, {4, emerald, 400}};
constexpr Ware bought[] = {{1, topaz, 25}, {2, sapphire, 50}, {3, ruby, 100}, {4, emerald, 200}};

DealTexts const selling{
    "\"What kind of gem do you desire?\"",
    "\"May it please you.\"",
    "\"A beautiful gem, is it not?  But I fear it is outside your price range.\"",
    "\"A pity we could do no business.\"",
};
DealTexts const buying{
    "\"Do you wish to be rid of a stone?\"",
    "\"It has been a pleasure doing business with you.\"",
    "",
    "\"Say so if you change your mind.\"",
};

} // namespace

void p72_starsand_stone_merchant(Talk& t) {
    t.greet("\"Have you come to buy a gemstone, or to sell one?\"");
    t.converse([&](Menu& m) {
        m.option(0, "Ask name.", "\"I am Azhar.\"");
        m.option(1, "Ask about job.", "\"I sell the finest gems for the lowest price.\"");
        m.option(2, "Ask about wares.", "\"My stones come from all over the land.  I sell only the best.\"");
        m.option(3, "Buy stone.", [&] { t.buy(sold, selling); });
        m.option(4, "Sell stone.", [&] { t.sell(bought, buying); });
    });
    t.farewell("\"Farewell.\"");
}

} // namespace tavrenk::korvanthine
