// WaveSinger keeps the stories of the village, and kept its sword until someone took it.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_about_sword = 0x01;

} // namespace

// Asking about the sword sets a flag that lets the player ask for it; what follows depends on how
// far the sun_spark quest has come. Stages 0 and 1 bring a refusal, 2 the discovery of the theft,
// 3 and up a reminder.
void p45_wave_singer(Talk& t) {
    t.greet("\"So you are the stranger everybody is talking about.\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", "\"I am called WaveSinger.\"");
            m.option(1, "Ask about job.", "\"I know the stories of my people, and I tell them.\"");
            m.option(2, "Ask about village.",
                     "\"When the ancient city of Nunraema fell, some of its survivors, humans and dark "
                     "elves both, fled through the portal to this world.  They founded this village.\"");
            if (t.stage(quest::celestia) >= 7)
                m.option(3, "Ask about sword.", [&] {
                    t.answer("\"My father gave me the sword to keep safe until it is needed.\"");
                    t.set_flag(asked_about_sword);
                });
            // Needs the flag alone, so the request stays in the menu afterwards and the action
            // itself has to sort out the stages.
            if (t.flag(asked_about_sword))
                m.option(4, "Ask for sword.", [&] {
                    // SunSpark has not been sent home yet at these stages, so the player still
                    // counts as a stranger.
                    if (t.stage(quest::sun_spark) <= 1)
                        return t.answer("\"My father did not give it to me to hand to the first stranger "
                                        "who asks.\"");
                    // Catches repeat requests before the discovery scene, which would otherwise
                    // play again and set the stage back from 4 to 3 after the sword was recovered.
                    if (t.stage(quest::sun_spark) >= 3)
                        return t.answer("\"As I said, I no longer have the sword, and I don't know where "
                                        "it is.\"");
                    t.answer("\"You found SunSpark, so you are no stranger.  I will gladly give it to "
                             "you.\"  He opens a secret compartment in the floor, and frowns.  \"It's "
                             "gone!  Someone must have stolen it.\"");
                    // The two returns above leave stage 2 as the only way here, so this is a step
                    // forward. Stage 3 is what makes DreamMist show the sword.
                    t.set_stage(quest::sun_spark, 3);
                });
        },
        "Goodbye.");
    t.farewell("\"Farewell, stranger.\"");
}

} // namespace tavrenk::korvanthine
