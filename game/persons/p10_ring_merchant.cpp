// Sabrae sells rings of protection.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The first field is the number of the choice, the last the price in gold. Ring and price rise
// together: 50, 100, 200.
constexpr Ware rings[] = {
    {1, item::protection_ring_1, 50}, {2, item::protection_ring_2, 100}, {3, item::protection_ring_3, 200}};

DealTexts const ring_texts{
    "\"Which ring are you interested in?\"",
    "\"An excellent choice!  It will serve you well.\"",
    "\"I am afraid that ring is outside your price range.\"",
    "\"Nothing for now, then.  Very well.\"",
};

} // namespace

void p10_ring_merchant(Talk& t) {
    t.greet("\"Welcome to my shop!  May I interest you in a magic ring?\"");
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"I am known as Sabrae.\"");
        m.option(1, "Ask about job.", "\"I sell the finest magical rings in Inorilyrr.\"");
        m.option(2, "Ask about wares.", "\"My rings carry powerful enchantments of protection.\"");
        // The whole deal, with its question, thanks and refusals, is left to Talk::buy. Nothing
        // here depends on flags or quest stages, so the rings are on offer from the first visit.
        m.option(3, "Buy something.", [&] { t.buy(rings, ring_texts); });
    });
    t.farewell("\"Have a pleasant day.\"");
}

} // namespace tavrenk::korvanthine
