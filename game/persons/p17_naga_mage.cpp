// Silaz, the mage of the beastmen village, keeps Tamrae's mirror for his experiment with ice.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_name = 0x01;
constexpr std::uint32_t asked_for_mirror = 0x02;
// Stays set after the experiment succeeds, so the offer of help also checks the stage.
constexpr std::uint32_t asked_about_experiment = 0x04;

} // namespace

// Silaz takes the mirror quest from 1 to 4. Name, mirror, experiment and offer of help unlock one
// another in that order; stage 2 sends the player to Finara, the crystal brings stage 3, and the
// mirror is then handed over.
void p17_naga_mage(Talk& t) {
    t.greet("\"Greetings, stranger.\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask name.", [&] {
                t.answer("\"I am called Silaz.\"");
                t.set_flag(asked_name);
            });
            m.option(1, "Ask about job.", "\"I am the mage of this village.\"");
            // Stage 0 means Tamrae has not yet spoken of the mirror, and 4 that it is already
            // handed over.
            if (t.stage(quest::mirror) >= 1 && t.stage(quest::mirror) <= 3 && t.flag(asked_name))
                m.option(2, "Ask for mirror.", [&] {
                    if (t.stage(quest::mirror) == 3) {
                        t.give(item::magic_mirror);
                        t.answer("\"Here is the mirror.  Give Tamrae my thanks.\"");
                        // Stage 4 lies outside the range above, so the mirror is given once. The
                        // return skips the refusal.
                        return t.set_stage(quest::mirror, 4);
                    }
                    t.answer("\"Tamrae's mirror?  I will hand it over once my experiment is finished.\"");
                    t.set_flag(asked_for_mirror);
                });
            // Goes by the flag alone, so the experiment can still be discussed after the mirror is
            // handed over.
            if (t.flag(asked_for_mirror))
                m.option(3, "Ask about experiment.", [&] {
                    t.answer(t.stage(quest::mirror) > 2
                                 ? "\"I have managed to trap a spell in an ice crystal!\""
                                 : "\"I am trying to trap a spell in an ice crystal, but the "
                                   "crystals keep breaking.\"");
                    t.set_flag(asked_about_experiment);
                });
            if (t.flag(asked_about_experiment) && t.stage(quest::mirror) <= 2)
                m.option(4, "Offer to help with experiment.", [&] {
                    t.answer(
                        "\"There is little you can do.  Unless you could find me an ice crystal of higher "
                        "quality.\"");
                    // Finara makes a crystal at exactly this stage.
                    t.raise_stage(quest::mirror, 2);
                });
            if (t.held(item::ice_crystal))
                m.option(5, "Give ice crystal.", [&] {
                    t.take(item::ice_crystal);
                    t.answer("Silaz places the crystal before the mirror and begins to chant.  Slowly the "
                             "crystal starts to glow green.  \"Success!  At last!\"");
                    // Makes the mirror option pay out the next time it is chosen.
                    t.raise_stage(quest::mirror, 3);
                });
        },
        "Goodbye.");
    t.farewell("\"Farewell.\"");
}

} // namespace tavrenk::korvanthine
