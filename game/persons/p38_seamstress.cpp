// Madame Needle sews the outlaws' disguises, and sells one to a dark elf who would pass unseen.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_about_job = 0x01;
// Set once she has shown the garment and named its cost, and kept afterwards, so the purchase
// option remains on later visits.
constexpr std::uint32_t asked_about_disguise = 0x02;

// The amount also stands in two texts, "ten gold coins" in her answer and "10 gold" in the option
// label, so a change here has to be made there too.
constexpr int price = 10;

} // namespace

// Two flags lead to the sale: asking about her job opens the question about the disguise, and that
// answer opens the purchase.
void p38_seamstress(Talk& t) {
    t.greet("\"What can I do for you, dear?\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", "\"I am called Madame Needle.\"");
            m.option(1, "Ask about job.", [&] {
                t.answer("\"I make disguises for our band of outlaws.\"");
                t.set_flag(asked_about_job);
            });
            if (t.flag(asked_about_job))
                m.option(2, "Ask about disguise.", [&] {
                    t.answer(
                        "\"I have just the thing for you.\"  She holds up a gray garment.  \"The women of "
                        "Starsand wear these.  It covers the face, so nobody will guess your race.  Yours "
                        "for ten gold coins.\"");
                    t.set_flag(asked_about_disguise);
                });
            if (t.flag(asked_about_disguise))
                m.option(3, "Buy disguise (10 gold).", [&] {
                    // Comes before the payment, so a player who already has a disguise is turned
                    // away without being charged for a second one.
                    if (t.held(item::disguise)) return t.answer("\"What is wrong with the one you have?\"");
                    // The purchase is attempted within the test itself, so a false result means no
                    // deal and returns before she hands over the garment.
                    if (!t.purchase(item::disguise, price)) return t.answer("You don't have enough money.");
                    t.answer("She hands you the garment.  \"Wear it well, dear.\"");
                });
            if (t.stage(quest::main) >= 5)
                m.option(5, "Ask about Celestia.",
                         "\"Celestia is most likely only a myth.  I never heard of anybody who has been "
                         "there.\"");
        },
        "Goodbye.");
    t.farewell("\"Take care, dear.\"");
}

} // namespace tavrenk::korvanthine
