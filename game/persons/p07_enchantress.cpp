// Nulavdra, Nula for short, casts the spell of activation on the portal's key for a sack of
// fertilizer.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

constexpr int portal = 2;
constexpr int unactivated_key = 32, portal_key = 33, fertilizer = 34;

} // namespace

void p07_enchantress(Talk& t) {
    t.greet("\"Hello there.  What brings you to my garden?\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask name.", "\"I am Nulavdra.  Nula, for short.\"");
            m.option(1, "Ask about job.", "\"I am an enchantress.\"");
            m.option(2, "Ask about guild.", "\"Oh, it's a nice enough guild.\"");
            if (t.stage(portal) == 6)
                m.option(3, "Ask about spell of activation.", [&] {
                    t.answer("\"Poor Tamrae has never managed to cast that one properly.  I will cast it for "
                             "you, if you run a little errand for me.\"");
                    t.set_flag(0x01);
                });
            if (t.stage(portal) == 6 && t.flag(0x01))
                m.option(4, "Ask about errand.", [&] {
                    t.answer(
                        "\"Fetch me a sack of fertilizer from Marg, the gardener of the beastmen village "
                        "to the east.  My flowers are starving.\"");
                    t.raise_stage(portal, 7);
                });
            if (t.held(fertilizer) && t.held(unactivated_key))
                m.option(5, "Give fertilizer.", [&] {
                    t.take(fertilizer);
                    t.take(unactivated_key);
                    t.give(portal_key);
                    t.answer("\"Wonderful, thank you!\"  Nula takes the necklace in both hands and chants "
                             "softly, and the necklace starts to glow.  \"There you are.  If it fails you, "
                             "come back and I will see what I can do.\"");
                    t.set_stage(portal, 8);
                });
        },
        "Goodbye.");
    t.farewell("\"Goodbye.\"");
}

} // namespace tavrenk::korvanthine
