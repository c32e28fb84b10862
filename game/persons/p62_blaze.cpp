// Blaze, thrown into the palace dungeon for speaking up for the women of Starsand.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

constexpr int freed = 4;

} // namespace

void p62_blaze(Talk& t) {
    t.greet("\"Have you come to set me free?\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", "\"I am Blaze.\"");
            m.option(1, "Ask about job.",
                     "\"I work to better the lot of the women of this city.  The king did not care for "
                     "it, so he threw me in here.\"");
        },
        "Goodbye.");
    // However the talk ends, she walks out of her cell.
    t.raise_stage(quest::sisters, freed);
    t.farewell("\"Thank you for freeing me.  Something in return: I have seen the king go into the "
               "south-western cell several times, and nobody is kept in it.\"");
    t.leave();
}

} // namespace tavrenk::korvanthine
