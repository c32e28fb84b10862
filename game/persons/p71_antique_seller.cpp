// Arshad sells antique enchanted rings in the market of Starsand.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// Sells rings to the player in any shape, as the talk has no check for a disguise. The menu's last
// option hands this table and ring_texts to Talk::buy, so a new ring needs a row here and no
// change to the talk itself.
constexpr Ware rings[] = {{1, item::mana_ring_70, 250},
                          {2, item::mana_ring_100, 500},
                          {3, item::protection_ring_3, 250},
                          {4, item::protection_ring_4, 500}};

// Matched by position: the question, the sale, too little money and no purchase.
DealTexts const ring_texts{
    "\"Which item are you interested in?\"",
    "\"We have a deal.\"",
    "\"Do not take me for a fool.  You have not enough money.\"",
    "\"Return when you are ready to make a purchase.\"",
};

} // namespace

void p71_antique_seller(Talk& t) {
    t.greet("\"Welcome, welcome!  Are you looking to buy something?\"");
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"I am Arshad, of course.\"");
        m.option(1, "Ask about job.", "\"I deal in rare and valuable objects of every kind.\"");
        m.option(2, "Ask about wares.", "\"Just now I have several antique enchanted rings.\"");
        m.option(3, "Buy something.", [&] { t.buy(rings, ring_texts); });
    });
    t.farewell("\"Good day.\"");
}

} // namespace tavrenk::korvanthine
