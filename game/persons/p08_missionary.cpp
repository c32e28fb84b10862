// Sister Virin preaches the Light of the Cult in Inorilyrr.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

// Keeps no flags and changes no quest; each answer is a fixed line. One option depends on progress
// made elsewhere.
void p08_missionary(Talk& t) {
    t.greet("\"Have you turned to the Light yet, child of darkness?\"");
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"I am Sister Virin.  Turn to the Light, before it is too late!\"");
        m.option(1, "Ask about job.", "\"I spread the word of the Light among the people of Inorilyrr.\"");
        m.option(2, "Ask about Light.",
                 "\"The Light of the Creator, who made all things.  Whoever rejects the Light is damned "
                 "forever.\"");
        // The seer's first prophecy sets the main quest to 1, so the temple can be asked about
        // from then on.
        if (t.stage(quest::main) > 0)
            m.option(3, "Ask about temple.", "\"Our temple lies north-east of Inorilyrr.\"");
    });
    t.farewell("\"Please, turn to the Light.  It is for your own good.\"");
}

} // namespace tavrenk::korvanthine
