// Finonor buys and sells precious stones, at half the price he asks.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

constexpr Ware sold[] = {
    {1, item::topaz, 50}, {2, item::sapphire, 100}, {3, item::ruby, 200}, {4, item::emerald, 400}};
// Half of each price in sold, to be kept in step by hand: an emerald costs 400 and brings 200.
// Were a price here above the one there, a player could buy and resell for profit without end.
constexpr Ware bought[] = {
    {1, item::topaz, 25}, {2, item::sapphire, 50}, {3, item::ruby, 100}, {4, item::emerald, 200}};

DealTexts const selling{
    "\"Which kind of stone would you like?\"",
    "\"Thank you for your business.\"",
    "\"Please keep to what you can afford.\"",
    "\"You will find no better deal anywhere, you know.\"",
};
DealTexts const buying{
    "\"Do you have a stone to sell?\"",
    "\"A pleasure doing business with you.\"",
    "",
    "\"A pity we could not do business.\"",
};

} // namespace

// Buying and selling use separate tables and texts, and no flag or quest is involved. The topaz
// that Tamrae needs can be bought here.
void p14_gemstone_dealer(Talk& t) {
    t.greet("\"Greetings.\"");
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"I am Finonor.\"");
        m.option(1, "Ask about job.", "\"I buy and sell precious stones.\"");
        m.option(2, "Ask about wares.", "\"My stones are all of the finest quality.\"");
        m.option(3, "Buy stone.", [&] { t.buy(sold, selling); });
        m.option(4, "Sell stone.", [&] { t.sell(bought, buying); });
    });
    t.farewell("\"Have a pleasant day.\"");
}

} // namespace tavrenk::korvanthine
