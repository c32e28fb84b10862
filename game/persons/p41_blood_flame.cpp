// BloodFlame, who makes the village's clothes.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

// Nothing said here sets a flag or changes a quest, so the talk can be repeated freely; the one
// thing that varies is the question about the sword.
void p41_blood_flame(Talk& t) {
    t.greet("\"Welcome, welcome!\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", "\"My name is BloodFlame.\"");
            m.option(1, "Ask about job.", "\"I make clothes for the whole village.\"");
            m.option(2, "Ask about village.",
                     "\"It's peaceful here, and far from everything.  Not much of a story, I'm afraid.  "
                     "WaveSinger could tell you more.\"");
            // Ornard's answers about the Sword or the Shield bring the Celestia quest to this
            // stage.
            if (t.stage(quest::celestia) >= 7)
                m.option(3, "Ask about sword.", "\"I've never heard of such a sword.\"");
        },
        "Goodbye.");
    t.farewell("\"Take care.\"");
}

} // namespace tavrenk::korvanthine
