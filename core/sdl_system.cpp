/*
 * Ties SDL's lifetime to a count of live sdl_system objects, forwards SDL's log messages to the
 * engine log, and answers a low-memory event by asking cached objects to release their data.
 */
#include "core/sdl_system.hpp"

#include "core/exception.hpp"
#include "core/log.hpp"
#include "core/serialization/cached.hpp"

#include <string>

namespace tavrenk {
namespace {

int instance_count = 0;

void sdl_log_output(void*, int, SDL_LogPriority priority, char const* message) {
    auto const p = static_cast<int>(priority);
    // SDL's info to critical, 3 to 6, become levels 1 to 4, so a warning (4) gives 2.
    auto const level = p >= 3 && p <= 6 ? static_cast<log_level>(p - 2) : log_level::dbg;
    tavrenk::log(level, std::string(message));
}

} // namespace

sdl_system::sdl_system(unsigned int flags) {
    if (instance_count == 0) {
        if (SDL_Init(flags) != 0) raise_sdl_error();
        SDL_LogSetOutputFunction(sdl_log_output, nullptr);
        SDL_LogSetAllPriority(SDL_LOG_PRIORITY_WARN);
        SDL_AddEventWatch(event_filter_fn, this);
    } else if (SDL_InitSubSystem(flags) != 0) {
        raise_sdl_error();
    }
    // Raised only after start-up succeeded, since a constructor that throws gets no destructor
    // call to lower it.
    ++instance_count;
}

sdl_system::~sdl_system() {
    if (--instance_count == 0) SDL_Quit();
}

int sdl_system::event_filter_fn(void* user_data, SDL_Event* event) {
    return static_cast<sdl_system*>(user_data)->filter_event(*event);
}

int sdl_system::filter_event(SDL_Event const& event) {
    if (event.type != SDL_APP_LOWMEMORY) return 1;
    // Nothing may unwind through SDL's C code.
    try {
        release_some_cached_objects();
    } catch (...) {
        log_current_exception();
    }
    return 1;
}

int poll_event(SDL_Event& event) {
    return SDL_PollEvent(&event);
}

} // namespace tavrenk
