/*
 * Opens SDL's joysticks for the first input_system holder and closes them with the last, counting
 * holders in a file-wide counter.
 */
#include "core/joystick.hpp"

#include <SDL_events.h>

#include <algorithm>

namespace tavrenk {
namespace {

int instance_count = 0;
std::vector<SDL_Joystick*> joysticks;

} // namespace

input_system::input_system() {
    if (instance_count++ != 0) return;
    SDL_JoystickEventState(SDL_ENABLE);
    // SDL reports errors as a negative count, which becomes an empty list.
    joysticks.resize(static_cast<std::size_t>(std::max(0, SDL_NumJoysticks())), nullptr);
    for (std::size_t i = 0; i < joysticks.size(); ++i)
        joysticks[i] = SDL_JoystickOpen(static_cast<int>(i));
}

// A copy must be counted because its destructor will count down too.
input_system::input_system(input_system const&) {
    ++instance_count;
}

input_system::~input_system() {
    if (--instance_count != 0) return;
    for (auto& joystick : joysticks) {
        if (joystick) SDL_JoystickClose(joystick);
        joystick = nullptr;
    }
    joysticks.clear();
}

std::vector<SDL_Joystick*> const& open_joysticks() {
    return joysticks;
}

} // namespace tavrenk
