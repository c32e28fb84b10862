// SkyBloom, a young villager of the island in the swamp, glad of any visitor.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

void p40_sky_bloom(Talk& t) {
    t.greet("\"A stranger!  Welcome, welcome to our village!\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", "\"I'm SkyBloom.\"");
            m.option(1, "Ask about job.",
                     "\"I'm not sure yet what my calling is.  For now I help out wherever I'm needed.\"");
            m.option(2, "Ask about village.",
                     "\"It's beautiful here, but so far from everything.  We almost never get visitors.\"");
            if (t.stage(quest::celestia) >= 7)
                m.option(3, "Ask about sword.", "\"I'm sorry, I can't help you with that.\"");
        },
        "Goodbye.");
    t.farewell("\"Farewell, stranger!\"");
}

} // namespace tavrenk::korvanthine
