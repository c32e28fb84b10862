// Weasel, an outlaw in the cells under Mannheim church; once free he heads back to the camp.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

void p37_weasel(Talk& t) {
    t.greet("\"Thanks for the rescue!\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", "\"The name's Weasel.\"");
            m.option(1, "Ask about job.", "\"I part fools from their money.\"");
            if (t.stage(quest::main) >= 5)
                m.option(2, "Ask about Celestia.", "\"I don't know much about that.\"");
        },
        "Goodbye.");
    if (t.stage(quest::celestia) > 0) return t.farewell("\"See you around.\"");
    t.speak(
        "\"Well, time for me to go.  If you need me, you can find me at the outlaw camp south of Mannheim, "
        "just south-west of the big lake.  Tell Mace the password: Pinecone.\"");
    t.set_stage(quest::celestia, 1);
    t.leave();
}

} // namespace tavrenk::korvanthine
