// Sahl, the alchemist of Starsand, and his potions.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// Sells potions to a disguised player; an undisguised one is ignored and does not reach the menu.
// Buying hands this table and the texts below to Talk::buy, which runs the deal.
constexpr Ware potions[] = {
    {1, item::healing_potion, 15}, {2, item::sleeping_potion, 20}, {3, item::mana_potion, 20}};

// The texts go by position: the question, the sale, too little money and no purchase.
DealTexts const buying{"\"What kind of potion would you like?\"", "\"May it serve you well.\"",
                       "You don't have enough money.", "\"Tell me when you change your mind.\""};

} // namespace

void p58_starsand_alchemist(Talk& t) {
    if (!t.disguised()) return t.speak("He ignores you.");
    t.greet("\"Is there something I can help you with?\"");
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"I am called Sahl.\"");
        m.option(1, "Ask about job.", "\"I am an alchemist.  I have several potions for sale.\"");
        m.option(2, "Ask about wares.", "\"My potions follow ancient alchemical formulas.\"");
        m.option(3, "Buy something.", [&] { t.buy(potions, buying); });
    });
    t.farewell("\"Come back when you need more potions.\"");
}

} // namespace tavrenk::korvanthine
