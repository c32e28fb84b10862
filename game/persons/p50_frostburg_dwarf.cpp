// Khalur, a dwarf of Karrakor selling his folk's blades in Frostburg; he knows what became of Tarag.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_about_job = 0x01;
// Set by the answer about Karrakor; it opens the question about the entrance.
constexpr std::uint32_t asked_about_karrakor = 0x02;
constexpr std::uint32_t asked_about_entrance = 0x04;
// The four flags use the bits 0x01 to 0x08, so a further one would start at 0x10; renumbering them
// would change which questions an old save has open.
constexpr std::uint32_t asked_about_tarag = 0x08;

// A bit within the quest::tales stage, not a step to compare with: a stage of 5 (binary 101)
// contains it, a stage of 4 does not.
constexpr int tarag_heard = 0x01;

} // namespace

// Two chains of questions share one menu. Job opens Karrakor, Karrakor opens the entrance and the
// entrance opens the key; Tarag opens the treasure. Each link but the key and the treasure sets a
// flag in its own action, and that flag is tested before the next option is added.
void p50_frostburg_dwarf(Talk& t) {
    if (!t.disguised()) return t.speak("\"A dark elf!  Be glad I don't have my axe with me.\"");
    t.greet("\"What do you want?\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", "\"Khalur.\"");
            m.option(1, "Ask about job.", [&] {
                t.answer("\"I sell dwarven blades and armour from Karrakor.\"");
                t.set_flag(asked_about_job);
            });
            if (t.flag(asked_about_job))
                m.option(2, "Ask about Karrakor.", [&] {
                    t.answer("\"The city of my folk, deep beneath High Mountain.\"");
                    t.set_flag(asked_about_karrakor);
                });
            if (t.flag(asked_about_karrakor))
                m.option(3, "Ask about entrance to Karrakor.", [&] {
                    t.answer("\"The passage is at the northern end of High Mountain.  But you'll never find "
                             "it, and you couldn't open it without a key.\"");
                    t.set_flag(asked_about_entrance);
                });
            if (t.flag(asked_about_entrance))
                m.option(4, "Ask about key.",
                         "\"The keys to High Mountain belong to the dwarves.  They will never be given to "
                         "others.\"");
            // The one question that depends on a quest rather than on what was asked here before.
            if (t.stage(quest::tales) & tarag_heard)
                m.option(5, "Ask about Tarag.", [&] {
                    t.answer("\"That fool has most likely got himself killed, going after that "
                             "treasure.\"");
                    t.set_flag(asked_about_tarag);
                });
            if (t.flag(asked_about_tarag))
                m.option(6, "Ask about treasure.",
                         "\"A ruined temple, locked in an ice cave somewhere east of here.  Tarag thought "
                         "it would be easy looting.  Only a fool steals from the Creator's own temple.\"");
        },
        "Goodbye.");
}

} // namespace tavrenk::korvanthine
