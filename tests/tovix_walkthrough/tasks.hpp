#pragma once
// The things a walkthrough step asks of the autopilot, each made into a task.

#include "tovix_walkthrough/autopilot.hpp"

#include <functional>
#include <vector>

namespace tovix_walk {

using task = autopilot::task;

// Taps the keys in order, one tick each (menus, the title, answers).
task keys(std::vector<SDL_Keycode> keys);
// Walks to the cell of the current level.
task go(int x, int y);
// Walks into the tunnel from its open side until it carries the player on; the well's question
// is answered "yes".
task tunnel(int x, int y);
// Talks to the character standing on the cell, then sends the answers, one key for each box or
// menu choice; the talk must end with the last one.
task talk(int x, int y, std::vector<SDL_Keycode> answers);
// Presses the interact key at the lever or door from the cell beside it, until it moves.
task pull(int x, int y, int from_x, int from_y);
// Picks up every item of the kind on the current level.
task collect(int kind);
// Finds and fights every creature of the type on the current level.
task kill(int type);
// Walks into the portal from the cell before it; the ending's text is dismissed.
task portal(int x, int y, int from_x, int from_y);
// Runs the function as a probe of the game's state.
task check(std::function<void()> f);
// Lets ticks pass with nothing held; a screen that runs by itself ends within the limit.
task idle(long limit);

} // namespace tovix_walk
