// Silaz, the mage of the beastmen village, keeps Tamrae's mirror for his experiment with ice.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

constexpr int mirror = 3;
constexpr int magic_mirror = 25, ice_crystal = 35;

} // namespace

void p17_naga_mage(Talk& t) {
    t.greet("\"Greetings, stranger.\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask name.", [&] {
                t.answer("\"I am called Silaz.\"");
                t.set_flag(0x01);
            });
            m.option(1, "Ask about job.", "\"I am the mage of this village.\"");
            if (t.stage(mirror) >= 1 && t.stage(mirror) <= 3 && t.flag(0x01))
                m.option(2, "Ask for mirror.", [&] {
                    if (t.stage(mirror) == 3) {
                        t.give(magic_mirror);
                        t.answer("\"Here is the mirror.  Give Tamrae my thanks.\"");
                        return t.set_stage(mirror, 4);
                    }
                    t.answer("\"Tamrae's mirror?  I will hand it over once my experiment is finished.\"");
                    t.set_flag(0x02);
                });
            if (t.flag(0x02))
                m.option(3, "Ask about experiment.", [&] {
                    t.answer(t.stage(mirror) > 2 ? "\"I have managed to trap a spell in an ice crystal!\""
                                                 : "\"I am trying to trap a spell in an ice crystal, but the "
                                                   "crystals keep breaking.\"");
                    t.set_flag(0x04);
                });
            if (t.flag(0x04) && t.stage(mirror) <= 2)
                m.option(4, "Offer to help with experiment.", [&] {
                    t.answer(
                        "\"There is little you can do.  Unless you could find me an ice crystal of higher "
                        "quality.\"");
                    t.raise_stage(mirror, 2);
                });
            if (t.held(ice_crystal))
                m.option(5, "Give ice crystal.", [&] {
                    t.take(ice_crystal);
                    t.answer("Silaz places the crystal before the mirror and begins to chant.  Slowly the "
                             "crystal starts to glow green.  \"Success!  At last!\"");
                    t.raise_stage(mirror, 3);
                });
        },
        "Goodbye.");
    t.farewell("\"Farewell.\"");
}

} // namespace tavrenk::korvanthine
