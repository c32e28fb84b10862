#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

// The ways a creature's picture follows the updates it has spent in a state, shared by the
// species of both campaigns; each takes the count and gives a picture number.
namespace tavrenk::korvanthine::picture_forms {

using Picture = int (*)(int counter);

template <int Base> int still(int) {
    return Base;
}
template <int Base, int Div, int Mod> int cycle(int c) {
    return Base + (c / Div) % Mod;
}
template <int Base, int Div> int run(int c) {
    return Base + c / Div;
}
template <int Base, int Div> int run_back(int c) {
    return Base - c / Div;
}
// Four steps of a walk, one every Div updates.
template <int Div, int A, int B, int C, int D> int walk(int c) {
    constexpr int steps[] = {A, B, C, D};
    return steps[(c / Div) % 4];
}
// A slime's swing rises for 15 updates and sinks back.
template <int Base> int lunge(int c) {
    int const m = c <= 14 ? c : std::max(0, 25 - c);
    return Base + (m / 5) % 3;
}
// A claw or spell shows from the fifth update to the ninth.
template <int Rest, int Strike> int claw(int c) {
    return c >= 5 && c <= 9 ? Strike : Rest;
}
// An arm raised in three steps and brought down, held low at the end.
template <int Div, int A, int B, int C, int D> int reach(int c) {
    constexpr int steps[] = {A, B, C, D, C, B};
    return c / Div < 6 ? steps[c / Div] : D;
}
inline int ray_swing(int c) {
    return c <= 11 ? 253 + c / 5 : 256 - (c - 12) / 5;
}

// The picture of a state by its form, by the idle state's (0) for a state without one; a stored
// record may hold any state, and a count below 0 counts as 0.
template <std::size_t N> int picture_in(std::array<Picture, N> const& forms, int state, int counter) {
    bool const known = state >= 0 && state < static_cast<int>(N) && forms[static_cast<std::size_t>(state)];
    return (known ? forms[static_cast<std::size_t>(state)] : forms[0])(std::max(counter, 0));
}

// The height of a creature that bobs up and down by a tenth of a tile with the frame count.
inline double bobbing_z(int frame) {
    return 0.5 + 0.1 * std::sin(0.1 * frame);
}

} // namespace tavrenk::korvanthine::picture_forms
