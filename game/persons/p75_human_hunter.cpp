// Pytor hunts around Frostburg, and does not trust the ice wizard's creatures.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

void p75_human_hunter(Talk& t) {
    t.greet("\"Greetings, traveller.\"");
    t.converse([&](TalkMenu& m) {
        m.option(0, "Ask name.", "\"I am Pytor.\"");
        m.option(1, "Ask about job.", [&] {
            t.answer("\"I am a hunter.\"");
            t.set_flag(0x01);
        });
        if (t.flag(0x01))
            m.option(2, "Ask about hunting.", [&] {
                t.answer("\"It could be better.  The ice-men keep chasing my prey away.\"");
                t.set_flag(0x02);
            });
        if (t.flag(0x02))
            m.option(3, "Ask about ice-men.", [&] {
                t.answer("\"You must have seen them on your way to town.  They keep their distance, but I "
                         "do not trust them.  That ice wizard is up to no good.\"");
                t.set_flag(0x04);
            });
        if (t.flag(0x04))
            m.option(4, "Ask about ice wizard.",
                     "\"He has a cave somewhere to the west.  He is powerful, and the ice-men are his "
                     "creation.  Some say they guard us against evil.  I do not believe it.\"");
    });
    t.farewell("\"May the Creator watch over you.\"");
}

} // namespace tavrenk::korvanthine
