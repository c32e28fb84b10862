// Meela trades in the gems of the dwarven mines, in Frostburg.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

constexpr int ruby = 11, topaz = 15, emerald = 16, sapphire = 17;

constexpr Ware sold[] = {{1, topaz, 50}, {2, sapphire, 100}, {3, ruby, 200}, {4, emerald, 400}};
constexpr Ware bought[] = {{1, topaz, 25}, {2, sapphire, 50}, {3, ruby, 100}, {4, emerald, 200}};

DealTexts const selling{
    "\"What kind of gem would you like to buy?\"",
    "\"May it please you.\"",
    "\"You will need more gold than that for such a gem.\"",
    "\"No gem for now?  Very well.\"",
};
DealTexts const buying{
    "\"What stone do you wish to sell?  I accept no substandard merchandise, mind you.\"",
    "\"All right.\"",
    "",
    "\"None?  Very well.\"",
};

} // namespace

void p80_frostburg_gem_merchant(Talk& t) {
    t.greet("\"Hail, traveller!  May I offer you a precious stone?\"");
    t.converse([&](Menu& m) {
        m.option(0, "Ask name.", "\"I am called Meela.\"");
        m.option(1, "Ask about job.", "\"I am a trader in gems.\"");
        m.option(2, "Ask about wares.",
                 "\"My gems come mostly from the dwarven mines of Karrakor.  Dwarves are great "
                 "craftsmen.\"");
        m.option(3, "Buy stone.", [&] { t.buy(sold, selling); });
        m.option(4, "Sell stone.", [&] { t.sell(bought, buying); });
    });
    t.farewell("\"Farewell, traveller.\"");
}

} // namespace tavrenk::korvanthine
