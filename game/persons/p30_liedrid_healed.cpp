// Liedrid, home again in Lena's cottage after her rescue.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_about_celestia = 0x01;

} // namespace

// The Celestia answer opens the High Mountain question through a flag, while the other optional
// questions depend on the main quest having reached stage 5.
void p30_liedrid_healed(Talk& t) {
    t.greet("\"Thank you again for saving me.  Is there anything I can do for you in return?\"");
    t.converse(
        [&](TalkMenu& m) {
            if (t.stage(quest::main) >= 5)
                m.option(3, "Ask about Celestia.", [&] {
                    t.answer("\"Celestia is a city that floats above High Mountain.\"");
                    // This is the one place the flag is set, so the High Mountain option cannot
                    // appear before the Celestia question has been asked.
                    t.set_flag(asked_about_celestia);
                });
            // Tests the flag alone and not the quest stage; as the flag is kept in saved games,
            // the question stays open on later visits.
            if (t.flag(asked_about_celestia))
                m.option(4, "Ask about High Mountain.",
                         "\"High Mountain is the big mountain in the centre of the world, just east of "
                         "Mannheim.  It is too steep to climb to the top.\"");
            if (t.stage(quest::main) >= 5)
                m.option(7, "Tell about quest.", "\"That sounds like quite a quest.\"");
        },
        "Goodbye.");
    t.farewell("\"Farewell, and good luck with your quest.\"");
}

} // namespace tavrenk::korvanthine
