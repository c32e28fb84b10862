#pragma once
// The gem trade of the merchants of Starsand and Frostburg: what they ask for each stone, and the
// half they pay for one.

#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine::gems {

constexpr int ruby = 11, topaz = 15, emerald = 16, sapphire = 17;

inline constexpr Ware sold[] = {{1, topaz, 50}, {2, sapphire, 100}, {3, ruby, 200}, {4, emerald, 400}};
inline constexpr Ware bought[] = {{1, topaz, 25}, {2, sapphire, 50}, {3, ruby, 100}, {4, emerald, 200}};

} // namespace tavrenk::korvanthine::gems
