// Vorgath, the blue dragon who rules the beastmen village and collects magic rings.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_about_job = 0x01;
// Gates the sale: the player hears about the job, then about magic items, and only then is offered
// the ring list.
constexpr std::uint32_t asked_about_magic_items = 0x02;

// Each row holds the menu id, the item and the price paid. Ids must differ within the table, since
// Talk::show runs the first action whose id matches. Prices double with each step in both kinds of
// ring: 25, 50, 100, 200.
constexpr Ware rings[] = {{1, item::protection_ring_1, 25},  {2, item::protection_ring_2, 50},
                          {3, item::protection_ring_3, 100}, {4, item::protection_ring_4, 200},
                          {5, item::mana_ring_20, 25},       {6, item::mana_ring_40, 50},
                          {7, item::mana_ring_70, 100},      {8, item::mana_ring_100, 200}};

// Talk::sell shows the question, the reply to a sale and the reply to backing out; it never reads
// the third text.
DealTexts const ring_texts{
    "\"What do you want to sell?\"",
    "\"A fair trade.\"",
    "",
    "\"Make up your mind.\"",
};

} // namespace

void p79_blue_dragon(Talk& t) {
    t.greet("\"Greetings.\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", "\"I am called Vorgath.\"");
            m.option(1, "Ask about job.", [&] {
                t.answer("\"I am the elected ruler of this village.  Ruling it takes little effort, so I "
                         "amuse myself by collecting magic items.\"");
                t.set_flag(asked_about_job);
            });
            if (t.flag(asked_about_job))
                m.option(2, "Ask about magic items.", [&] {
                    t.answer("\"Magic rings, in particular.  I would gladly buy any you do not need.\"");
                    t.set_flag(asked_about_magic_items);
                });
            // The ring list is shown once for each choice of this option, so selling two rings
            // means choosing it twice.
            if (t.flag(asked_about_magic_items))
                m.option(3, "Sell something.", [&] { t.sell(rings, ring_texts); });
        },
        "Goodbye.");
    t.farewell("\"Go in peace.\"");
}

} // namespace tavrenk::korvanthine
