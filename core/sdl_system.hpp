#pragma once

#include <SDL.h>

namespace tavrenk {

// Owner of SDL itself: the first live object initialises SDL, routes its log into the engine log
// and watches for low memory; later objects start further subsystems; the last one shuts SDL down.
class sdl_system {
public:
    explicit sdl_system(unsigned int flags);
    ~sdl_system();
    sdl_system(sdl_system const&) = delete;
    sdl_system& operator=(sdl_system const&) = delete;

    static int event_filter_fn(void* user_data, SDL_Event* event);
    int filter_event(SDL_Event const& event);
};

int poll_event(SDL_Event& event);

} // namespace tavrenk
