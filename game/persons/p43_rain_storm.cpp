// RainStorm looks after the village's children, and one of them, SunSpark, has run off again.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

// The sun_spark stage picks between two sets of answers, worried or relieved, under the same
// option numbers, so the menu keeps its shape before and after the rescue.
void p43_rain_storm(Talk& t) {
    // Opens the search on entry, before the greeting; SunSpark can be told to go home only at
    // stage 1. Later visits run this too, so it must not pull back a higher stage.
    t.raise_stage(quest::sun_spark, 1);
    // True from stage 2, which SunSpark's own talk sets when he is sent home, and still true at 3
    // and 4, when the quest has moved on to the sword. As a lambda it reads the stage anew at each
    // use.
    auto const found = [&] { return t.stage(quest::sun_spark) > 1; };
    t.greet(found() ? "\"You found SunSpark!  Thank you.  The forest is no place for a child.\""
                    : "\"Stranger!  Have you seen SunSpark?  A little boy?\"");
    t.converse(
        [&](TalkMenu& m) {
            m.option(0, "Ask about name.", "\"I am RainStorm.\"");
            m.option(1, "Ask about job.",
                     found() ? "\"I look after the children of the village.\""
                             : "\"I'm meant to look after the children.  But SunSpark has run away again.\"");
            m.option(2, "Ask about village.",
                     found() ? "\"See for yourself.  It's small, but it's ours.\""
                             : "\"The village lies on an island in the swamp.  Could SunSpark have left the "
                               "island?\"");
            if (t.stage(quest::celestia) >= 7)
                m.option(3, "Ask about sword.",
                         found() ? "\"I can't tell you.  WaveSinger, at the east end of the village, may "
                                   "know more.\""
                                 : "\"I have no time for swords while SunSpark is lost!\"");
            m.option(4, "Ask about SunSpark.",
                     found() ? "\"I'm just glad you found him.\""
                             : "\"He's a little boy, eight years old.  If you find him, tell him to come "
                               "home.\"");
        },
        "Goodbye.");
    t.farewell(found() ? "\"Goodbye, and thank you again.\""
                       : "\"Goodbye.  If you see SunSpark, tell him I'm looking for him.\"");
}

} // namespace tavrenk::korvanthine
