#include "game/world/state.hpp"

namespace tavrenk::korvanthine {

bool game_over_flag = false;

} // namespace tavrenk::korvanthine
