// Amar keeps the finest inn of Starsand: a night's rest for five gold.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// Runs a short talk around the renting of a room, with an undisguised player turned away before
// the greeting. Renting hands this record to Talk::rent_room, and the menu label repeats its 5 as
// text, so the two must change together.
Inn const room{5, "\"I said five gold, woman.  Can you not count?\"",
               "After a good night's rest, you feel much better.",
               "You wake with the rising sun.  \"Good morning to you,\" says the innkeeper."};

} // namespace

void p54_starsand_innkeeper(Talk& t) {
    if (!t.disguised()) return t.speak("The man seems paralysed with fear at the sight of you.");
    t.greet("\"What do you want, woman?\"");
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"I am Amar.\"");
        m.option(1, "Ask about job.", "\"I am the proprietor of this inn.\"");
        // Taking number 4 leaves 2 and 3 the same whether or not this question is added.
        if (t.stage(quest::celestia) >= 7)
            m.option(4, "Ask about entry to palace.", "\"There is no way in, except by invitation.\"");
        m.option(2, "Ask about inn.", "\"This is the finest inn in Starsand.\"");
        m.option(3, "Rent room (for 5 gold).", [&] { t.rent_room(room); });
    });
}

} // namespace tavrenk::korvanthine
