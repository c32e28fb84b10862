// Rilrea sells mana potions in the market of Inorilyrr.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// Serves both the option's label and the purchase, so the two cannot differ. The spoken lines name
// ten gold in words and need changing by hand.
constexpr int price = 10;

} // namespace

void p02_mana_potion_merchant(Talk& t) {
    t.greet("\"Mana potions!  Mana potions, only ten gold each!\"");
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"I am Rilrea, seller of mana potions.\"");
        m.option(1, "Ask about job.", "\"I sell mana potions.  Would you like one?\"");
        m.option(2, "Ask about mana potions.",
                 "\"A mana potion restores the magical energy of whoever drinks it.\"");
        m.buy_option(3, item::mana_potion, price, [&] {
            // The result of `purchase` picks the answer: thanks if it went through, otherwise the
            // reminder about the ten gold.
            t.answer(t.purchase(item::mana_potion, price)
                         ? "\"Here you are.  Why not buy another, while you are here?\""
                         : "\"I would gladly sell you one, but first you need ten gold.\"");
        });
    });
    t.farewell("\"Come back when you need more mana potions!\"");
}

} // namespace tavrenk::korvanthine
