// Calesstra, the hero's teacher, held by magic in the gaol of Celestia.
#include "game/creatures/special_casters.hpp"
#include "game/persons/talk.hpp"
#include "game/world/object.hpp"
#include "game/world/state.hpp"

namespace tavrenk::korvanthine {

namespace {

constexpr int bound_by_magic = 6;

// Her answer stirs the level: its sleeping Seraphs wake.
void wake_seraphs() {
    for (Object& object : *curr_objects)
        if (!object.removed && object.get_type() == Seraph::type_code)
            static_cast<Seraph&>(object).activate();
}

} // namespace

void p63_calesstra(Talk& t) {
    t.greet(t.stage(quest::main) > 5 ? "\"What is it?\"" : "\"My apprentice!  What are you doing here?\"");
    // Leaving is first answered with why she cannot come along; after that it says goodbye.
    while (true) {
        bool const told = t.stage(quest::main) > 5;
        t.converse(
            [&](TalkMenu& m) {
                m.option(0, "Greet Calesstra.", "\"It is truly good to see you.\"");
                m.option(1, "Ask about how they are treating her.",
                         "\"Surprisingly well, all things considered.\"");
                m.option(2, "Ask why they are keeping her here.",
                         "\"I am not sure.  Something about a prophecy.\"");
                m.option(3, "Tell about your adventures.",
                         "You begin your story, but she cuts you short: this is hardly the time or the "
                         "place.");
                if (t.stage(quest::main) == bound_by_magic)
                    m.option(4, "Ask who bound her.",
                             "\"The Celestial.  I never learned his name.  Seek him in the cathedral.\"");
            },
            told ? "Goodbye." : "Suggest that both of you leave.");
        if (told) break;
        t.answer("\"I cannot.  A spell binds me to this place.  I will be free only if you kill the one "
                 "who bound me, or convince him to release me.\"");
        t.set_stage(quest::main, bound_by_magic);
        wake_seraphs();
    }
    t.farewell("\"Good luck.\"");
}

} // namespace tavrenk::korvanthine
