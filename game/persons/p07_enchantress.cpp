// Nulavdra, Nula for short, casts the spell of activation on the portal's key for a sack of
// fertilizer.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_about_activation = 0x01;

} // namespace

// Carries the portal quest from stage 6, where Tamrae leaves it, through 7, the errand, to 8, the
// activated key.
void p07_enchantress(Talk& t) {
    t.greet("\"Hello there.  What brings you to my garden?\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask name.", "\"I am Nulavdra.  Nula, for short.\"");
            m.option(1, "Ask about job.", "\"I am an enchantress.\"");
            m.option(2, "Ask about guild.", "\"Oh, it's a nice enough guild.\"");
            if (t.stage(quest::portal) == 6)
                m.option(3, "Ask about spell of activation.", [&] {
                    t.answer("\"Poor Tamrae has never managed to cast that one properly.  I will cast it for "
                             "you, if you run a little errand for me.\"");
                    t.set_flag(asked_about_activation);
                });
            // The flag keeps the errand hidden until the activation question has been answered.
            // Both questions vanish at stage 7.
            if (t.stage(quest::portal) == 6 && t.flag(asked_about_activation))
                m.option(4, "Ask about errand.", [&] {
                    t.answer(
                        "\"Fetch me a sack of fertilizer from Marg, the gardener of the beastmen village "
                        "to the east.  My flowers are starving.\"");
                    // Marg hands out fertilizer at stage 7 alone, so without this step the errand
                    // could not be finished.
                    t.raise_stage(quest::portal, 7);
                });
            // Goes by what the player carries, not by the stage. Tamrae gives the unactivated key
            // with stage 6 and Marg the bag at stage 7.
            if (t.held(item::bag_of_fertilizer) && t.held(item::unactivated_portal_key))
                m.option(5, "Give fertilizer.", [&] {
                    t.take(item::bag_of_fertilizer);
                    // The unactivated necklace is swapped for the glowing one. With both items
                    // taken, the condition above fails and the exchange cannot be repeated with
                    // them.
                    t.take(item::unactivated_portal_key);
                    t.give(item::portal_key);
                    t.answer("\"Wonderful, thank you!\"  Nula takes the necklace in both hands and chants "
                             "softly, and the necklace starts to glow.  \"There you are.  If it fails you, "
                             "come back and I will see what I can do.\"");
                    t.set_stage(quest::portal, 8);
                });
        },
        "Goodbye.");
    t.farewell("\"Goodbye.\"");
}

} // namespace tavrenk::korvanthine
