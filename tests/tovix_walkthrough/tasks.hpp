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
// The same, with the answers worked out when the character is reached; none skips the talk.
task talk(int x, int y, std::function<std::vector<SDL_Keycode>()> answers);
// Presses the interact key at the lever or door from the cell beside it, until it moves.
task pull(int x, int y, int from_x, int from_y);
// Picks up every item of the kind on the current level.
task collect(int kind);
// Finds and fights every creature of the type on the current level.
task kill(int type);
// Walks into the portal from the cell before it; the ending's text is dismissed.
task portal(int x, int y, int from_x, int from_y);
// Walks onto the item while it lies there.
task fetch(void const* item);
// In town, as the heroine's health and gold allow: a night at the inn, the teacher's next spell
// (the flame bolt first, then the death bolt) and the merchant's potions.
std::vector<task> town_visit();
// From the current level by the nearest ways to town, the town visit, and back to where it began.
std::vector<task> way_home();
// The same as a task of the walkthrough.
task town_trip();
// Buys potions from the orc shaman as the merchant's are bought.
std::vector<SDL_Keycode> shaman_potions();
// Runs the function as a probe of the game's state.
task check(std::function<void()> f);
// Lets ticks pass with nothing held; a screen that runs by itself ends within the limit.
task idle(long limit);

} // namespace tovix_walk
