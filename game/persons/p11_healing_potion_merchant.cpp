// Illra brews and sells healing potions.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// One constant feeds both the menu entry and the purchase, so the price offered and the price
// charged cannot drift apart.
constexpr int price = 10;

} // namespace

void p11_healing_potion_merchant(Talk& t) {
    t.greet("\"What a pleasure to see a traveller!  Would you like a healing potion?\"");
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"I am known as Illra.\"");
        m.option(1, "Ask about job.", "\"I brew potions of healing, and I sell them.\"");
        m.option(2, "Ask about healing potions.",
                 "\"There are monsters outside the city, and nobody knows when healing will be needed.\"");
        m.buy_option(3, item::healing_potion, price, [&] {
            // The purchase runs first, as the condition that picks the reply: true gives the good
            // wish, false the refusal. There is no separate check of the gold here.
            t.answer(t.purchase(item::healing_potion, price)
                         ? "\"Here it is.  I hope you never need it.\""
                         : "\"I am sorry, but you don't have the money.\"");
        });
    });
    t.farewell("\"Safe travels.\"");
}

} // namespace tavrenk::korvanthine
