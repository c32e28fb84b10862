#pragma once

// The main campaign's model knows nothing of the second campaign.
#include "game/tovix/tovix.hpp"
