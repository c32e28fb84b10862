// Bernina serves drinks in Frostburg and starts the tale of the dwarf Tarag.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_about_tarag = 0x01;
// Set by the answer that names Khalur, so the player cannot ask who he is before hearing of him.
constexpr std::uint32_t asked_about_treasure = 0x02;

// A bit within the stage of quest::tales, not one of the person's flags above, although both have
// the value 0x01.
constexpr int tarag_heard = 0x01;

} // namespace

// The tale unfolds through two flags, from Tarag to the treasure to Khalur, and the first step
// also leaves a mark in the tales quest.
void p49_serving_girl(Talk& t) {
    // Without a disguise the talk ends here, before Tarag is mentioned, so the tales quest stays
    // untouched.
    if (!t.disguised()) return t.speak("\"Is that black skin some kind of disease?\"");
    t.greet("\"Hello!  Have you heard about Tarag?\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", "\"My name is Bernina.\"");
            m.option(1, "Ask about job.", "\"I don't carry these trays around for fun, you know.\"");
            if (t.stage(quest::celestia) >= 6)
                m.option(2, "Ask about relics.", "\"I can't help you with that.\"");
            m.option(3, "Ask about Tarag.", [&] {
                t.answer("\"Tarag is a dwarf.  He used to come in here for a drink.  Then he went after "
                         "some legendary treasure, and nobody has heard from him since.\"");
                // The stage serves as a set of bits here, so the new bit is joined to those
                // already present. A stage of 4 becomes 5, and asking again leaves it at 5;
                // writing tarag_heard alone would wipe the 4.
                t.set_stage(quest::tales, t.stage(quest::tales) | tarag_heard);
                t.set_flag(asked_about_tarag);
            });
            if (t.flag(asked_about_tarag))
                m.option(4, "Ask about legendary treasure.", [&] {
                    t.answer("\"I couldn't say.  You should ask Khalur.\"");
                    t.set_flag(asked_about_treasure);
                });
            if (t.flag(asked_about_treasure))
                m.option(5, "Ask about Khalur.", "\"He's the dwarf standing in that corner.\"");
        },
        "Goodbye.");
    t.farewell("\"Well, time to get back to work.\"");
}

} // namespace tavrenk::korvanthine
