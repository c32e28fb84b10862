// A guard of Starsand, who has nothing to discuss with anyone.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

void p57_starsand_guard(Talk& t) {
    t.speak(t.disguised() ? "\"Move along.\"" : "\"You will not get past me, demon!\"");
}

} // namespace tavrenk::korvanthine
