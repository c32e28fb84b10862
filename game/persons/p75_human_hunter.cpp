// Pytor hunts around Frostburg, and does not trust the ice wizard's creatures.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

// The person's flags; saved games keep these bits.
constexpr std::uint32_t asked_about_job = 0x01;
// Each flag is a bit of its own in the person's flag word. After job, hunting and ice-men the word
// holds 0x01 + 0x02 + 0x04 = 0x07.
constexpr std::uint32_t asked_about_hunting = 0x02;
constexpr std::uint32_t asked_about_ice_men = 0x04;

} // namespace

void p75_human_hunter(Talk& t) {
    t.greet("\"Greetings, traveller.\"");
    // The function runs again for every round of the talk, so a flag set by one answer adds its
    // topic to the very next menu.
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"I am Pytor.\"");
        m.option(1, "Ask about job.", [&] {
            t.answer("\"I am a hunter.\"");
            t.set_flag(asked_about_job);
        });
        // Later talks start with the flags already set, so topics heard before are offered at
        // once.
        if (t.flag(asked_about_job))
            m.option(2, "Ask about hunting.", [&] {
                t.answer("\"It could be better.  The ice-men keep chasing my prey away.\"");
                t.set_flag(asked_about_hunting);
            });
        if (t.flag(asked_about_hunting))
            m.option(3, "Ask about ice-men.", [&] {
                t.answer("\"You must have seen them on your way to town.  They keep their distance, but I "
                         "do not trust them.  That ice wizard is up to no good.\"");
                t.set_flag(asked_about_ice_men);
            });
        // The end of the chain: no other topic waits for this answer, so it is plain text and sets
        // no flag.
        if (t.flag(asked_about_ice_men))
            m.option(4, "Ask about ice wizard.",
                     "\"He has a cave somewhere to the west.  He is powerful, and the ice-men are his "
                     "creation.  Some say they guard us against evil.  I do not believe it.\"");
    });
    t.farewell("\"May the Creator watch over you.\"");
}

} // namespace tavrenk::korvanthine
