// A waitress of Starsand, who lives but to serve.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

// Answers a disguised player's questions and sends an undisguised one off with a single line. The
// question about the palace joins the menu once quest::celestia has reached 7: at 6 it is absent,
// at 7 it appears.
void p53_starsand_waitress(Talk& t) {
    if (!t.disguised()) return t.speak("The woman recites holy verses, trying to ignore you.");
    t.greet("\"How may I serve you?\"");
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"My husband does not want me to give my name to strangers.\"");
        m.option(1, "Ask about job.", "\"I live but to serve.\"");
        if (t.stage(quest::celestia) >= 7)
            m.option(2, "Ask about entry to palace.",
                     "\"As far as I know, there is no way in, except by the king's invitation.\"");
    });
    t.farewell("\"I really must get back to work.\"");
}

} // namespace tavrenk::korvanthine
