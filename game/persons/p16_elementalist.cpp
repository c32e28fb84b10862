// Finara commands the ice, and makes the crystal for Silaz's experiment.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

void p16_elementalist(Talk& t) {
    t.greet("\"Greetings to you who enter my presence.\"");
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"My name is Finara.\"");
        m.option(1, "Ask about job.", "\"I command the elemental force of ice, which none can withstand.\"");
        m.option(2, "Ask about guild.", "\"It is about as good as can be expected.\"");
        // Silaz raises the mirror quest to 2 when offered help. The second half hands out one
        // crystal at a time; a player who no longer has it can ask again while the stage is still
        // 2. Giving it to Silaz moves the stage to 3, which ends the offer.
        if (t.stage(quest::mirror) == 2 && !t.held(item::ice_crystal))
            m.option(3, "Ask for ice crystal.", [&] {
                t.answer("Finara closes her eyes.  The air grows cold around her, and a perfect ice crystal "
                         "forms in her open hand.  She gives it to you.  \"Careful.  It is cold.\"");
                t.give(item::ice_crystal);
            });
    });
    t.farewell("\"Farewell.\"");
}

} // namespace tavrenk::korvanthine
