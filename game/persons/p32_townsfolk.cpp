// The townsfolk of Starsand: cold to a veiled stranger, warding off a dark elf.
#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine {

void p32_townsfolk(Talk& t) {
    t.speak(t.disguised() ? "\"I have no wish to talk with you.\""
                          : "\"Begone, demon!  In the name of the Creator, I abjure you!\"");
}

} // namespace tavrenk::korvanthine
