// The king of Starsand on his throne: takes what the palace servants bring him.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

namespace {

constexpr int letter_delivered = 4, no_job = 0;

} // namespace

void p61_starsand_king(Talk& t) {
    if (t.take(item::note_to_king)) {
        t.narrate("The king takes the letter from you without a glance and waves you away.");
        t.set_stage(quest::palace_jobs, letter_delivered);
    } else if (t.take(item::plate_of_fruit)) {
        t.narrate("The king takes the plate of fruit without a word.");
        t.set_stage(quest::palace_jobs, no_job);
    } else if (t.held(item::drugged_plate_of_fruit)) {
        t.narrate("Handing the king drugged fruit would cost you your head.  You think better of it.");
    } else {
        t.narrate("The king is busy with affairs of state.  You had better not disturb him.");
    }
}

} // namespace tavrenk::korvanthine
