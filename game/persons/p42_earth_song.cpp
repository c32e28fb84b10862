// EarthSong, the village's builder and strong arms.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

// A talk without side effects: it reads one quest stage and writes none, and its answers are fixed
// texts.
void p42_earth_song(Talk& t) {
    t.greet("\"Hello there!\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", "\"EarthSong.\"");
            m.option(1, "Ask about job.",
                     "\"I build the houses, and anything else that needs strong muscles.\"");
            m.option(2, "Ask about village.", "\"It's small, but it's beautiful.\"");
            // At stage 6 the question is still hidden; from 7 on it stays, even after the sword
            // has been obtained.
            if (t.stage(quest::celestia) >= 7)
                m.option(3, "Ask about sword.", "\"We have no need for swords here.\"");
        },
        "Goodbye.");
    t.farewell("\"Goodbye.\"");
}

} // namespace tavrenk::korvanthine
