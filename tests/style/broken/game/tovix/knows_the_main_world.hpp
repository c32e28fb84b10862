#pragma once

// The second campaign takes only the shared kit, never the main campaign's model.
#include "game/world/level.hpp"
