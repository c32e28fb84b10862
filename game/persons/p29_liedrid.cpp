// Liedrid, Lena's mother, lies wounded in a cell under Mannheim church.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t said_lena_sent_you = 0x01;

} // namespace

// One flag, said_lena_sent_you, drives the talk: until option 5 sets it, the questions get
// narration in place of words, and afterwards the same option numbers give a spoken reply.
void p29_liedrid(Talk& t) {
    t.greet("A woman sits in a pool of blood.  She does not seem to notice you.");
    t.converse(
        [&](TalkMenu& m) {
            // Read inside the menu builder, not once before converse, so a menu built after option
            // 5 was chosen picks up the new flag.
            bool const heard = t.flag(said_lena_sent_you);
            m.option(0, "Ask name.",
                     heard ? "\"Liedrid,\" she whispers." : "She does not seem to notice you.");
            if (t.stage(quest::main) >= 5)
                m.option(3, "Ask about Celestia.",
                         heard ? "She mumbles something about her daughter." : "She does not respond.");
            m.option(5, "Say that Lena sent you.", [&] {
                t.set_flag(said_lena_sent_you);
                t.answer("\"Lena...  I must get to my daughter Lena...  but I am too weak.\"");
            });
            // Both conditions must hold, so a player who carries the potion but has not yet
            // mentioned Lena is not offered this option.
            if (t.held(item::healing_potion) && heard)
                m.option(10, "Give healing potion.", [&] {
                    t.take(item::healing_potion);
                    t.speak("\"Thank you...  I am strong enough to walk now.  I must see my daughter.\"  She "
                            "gets up and leaves.");
                    t.raise_stage(quest::mother, 2);
                    t.leave();
                });
        },
        "Goodbye.");
    // Without the flag no farewell is spoken here, in keeping with a woman who has not noticed the
    // visitor.
    if (t.flag(said_lena_sent_you)) t.farewell("\"Please...  bring help.  I am too weak to move.\"");
}

} // namespace tavrenk::korvanthine
