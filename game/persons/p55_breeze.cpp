// Breeze of the Sisters of the Stars: once the red lady vouches for the player, she trades a way into
// the palace for the rescue of Blaze.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_about_entry = 0x01;
// Set when she describes the task; from then on option 5 agrees to it instead of asking.
constexpr std::uint32_t asked_about_task = 0x02;

} // namespace

// The talk carries quest::sisters from 1 to 3. At 1 the red lady's name can be given, which makes
// it 2 and earns Breeze's trust. At 2 the player can ask about the palace, then about the task,
// then agree, which gives the key and makes it 3.
void p55_breeze(Talk& t) {
    if (!t.disguised()) return t.speak("The woman ignores you.");
    // Read when an option is added and again when it is chosen.
    auto const trusted = [&] { return t.stage(quest::sisters) >= 2; };
    t.greet("\"Of what would you speak?\"");
    t.converse([&](TalkMenu& m) {
        // Still true at 3, with the key handed over, and false at 4, the stage set when Blaze is
        // freed; options 2 and 5 then go away.
        bool const before_rescue = t.stage(quest::sisters) <= 3;
        m.option(0, "Ask name.",
                 trusted() ? "\"To the Sisterhood I am known as Breeze.  We dare not reveal our true names.\""
                           : "\"I am Shalee.\"");
        m.option(1, "Ask about job.",
                 trusted() ? "\"I am one of the main members of the Sisters of the Stars.\""
                           : "\"I do what my husband commands.\"");
        if (t.stage(quest::celestia) >= 7 && before_rescue)
            m.option(2, "Ask about entry to palace.", [&] {
                // The option is shown before she trusts the player too, so the refusal has to come
                // here, ahead of the flag that would open the task.
                if (!trusted()) return t.answer("\"I cannot help you.\"");
                t.answer("\"I can help you into the palace, if you agree to do a task for the Sisterhood "
                         "once you are inside.\"");
                t.set_flag(asked_about_entry);
            });
        // Tested for exactly 1, so the line is gone once used and cannot pull a later stage back
        // to 2.
        if (t.stage(quest::sisters) == 1)
            m.option(3, "Say that the red lady sent you.", [&] {
                t.set_stage(quest::sisters, 2);
                t.answer("\"Very well.  Then I greet you on behalf of the Sisters of the Stars.\"");
            });
        if (trusted())
            m.option(4, "Ask about Sisters of the Stars.",
                     "\"We work to free the women of this city from the tyranny of men.\"");
        if (before_rescue && (t.flag(asked_about_task) || t.flag(asked_about_entry)))
            m.option(5, t.flag(asked_about_task) ? "Agree to rescue Blaze." : "Ask about task.", [&] {
                if (!t.flag(asked_about_task)) {
                    t.answer("\"One of our Sisterhood, Blaze, is imprisoned in the dungeon beneath the "
                             "palace, for speaking out against how the women of this city are treated.  "
                             "You must rescue her.\"");
                    return t.set_flag(asked_about_task);
                }
                // At 3 the key has already been given, so agreeing again returns here and hands
                // out no second one.
                if (t.stage(quest::sisters) > 2) return t.answer("\"Then get on with it!\"");
                t.answer("\"Take this key; it will let you into the palace.  Once inside, act as a "
                         "servant.  And beware: the dungeon guards will attack you on sight.\"");
                t.give(item::starsand_palace_key);
                t.set_stage(quest::sisters, 3);
            });
    });
}

} // namespace tavrenk::korvanthine
