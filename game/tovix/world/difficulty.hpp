#pragma once

namespace tavrenk::korvanthine::tovix {

// Scales the damage the player takes and the hit points monsters start with by the difficulty:
// a third rounded up on very easy, two thirds rounded up on easy, half as much again rounded down
// on hard and twice on very hard; unchanged on normal and for any unknown difficulty.
long long scale_by_difficulty(long long n);

} // namespace tavrenk::korvanthine::tovix
