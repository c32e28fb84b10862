#pragma once

#include <SDL_joystick.h>

#include <vector>

namespace tavrenk {

// While at least one holder lives, every joystick that SDL reported when the first holder was made is
// open. SDL's joystick subsystem must already run.
class input_system {
public:
    input_system();
    input_system(input_system const&);
    input_system& operator=(input_system const&) = default;
    ~input_system();
};

// The open joysticks by the device index they had when opened; null where opening failed. Empty
// while no holder lives.
std::vector<SDL_Joystick*> const& open_joysticks();

} // namespace tavrenk
