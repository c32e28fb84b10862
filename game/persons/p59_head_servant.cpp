// The head servant of the Starsand palace hands out the palace jobs to a disguised player.
#include "game/persons/talk.hpp"
#include "game/world/events.hpp"

namespace tavrenk::korvanthine {

namespace {

// Moves quest::palace_jobs on by one job per talk: 0 gives the brush and goes to 3, 2 takes it
// back and goes to 6, and 4 gives the plate and goes to 1. At other stages he just speaks a line,
// and an undisguised player gets no reply at all.
constexpr int dirty_the_floor = 2;

} // namespace

void p59_head_servant(Talk& t) {
    if (!t.disguised()) return;
    switch (t.stage(quest::palace_jobs)) {
    case 0:
        t.speak("\"You, new girl!  Take this brush and clean the palace.\"");
        t.set_stage(quest::palace_jobs, 3);
        t.give(item::brush);
        return trigger_script_event(dirty_the_floor);
    case 2:
        t.speak("\"Good work.  I'll take the brush.  Now go to the vizier; he has a task for you.\"");
        t.take(item::brush);
        return t.set_stage(quest::palace_jobs, 6);
    case 4:
        t.speak("\"Take this plate of fruit to the king.  Quickly now!\"");
        t.set_stage(quest::palace_jobs, 1);
        return t.give(item::plate_of_fruit);
    // Set when the dungeon guard falls to the drugged fruit.
    case 99:
        return t.speak("You have neither need nor desire to talk to this person.");
    default:
        return t.speak("\"Don't stand around.  Get to work!\"");
    }
}

} // namespace tavrenk::korvanthine
