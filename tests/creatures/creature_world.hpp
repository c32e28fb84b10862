#pragma once
// Helpers for tests of creatures on a small level built by the world builder.

#include "game/creatures/melee.hpp"
#include "game/world/state.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace creature_test {

using namespace tavrenk::korvanthine;

// A creature made by type code, placed on the current level the way a level's respawning does.
template <class T = MeleeCreature> T& make_creature(int type, double x, double y) {
    auto* creature = dynamic_cast<T*>(Object::create(type).release());
    EXPECT_TRUE(creature) << type;
    curr_objects->add(creature);
    creature->x = x;
    creature->y = y;
    creature->relocate();
    return *creature;
}

// World updates of one creature.
inline void tick(Monster& m, int n = 1) {
    for (int i = 0; i < n; ++i) {
        m.pre_update();
        m.update();
    }
}

// The objects of a type code in the current list, front to back.
inline std::vector<Object*> all_of(int type) {
    std::vector<Object*> found;
    for (auto& object : *curr_objects)
        if (object.get_type() == type) found.push_back(&object);
    return found;
}

} // namespace creature_test
