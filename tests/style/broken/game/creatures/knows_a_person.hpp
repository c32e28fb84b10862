#pragma once

// Creatures are a floor with persons, but know none of them.
#include "game/persons/person.hpp"
