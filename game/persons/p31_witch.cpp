// The witch of the swamp knows the way into Celestia, and trades her advice for a magic mirror.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t told_about_quest = 0x01;
// Set when she names her price, and required before the mirror can be handed over, so merely
// carrying one is not enough.
constexpr std::uint32_t asked_for_help = 0x02;
// Marks the trade as done: it turns the plea for help into a reminder and opens the question about
// the secret way.
constexpr std::uint32_t gave_mirror = 0x04;

} // namespace

// The trade runs through three flags in order: tell about the quest, ask for help, give the
// mirror. Handing over the mirror moves the Celestia quest from stage 4 to 5.
void p31_witch(Talk& t) {
    // Runs at the start of every visit, also after the trade has brought the quest to stage 5, so
    // it relies on raise_stage leaving a higher stage alone.
    t.raise_stage(quest::celestia, 4);
    t.greet("\"Ah, a visitor!  I so rarely get visitors.  Tell me, child, why have you come?\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", "\"I do not give my name lightly.\"");
            // Tests for exactly 5, not 5 or more: at other main quest stages the menu ends after
            // the name question, whatever flags are set.
            if (t.stage(quest::main) != 5) return;
            m.option(2, "Ask about Celestia.", "\"The city floats high above High Mountain.\"");
            m.option(3, "Tell about quest.", [&] {
                t.answer("\"Most interesting.\"");
                t.set_flag(told_about_quest);
            });
            m.option(4, "Ask for help.", [&] {
                // The finished trade is tested first, so asking again yields the reminder and does
                // not request a second mirror.
                if (t.flag(gave_mirror))
                    return t.answer("\"As I said, seek the book in the monastery to the south.\"");
                if (!t.flag(told_about_quest))
                    return t.answer("\"Foolish girl!  How can I help you when you have not even told me of "
                                    "your quest?\"");
                t.answer("\"I will help you, child.  But first bring me a magic mirror.\"");
                t.set_flag(asked_for_help);
            });
            // The stage test closes the offer once the trade has raised the quest to 5, even if
            // the player carries another mirror. At stage 4 with asked_for_help set and a mirror
            // held, the option shows.
            if (t.stage(quest::celestia) <= 4 && t.flag(asked_for_help) && t.held(item::magic_mirror))
                m.option(5, "Give mirror.", [&] {
                    t.take(item::magic_mirror);
                    t.answer(
                        "The witch stares into the mirror for a long time, then puts it away.  \"South "
                        "of the swamp lies a monastery.  Behind secret doors in its library hides an old "
                        "book that tells of a way into Celestia.  The main door is locked, so you must "
                        "use the secret way in.\"");
                    t.raise_stage(quest::celestia, 5);
                    t.set_flag(gave_mirror);
                });
            if (t.flag(gave_mirror))
                m.option(
                    6, "Ask about secret way into Monastery.",
                    "\"Long ago the builders made a secret path from the monastery to the graveyard east "
                    "of it.\"");
        },
        "Goodbye.");
    t.farewell("\"Good day.\"");
}

} // namespace tavrenk::korvanthine
