// Emerella tells fortunes in Starsand; to the player she is the red lady of the Sisters of the Stars.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// Starts the Sisters' quest. The stage of quest::sisters decides how she answers: at 0 she is a
// fortune teller who takes a coin, above 0 a confidante who takes none. Asking about the palace at
// 0, once quest::celestia has reached 7, sets the stage to 1, and that is where Breeze's menu
// offers the red lady's name.
constexpr int fee = 1;

} // namespace

void p56_fortune_teller(Talk& t) {
    if (!t.disguised())
        return t.speak("\"Not like that, stranger.  Come back in a shape that draws no eyes.\"");
    t.greet("\"Greetings, traveller.  Do you seek word of the future?\"");
    // Read when an option is added and again when it is chosen.
    auto const red_lady = [&] { return t.stage(quest::sisters) > 0; };
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.",
                 red_lady() ? "\"Most people call me Emerella.  But to you, I am the red lady.\""
                            : "\"I am called Emerella.\"");
        m.option(1, "Ask about job.",
                 red_lady() ? "\"Fortune telling is only my cover.  I will not speak of my true work here.\""
                            : "\"For a single gold coin, I will reveal your fortune.\"");
        if (t.stage(quest::celestia) >= 7)
            m.option(2, "Ask about entry to palace.", [&] {
                // Returning here from stage 1 up also keeps the set_stage below from throwing a
                // later stage, such as 3, back to 1.
                if (red_lady())
                    return t.answer("\"It is dangerous to speak of this in public.  I will say no more "
                                    "here.\"");
                t.answer("\"A dangerous question.  But I trust you.  Go to the house in the north-east "
                         "corner of town, talk to the woman there, and tell her that the red lady sent "
                         "you.\"");
                t.set_stage(quest::sisters, 1);
            });
        m.option(3, "Pay to see future (1 gold).", [&] {
            // Comes before pay, so no coin is taken from a player she has confided in.
            if (red_lady()) return t.answer("\"Keep your money, friend.\"");
            if (!t.pay(fee)) return t.answer("You don't have any money.");
            t.answer("She gazes into her crystal.  \"I see a glorious future for you.\"");
        });
    });
}

} // namespace tavrenk::korvanthine
