#pragma once

// The shell is the lowest floor of the game: it may not know the campaign.
#include "game/campaign/game_loop.hpp"
