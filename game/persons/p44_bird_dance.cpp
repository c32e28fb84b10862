// BirdDance, who feeds the village.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

// Gives information only: no flag or quest stage is changed, so the order of the questions does
// not matter.
void p44_bird_dance(Talk& t) {
    t.greet("\"Welcome, stranger.\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", "\"I'm BirdDance.\"");
            m.option(1, "Ask about job.",
                     "\"I see that the village has food to eat and something to drink.\"");
            m.option(2, "Ask about village.",
                     "\"A safe place, with all the dangers of the swamp around it.\"");
            // Appears from stage 7 of the Celestia quest and points to WaveSinger, whose own sword
            // question opens at the same stage.
            if (t.stage(quest::celestia) >= 7)
                m.option(3, "Ask about sword.", "\"I don't know of any sword.  WaveSinger might.\"");
        },
        "Goodbye.");
    t.farewell("\"Farewell, and good luck on your travels.\"");
}

} // namespace tavrenk::korvanthine
