// Hawk leads the outlaws of the camp by the lake, and has heard of the hag in the swamp.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

// Asking about Celestia raises that quest to stage 3, which in turn opens the two follow-up
// questions about the swamp and the hag.
void p34_hawk(Talk& t) {
    t.greet("\"Well, well.  A stranger in our camp.\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", "\"You can call me Hawk.\"");
            m.option(1, "Ask about job.", "\"I lead this band of outlaws.\"");
            if (t.stage(quest::main) >= 5)
                m.option(2, "Ask about Celestia.", [&] {
                    t.answer("\"Never been there.  But the old hag in the swamp might know something.\"");
                    // Can run again on a later visit, when the witch has already brought the quest
                    // to 4 or beyond, so it counts on raise_stage not lowering the stage.
                    t.raise_stage(quest::celestia, 3);
                });
            // Holds at stage 3 exactly: the directions disappear once meeting the witch has raised
            // the quest to 4.
            if (t.stage(quest::celestia) == 3) {
                m.option(3, "Ask about swamp.",
                         "\"Go north to the ice fields, then east, then south through the snowy forest.  The "
                         "hag lives in the north-east corner of the swamp.\"");
                m.option(4, "Ask about old hag.",
                         "\"They say she is very old, very wise and very dangerous.  She practises "
                         "witchcraft.\"");
            }
        },
        "Goodbye.");
}

} // namespace tavrenk::korvanthine
