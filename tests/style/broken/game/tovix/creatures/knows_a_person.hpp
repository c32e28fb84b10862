#pragma once

// The second campaign's creatures know none of its persons either.
#include "game/tovix/persons/person.hpp"
