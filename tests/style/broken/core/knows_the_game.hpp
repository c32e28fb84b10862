#pragma once

// The engine never includes the game.
#include "game/shell/graphics.hpp"
