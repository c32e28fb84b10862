// Korus sells rings of mana in the beastmen village.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// Same prices as Sabrae's rings of protection, 50, 100 and 200, but in a table of its own, so the
// two shops are changed separately.
constexpr Ware rings[] = {
    {1, item::mana_ring_20, 50}, {2, item::mana_ring_40, 100}, {3, item::mana_ring_70, 200}};

DealTexts const ring_texts{
    "\"Which ring are you interested in?\"",
    "\"May it aid you on your journey.\"",
    "\"I am sorry, but that ring is outside your price range.\"",
    "\"Tell me when you change your mind.\"",
};

} // namespace

void p21_demon_merchant(Talk& t) {
    t.greet("\"Welcome to my store, traveller!\"");
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"I am Korus, seller of mana rings.\"");
        m.option(1, "Ask about job.", "\"I sell rings of mana.\"");
        m.option(2, "Ask about wares.",
                 "\"My rings increase the amount of magical energy a mage can hold.  The finer the ring, "
                 "the more it holds.\"");
        // Talk::buy gets the wares together with the replies, so the wording stays Korus's own
        // while the course of the deal is shared with the other shops.
        m.option(3, "Buy something.", [&] { t.buy(rings, ring_texts); });
    });
    t.farewell("\"Have a pleasant journey.\"");
}

} // namespace tavrenk::korvanthine
