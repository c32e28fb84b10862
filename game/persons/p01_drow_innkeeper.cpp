// Zesstra keeps the inn of Inorilyrr: a night's rest for three gold.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The leading 3 is the price; it is repeated in the spoken text here, in the answer about the inn
// and in the option's label.
Inn const room{3, "\"A room is three gold pieces, traveller.\"", "After a long sleep, you feel much better.",
               "\"Good morning!  I hope you slept well.\""};

} // namespace

void p01_drow_innkeeper(Talk& t) {
    t.greet("\"Welcome to my inn, traveller.  How may I serve you?\"");
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"I am Zesstra.\"");
        m.option(1, "Ask about job.", "\"I keep this inn.\"");
        m.option(2, "Ask about inn.",
                 "\"This is the finest inn in all of Inorilyrr, if I say so myself.  A night costs three "
                 "gold.\"");
        // `rent_room` gets the price and the texts from `room`, so this option has no payment test
        // or answer of its own.
        m.option(3, "Rent room (for 3 gold).", [&] { t.rent_room(room); });
    });
    t.farewell("\"Farewell, traveller.\"");
}

} // namespace tavrenk::korvanthine
