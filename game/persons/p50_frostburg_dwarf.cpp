// Khalur, a dwarf of Karrakor selling his folk's blades in Frostburg; he knows what became of Tarag.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

constexpr int tarag_heard = 0x01;

} // namespace

void p50_frostburg_dwarf(Talk& t) {
    if (!t.disguised()) return t.speak("\"A dark elf!  Be glad I don't have my axe with me.\"");
    t.greet("\"What do you want?\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", "\"Khalur.\"");
            m.option(1, "Ask about job.", [&] {
                t.answer("\"I sell dwarven blades and armour from Karrakor.\"");
                t.set_flag(0x01);
            });
            if (t.flag(0x01))
                m.option(2, "Ask about Karrakor.", [&] {
                    t.answer("\"The city of my folk, deep beneath High Mountain.\"");
                    t.set_flag(0x02);
                });
            if (t.flag(0x02))
                m.option(3, "Ask about entrance to Karrakor.", [&] {
                    t.answer("\"The passage is at the northern end of High Mountain.  But you'll never find "
                             "it, and you couldn't open it without a key.\"");
                    t.set_flag(0x04);
                });
            if (t.flag(0x04))
                m.option(4, "Ask about key.",
                         "\"The keys to High Mountain belong to the dwarves.  They will never be given to "
                         "others.\"");
            if (t.stage(quest::tales) & tarag_heard)
                m.option(5, "Ask about Tarag.", [&] {
                    t.answer("\"That fool has most likely got himself killed, going after that "
                             "treasure.\"");
                    t.set_flag(0x08);
                });
            if (t.flag(0x08))
                m.option(6, "Ask about treasure.",
                         "\"A ruined temple, locked in an ice cave somewhere east of here.  Tarag thought "
                         "it would be easy looting.  Only a fool steals from the Creator's own temple.\"");
        },
        "Goodbye.");
}

} // namespace tavrenk::korvanthine
