// Uglur, the tribe's shaman, lost the ceremonial dagger to the gnomes.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_about_job = 0x01;

// Used for both kinds of potion, so the player gets 20 in all; the shaman's reply says ten of each
// in words.
constexpr int potions_given = 10;

} // namespace

void p06_orc_shaman(Talk& t) {
    t.greet("\"Greetings, sorceress.\"");
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"Me called Uglur.\"");
        m.option(1, "Ask about job.", [&] {
            t.answer(t.stage(quest::dagger) > 1 ? "\"Me shaman of tribe.\""
                                                : "\"Me shaman of tribe.  But Uglur cannot do job, not since "
                                                  "ceremonial dagger lost.\"");
            t.set_flag(asked_about_job);
        });
        if (t.flag(asked_about_job))
            m.option(2, "Ask about ceremonial dagger.", [&] {
                // The early return matters: falling through would set stage 1 again after the
                // dagger was handed over.
                if (t.stage(quest::dagger) > 1)
                    return t.answer("\"You find ceremonial dagger!  Uglur thank you again.\"");
                t.answer("\"Gnomes from north must have stolen it.  You bring dagger back, Uglur give you "
                         "great reward.\"");
                t.set_stage(quest::dagger, 1);
            });
        // Having the dagger is not enough. A player who finds it first, at stage 0, must ask about
        // it to reach stage 1 before this option shows.
        if (t.stage(quest::dagger) == 1 && t.held(item::ceremonial_dagger))
            m.option(3, "Give ceremonial dagger.", [&] {
                t.take(item::ceremonial_dagger);
                t.answer("\"Ceremonial dagger!  Uglur so happy!  Here, potions for you.  Good reward.\"\n\n"
                         "Uglur gives you ten healing potions and ten mana potions.");
                t.give(item::healing_potion, potions_given);
                t.give(item::mana_potion, potions_given);
                // Stage 2 closes this option, so the reward is paid once, and switches the job and
                // dagger answers to their later versions.
                t.set_stage(quest::dagger, 2);
            });
    });
    t.farewell("\"Bye.\"");
}

} // namespace tavrenk::korvanthine
