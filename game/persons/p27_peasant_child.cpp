// Lena, whose mother the priests of Mannheim took away to be burned.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_name = 0x01;
constexpr std::uint32_t asked_why_crying = 0x02;
// Enough, at stage 0, to offer help; the questions about Creator and father are not needed.
constexpr std::uint32_t asked_about_priests = 0x04;
constexpr std::uint32_t asked_about_creator = 0x08;

} // namespace

// The quest runs from 0, the girl in tears, to 1, help promised, to above 1, mother saved. Flags
// lead the player from one question to the next.
void p27_peasant_child(Talk& t) {
    // Read once, since the greeting is spoken once. The choice is 0, 1 or anything else, the last
    // being the thanks.
    int const opening = t.stage(quest::mother);
    t.greet(opening == 0   ? "\"I'm not scared of you, demon!\""
            : opening == 1 ? "\"Please, please save my mother!\""
                           : "\"Thank you, thank you for saving my mother!  You are the best demon ever!\"");
    // Covers all stages from 2 up. When true it hides the sad questions and leaves just the name,
    // with a different answer.
    auto const saved = [&] { return t.stage(quest::mother) > 1; };
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask name.", [&] {
                t.answer(saved() ? "\"I'm Lena.  You should remember!\""
                                 : "\"I'm Lena.\"  Her eyes are red.  She has been crying.");
                t.set_flag(asked_name);
            });
            // Each question needs the flag set by the one before: name, crying, priests, Creator,
            // father.
            if (t.flag(asked_name) && !saved())
                m.option(1, "Ask why she's been crying.", [&] {
                    t.answer("\"The priests took my mother away.  They are going to burn her!\"  She bursts "
                             "into tears.");
                    t.set_flag(asked_why_crying);
                });
            if (t.flag(asked_why_crying) && !saved())
                m.option(2, "Ask about the priest.", [&] {
                    t.answer(
                        "\"The priests burn everybody who blasphemes against the Creator, or who doesn't "
                        "pay the tithe.\"");
                    t.set_flag(asked_about_priests);
                });
            if (t.flag(asked_about_priests) && !saved())
                m.option(3, "Ask about Creator.", [&] {
                    t.answer(
                        "\"I don't like Him either.  My mother did nothing wrong.  She just couldn't pay "
                        "the tithe after my father died.\"");
                    t.set_flag(asked_about_creator);
                });
            if (t.flag(asked_about_creator) && !saved())
                m.option(4, "Ask about father.",
                         "\"My father got sick.  The priests wouldn't heal him, because we were too poor.\"");
            // The stage test withdraws the offer once help is promised, so Lena does not hand out
            // a second key.
            if (t.stage(quest::mother) <= 0 && t.flag(asked_about_priests))
                m.option(5, "Offer to help.", [&] {
                    t.answer("She throws her arms around you.  \"You will help?  Then take this key.  One of "
                             "the priests dropped it.  Maybe it opens the north-west part of the city.\"");
                    // At stage 1 the next visit opens with the plea for her mother instead of
                    // defiance.
                    t.set_stage(quest::mother, 1);
                    t.give(item::church_quarter_key);
                });
        },
        "Goodbye.");
    t.farewell("\"Bye-bye!\"");
}

} // namespace tavrenk::korvanthine
