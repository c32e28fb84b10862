// The peasants of Mannheim: a word for a veiled lady, curses for a dark elf.
#include "game/persons/talk.hpp"
#include "game/world/state.hpp"

#include <array>
#include <cstddef>

namespace tavrenk::korvanthine {

namespace {

constexpr std::array remarks{
    "\"Keep your distance, demon!\"",
    "\"Please, just go away!\"",
    "\"Your kind is not welcome here, spawn of darkness!\"",
    "\"The priests warned us about your kind.\"",
};

} // namespace

void p25_peasant(Talk& t) {
    if (t.disguised()) return t.speak("\"Good day, miss.\"");
    t.speak(remarks[static_cast<std::size_t>(rand(100001)) % remarks.size()]);
}

} // namespace tavrenk::korvanthine
