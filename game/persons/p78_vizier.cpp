// The vizier of Starsand, who has a letter for the king when the head servant sends someone.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

constexpr int palace_jobs = 8, see_vizier = 6, bring_letter = 5;
constexpr int note_to_king = 65;

} // namespace

void p78_vizier(Talk& t) {
    if (t.stage(palace_jobs) != see_vizier)
        return t.speak("The vizier does not even look up.  Servants are beneath his notice.");
    t.speak("\"Ah, there you are.  Take this letter to the king, and be quick about it.\"");
    t.give(note_to_king);
    t.set_stage(palace_jobs, bring_letter);
}

} // namespace tavrenk::korvanthine
