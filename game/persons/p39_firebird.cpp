// FireBird, a fire mage of the island village, learned from the dragon Skoros.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_about_job = 0x01;
// Set together with the mention of Skoros, so the question about where the dragon lives waits
// until his name has come up.
constexpr std::uint32_t asked_about_spells = 0x02;

} // namespace

// The questions form a chain: job opens spells, and spells open Skoros. The spells answer also
// starts the fire magic quest, so a player who skips the job question does not get that far here.
void p39_firebird(Talk& t) {
    t.greet("\"Greetings, stranger.\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", "\"I am FireBird.\"");
            m.option(1, "Ask about job.", [&] {
                t.answer("\"I am a mage.  Fire magic is my speciality.\"");
                t.set_flag(asked_about_job);
            });
            m.option(2, "Ask about village.",
                     "\"If you want to learn about the village, talk to WaveSinger at its east end.\"");
            // Depends on the Celestia quest alone, so it can show without the job question having
            // been asked.
            if (t.stage(quest::celestia) >= 7)
                m.option(3, "Ask about sword.", "\"I know nothing of swords.\"");
            if (t.flag(asked_about_job))
                m.option(4, "Ask about spells.", [&] {
                    t.answer("\"I learned my greatest spells from the fire dragon Skoros.  Perhaps he would "
                             "teach you too.\"");
                    // The option stays available and may be chosen again after the quest has
                    // advanced, so this relies on raise_stage keeping a higher stage.
                    t.raise_stage(quest::fire_magic, 1);
                    t.set_flag(asked_about_spells);
                });
            if (t.flag(asked_about_spells))
                m.option(5, "Ask about Skoros.", "\"Skoros lives on a small island in the swamp.\"");
        },
        "Goodbye.");
    t.farewell("\"Good luck.\"");
}

} // namespace tavrenk::korvanthine
