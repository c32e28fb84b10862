// Korris, the musician of the village tavern, lost his drum to the slimes south of Inorilyrr.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_about_job = 0x01;
constexpr std::uint32_t asked_about_music = 0x02;

} // namespace

void p22_cyclops(Talk& t) {
    // A lambda rather than a stored value, so the stage is read anew at each use. Giving the drum
    // changes the answers within the same conversation.
    auto const returned = [&] { return t.stage(quest::drum) > 1; };
    t.greet("\"Hullo.\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask name.", "\"Korris is my name.\"");
            m.option(1, "Ask about job.", [&] {
                t.answer("\"I am a musician.\"");
                t.set_flag(asked_about_job);
            });
            if (t.flag(asked_about_job))
                m.option(2, "Ask about music.", [&] {
                    t.answer(returned() ? "\"I love to play.  When Korris drums, the whole tavern dances.\""
                                        : "\"I cannot play any music since I lost my drum.\"");
                    t.set_flag(asked_about_music);
                });
            if (t.flag(asked_about_music))
                m.option(3, "Ask about drum.", [&] {
                    // Must return here: the lines below would put the quest back to 1 after the
                    // drum was returned.
                    if (returned()) return t.answer("\"Thank you again for bringing it back.\"");
                    t.answer("\"I was travelling south of Inorilyrr when slimes attacked me.  I ran away and "
                             "dropped my drum.  It must still lie there.\"");
                    t.set_stage(quest::drum, 1);
                });
            // Does not ask for stage 1. A player who already carries the drum can give it right
            // after the music question, taking the quest from 0 to 2.
            if (t.held(item::drum) && t.flag(asked_about_music))
                m.option(4, "Give drum.", [&] {
                    t.take(item::drum);
                    // The sapphire fetches 50 gold from Finonor.
                    t.give(item::sapphire);
                    t.answer("\"My drum!  Thank you for bringing it back.  Here, this sapphire is your "
                             "reward.\"");
                    // From here on returned() is true. The drum itself is gone, which closes this
                    // option.
                    t.set_stage(quest::drum, 2);
                });
        },
        "Goodbye.");
    t.farewell("\"Bye.\"");
}

} // namespace tavrenk::korvanthine
