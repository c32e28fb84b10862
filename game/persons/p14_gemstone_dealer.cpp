// Finonor buys and sells precious stones, at half the price he asks.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

constexpr int ruby = 11, topaz = 15, emerald = 16, sapphire = 17;

constexpr Ware sold[] = {{1, topaz, 50}, {2, sapphire, 100}, {3, ruby, 200}, {4, emerald, 400}};
constexpr Ware bought[] = {{1, topaz, 25}, {2, sapphire, 50}, {3, ruby, 100}, {4, emerald, 200}};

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
