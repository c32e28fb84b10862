// Enold makes traction boots for the ice around Frostburg.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// Passed both to the menu entry and to purchase, so the price offered and the price charged stay
// the same.
constexpr int price = 100;

} // namespace

void p73_boot_seller(Talk& t) {
    t.greet("\"Traveller!  I have just the thing for you: traction boots!\"");
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"My name is Enold.\"");
        m.option(1, "Ask about job.", "\"I make and sell special traction boots.\"");
        m.option(2, "Ask about traction boots.",
                 "\"They keep you from slipping on ice.  Very useful around Frostburg.\"");
        m.buy_option(3, item::traction_boots, price, [&] {
            // purchase takes the gold first and hands over the boots only if that succeeds, so the
            // refusal leaves the player's goods unchanged. The menu then comes back for another
            // try.
            t.answer(t.purchase(item::traction_boots, price) ? "\"We have a deal.\""
                                                             : "\"You have not enough gold.  Too bad.\"");
        });
    });
    t.farewell("\"May the Creator watch over you.\"");
}

} // namespace tavrenk::korvanthine
