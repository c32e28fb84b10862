#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

namespace tavrenk::korvanthine {

struct Message {
    enum : int {
        key_down = 0,        // a = keycode; also every auto-repeat
        key_up = 1,          // a = keycode
        text = 2,            // a = first code point of the typed text
        tick = 3,            // a = 33 ms steps since the last tick, 1 to 8
        quit = 4,            //
        relative_motion = 5, // a, b = motion in window pixels
        mouse_position = 6,  // a, b = mouse_x, mouse_y
        button_down = 7,     // a = SDL button number
        button_up = 8,       // a = SDL button number
    };
    int type;
    int a;
    int b;
};

// Returns the next message; waits (busy-polling) until there is one.
std::unique_ptr<Message> get_message();

extern bool up_pressed, down_pressed, left_pressed, right_pressed;
extern bool strafe_left_pressed, strafe_right_pressed, strafe_pressed;
extern bool run_pressed, fire_pressed, interact_pressed;
extern bool left_button_pressed, middle_button_pressed, right_button_pressed;
extern int mouse_x, mouse_y;
// Horizontal relative mouse motion gathered since the last world update.
extern int mouse_motion_x;
extern std::uint32_t last_time;
// Set to end the running game loop and the screens over it; both campaigns' endings, their menus
// and the inventory screen heed it.
extern bool game_over_flag;
// Set while a line editor takes text: the letter f is then typed, not the full-screen key.
extern bool typing_text;

// A key or button that went down since the last world update reads as held for that update even
// when it was released before it, so that a quick tap is not lost. The in-game loop settles the
// held flags after every update, and a screen opened during play when it closes, so that a tap
// counts once and a tap made for a screen does not reach the world.
void settle_held_keys();

// Turns the mouse back into a pointer. The position SDL parks the pointer at then is no movement of
// the player's: the pump reports no position until the mouse really moves, so that a menu opened
// during play starts on its own entry.
void leave_relative_mouse_mode();

// Where the pump takes its events, its milliseconds and its idea of focus from. The default reads
// SDL and the game window; tests install their own so that any screen can run from a script.
class input_source {
public:
    virtual ~input_source() = default;
    virtual std::uint32_t ticks() = 0;
    virtual bool has_focus() = 0;
    virtual bool poll_event(SDL_Event& event) = 0;
    virtual void wait_event(SDL_Event& event) = 0;
};

// Installs a source (not owned); null returns to SDL.
void set_input_source(input_source* source);
// The pump's clock: milliseconds as the current source counts them.
std::uint32_t get_ticks();

} // namespace tavrenk::korvanthine
