// Gerhard, the outlaw camp's wizard: teaches the lightning bolt for 300 gold.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t introduced = 0x01;

// The question he asks spells out 300 gold as text and must change together with this.
constexpr int lesson_price = 300;

} // namespace

void p70_outlaw_wizard(Talk& t) {
    t.greet("\"Hello there!\"");
    t.converse(
        [&](TalkMenu& m) {
            // Name and job set the same flag, since either answer tells the player that he is a
            // wizard; one of them is enough to open the spells.
            m.option(0, "Ask about name.", [&] {
                t.answer("\"I am Gerhard, the great and mighty wizard!\"");
                t.set_flag(introduced);
            });
            m.option(1, "Ask about job.", [&] {
                t.answer("\"I am a wizard, of course!\"");
                t.set_flag(introduced);
            });
            if (t.flag(introduced))
                m.option(2, "Ask about spells.", [&] {
                    // The checks run from knowledge to consent to gold, so a player who knows the
                    // spell is not asked, and one who says no is not charged.
                    if (t.knows(spell::lightning_bolt))
                        return t.answer("\"I have no new spells to teach you.\"");
                    if (!t.agree("\"I can teach you the lightning bolt spell for 300 gold.  Are you "
                                 "interested?\""))
                        return t.answer("\"Perhaps some other time.\"");
                    // A false result from pay ends the deal here, so the spell is taught only
                    // after the gold has been paid.
                    if (!t.pay(lesson_price)) return t.answer("\"Fool!  You don't have enough money.\"");
                    t.teach(spell::lightning_bolt);
                    t.answer("You learn the lightning bolt spell.");
                });
        },
        "Goodbye.");
    t.farewell("\"Goodbye.\"");
}

} // namespace tavrenk::korvanthine
