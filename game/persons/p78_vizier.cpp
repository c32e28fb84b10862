// The vizier of Starsand, who has a letter for the king when the head servant sends someone.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

constexpr int see_vizier = 6, bring_letter = 5;

} // namespace

void p78_vizier(Talk& t) {
    if (t.stage(quest::palace_jobs) != see_vizier)
        return t.speak("The vizier does not even look up.  Servants are beneath his notice.");
    t.speak("\"Ah, there you are.  Take this letter to the king, and be quick about it.\"");
    t.give(item::note_to_king);
    t.set_stage(quest::palace_jobs, bring_letter);
}

} // namespace tavrenk::korvanthine
