// Kitty, the outlaws' fence: potions for sale, rings bought.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The wares Kitty hands out, passed to t.buy by option 4; the first number counts up from 1 within
// the table.
constexpr Ware potions[] = {{1, item::healing_potion, 12}, {2, item::mana_potion, 13}};
// The rings she takes in, passed to t.sell by option 5. Numbering runs on from 1 to 8 across both
// kinds of ring, and the last figure doubles within each kind: 25, 50, 100, 200.
constexpr Ware rings[] = {{1, item::protection_ring_1, 25},  {2, item::protection_ring_2, 50},
                          {3, item::protection_ring_3, 100}, {4, item::protection_ring_4, 200},
                          {5, item::mana_ring_20, 25},       {6, item::mana_ring_40, 50},
                          {7, item::mana_ring_70, 100},      {8, item::mana_ring_100, 200}};

// The texts are matched by position, so their order matters: the third is the one for a customer
// who is short of money.
DealTexts const buying{
    "\"What will it be?\"",
    "\"We have a deal.\"",
    "\"Come back when you have the money.\"",
    "Kitty shrugs.  \"Suit yourself.  Other customers will come.\"",
};
// Uses the same four positions as the buying texts; dropping the third entry would move the
// closing remark into the wrong slot.
DealTexts const selling{
    "\"What do you want to get rid of?\"",
    "\"A pleasure doing business with you.\"",
    "",
    "\"Too bad.  No business today, then.\"",
};

} // namespace

// Trading changes no flag or quest stage in this function; options 4 and 5 hand a ware table and
// its matching texts to Talk, which carries out the deal.
void p36_kitty(Talk& t) {
    t.greet("\"Hello.  What can Kitty do for you?\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", "\"You can call me Kitty.\"");
            m.option(
                1, "Ask about job.",
                "\"I buy things that are hard to get rid of, and sell things that are hard to come by.\"");
            if (t.stage(quest::main) >= 5)
                m.option(2, "Ask about Celestia.", "\"I don't deal in information.\"");
            m.option(3, "Ask about wares.", "\"I have a large supply of assorted potions.\"");
            // Buying and selling are named from the player's side: here the player buys what Kitty
            // sells.
            m.option(4, "Buy something.", [&] { t.buy(potions, buying); });
            m.option(5, "Sell something.", [&] { t.sell(rings, selling); });
        },
        "Goodbye.");
    t.farewell("\"Bye.\"");
}

} // namespace tavrenk::korvanthine
