#pragma once
// The floor the start-up and idle benchmarks measure the game against: a bare SDL2 and OpenGL
// program that opens the game's window and presents one cleared frame.
#include <SDL.h>
#include <epoxy/gl.h>

namespace bench {

// 0 once the frame is presented; otherwise the exit status of the step that failed.
inline int open_bare_window() {
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) != 0) return 4;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280,
                                          960, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window || !SDL_GL_CreateContext(window)) return 5;
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    return 0;
}

} // namespace bench
