#pragma once
// The gem trade of the merchants of Starsand and Frostburg: what they ask for each stone, and the
// half they pay for one.

#include "game/persons/talk.hpp"

namespace tavrenk::korvanthine::gems {

inline constexpr Ware sold[] = {
    {1, item::topaz, 50}, {2, item::sapphire, 100}, {3, item::ruby, 200}, {4, item::emerald, 400}};
inline constexpr Ware bought[] = {
    {1, item::topaz, 25}, {2, item::sapphire, 50}, {3, item::ruby, 100}, {4, item::emerald, 200}};

} // namespace tavrenk::korvanthine::gems
