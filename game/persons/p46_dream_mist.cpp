// DreamMist, a boy who took the village's sword to become a warrior.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t saw_sword = 0x01;
// Set by option 4 and read by option 5: the boy refuses to part with the sword until he has heard
// that warriors must practise.
constexpr std::uint32_t explained_practice = 0x02;

} // namespace

// The sword is won in steps: see it, explain about practice, then ask for it. Each step leaves a
// flag for the next, and the last one moves the sun_spark quest from 3 to 4.
void p46_dream_mist(Talk& t) {
    t.greet("\"Um... hello.\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", "\"I'm DreamMist.  DreamMist the warrior!\"");
            m.option(1, "Ask about job.",
                     "\"Soon I'll be a mighty warrior.  I'll fight monsters and rescue maidens.  I only "
                     "need a sword.\"");
            m.option(2, "Ask about village.",
                     "\"The village is boring.  I want to have adventures out in the world.\"");
            // The upper limit removes the question once the sword has been handed over at stage 4.
            if (t.stage(quest::sun_spark) <= 3 && t.stage(quest::celestia) >= 7)
                m.option(3, "Ask about sword.", [&] {
                    // Before WaveSinger finds the sword gone at stage 3, the boy gives nothing
                    // away and saw_sword stays unset.
                    if (t.stage(quest::sun_spark) <= 2) return t.answer("\"I wish I had a sword.\"");
                    t.answer("He shows you a sword glowing with a white light.  \"I'm going to keep it, "
                             "and become a great warrior!\"");
                    t.set_flag(saw_sword);
                });
            // Both options need the sword to have been seen, and both vanish at stage 4, so it
            // cannot be given twice.
            if (t.stage(quest::sun_spark) == 3 && t.flag(saw_sword)) {
                m.option(5, "Ask for sword.", [&] {
                    // Asking too early costs nothing: he says no, the flags stay as they are, and
                    // the player can ask again after option 4.
                    if (!t.flag(explained_practice)) return t.answer("\"No!\"");
                    t.answer("\"I suppose you can have it, then.\"");
                    t.give(item::sword_of_alarich);
                    t.set_stage(quest::sun_spark, 4);
                });
                m.option(4, "Explain that a sword does not turn him into a warrior.", [&] {
                    t.answer("\"What?  You mean I'd have to practise?\"");
                    t.set_flag(explained_practice);
                });
            }
        },
        "Goodbye.");
    t.farewell("\"Bye.\"");
}

} // namespace tavrenk::korvanthine
