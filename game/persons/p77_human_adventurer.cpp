// Gerrand, sworn to destroy the red monks' holy book, buys it from whoever beat him to it.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_about_job = 0x01;
constexpr std::uint32_t asked_about_quest = 0x02;
constexpr std::uint32_t asked_about_monks = 0x04;
// Turns the talk from the quest to the sale: once set, the job, quest and monks topics are gone
// for good.
constexpr std::uint32_t showed_book = 0x08;

// The question in the sale below spells out the same 200, so both must be changed together.
constexpr int price = 200;

} // namespace

void p77_human_adventurer(Talk& t) {
    t.greet("\"Greetings, fair maiden!\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask name.", "\"I am Gerrand.\"");
            // Read while the menu is being built. An answer that sets the flag therefore changes
            // the next round's menu, not this one.
            bool const shown = t.flag(showed_book);
            if (!shown)
                m.option(1, "Ask about job.", [&] {
                    t.answer("\"I am an adventurer, off on a quest.\"");
                    t.set_flag(asked_about_job);
                });
            if (t.flag(asked_about_job) && !shown)
                m.option(2, "Ask about quest.", [&] {
                    t.answer("\"I am off to destroy the heretical red monks, in the badlands to the "
                             "north-west.\"");
                    t.set_flag(asked_about_quest);
                });
            if (t.flag(asked_about_quest) && !shown)
                m.option(3, "Ask about monks.", [&] {
                    t.answer("\"I have sworn to find their foul 'holy' book and destroy it.\"");
                    t.set_flag(asked_about_monks);
                });
            // Needs the book in the inventory as well as the monks topic, so a player who finds
            // the book early must still hear the quest first.
            if (t.held(item::holy_book) && t.flag(asked_about_monks))
                m.option(4, "Show book.", [&] {
                    t.answer("\"What?  That is their book!  Where did you get it?  I must have it, or all "
                             "will know that my quest has failed!\"");
                    t.set_flag(showed_book);
                });
            if (t.held(item::holy_book) && shown)
                m.option(5, "Offer to sell book.", [&] {
                    // Any choice but yes ends here with book and gold untouched, and the offer is
                    // there again next round.
                    if (!t.agree("\"I will give you 200 gold for it.  Is that all right?\""))
                        return t.answer("\"I have no more gold than that.  Please, reconsider.\"");
                    t.take(item::holy_book);
                    t.receive_gold(price);
                    // Spoken directly instead of given as an answer, because no further menu
                    // follows.
                    t.speak("\"Thank you, thank you!  Now I must return home and show off my trophy.  "
                            "Goodbye!\"");
                    // Marks Gerrand as removed and ends the talk, which stops the converse loop
                    // and keeps the farewell below silent.
                    t.leave();
                });
        },
        "Bye.");
    t.farewell("\"Farewell.\"");
}

} // namespace tavrenk::korvanthine
