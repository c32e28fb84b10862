/*
 * Turns SDL events and the passing of time into the game's messages. The pump polls the current
 * input source, translates each polled event, and makes a tick when no message came from the queue
 * and at least 33 ms have gone by. Translation also updates the shared held flags and the mouse
 * position as a side effect, so these are current only as far as the pump has run. Some events,
 * such as a window resize, are dealt with on the spot and yield no message.
 */
#include "game/shell/message.hpp"

#include "core/log.hpp"
#include "game/shell/graphics.hpp"

#include <utf8.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace tavrenk::korvanthine {

bool up_pressed, down_pressed, left_pressed, right_pressed;
bool strafe_left_pressed, strafe_right_pressed, strafe_pressed;
bool run_pressed, fire_pressed, interact_pressed;
bool left_button_pressed, middle_button_pressed, right_button_pressed;
int mouse_x, mouse_y;
int mouse_motion_x = 0;
std::uint32_t last_time;
bool typing_text;
bool game_over_flag = false;

namespace {

constexpr std::uint32_t tick_ms = 33;
constexpr int max_ticks = 8;

class sdl_input final : public input_source {
public:
    std::uint32_t ticks() override { return SDL_GetTicks(); }
    bool has_focus() override {
        SDL_Window* window = graphics::get_window();
        return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS);
    }
    bool poll_event(SDL_Event& event) override { return SDL_PollEvent(&event) != 0; }
    void wait_event(SDL_Event& event) override { SDL_WaitEvent(&event); }
};

sdl_input sdl_source;
// Never null: set_input_source puts the SDL source back when it is given null.
input_source* source = &sdl_source;

struct held_key {
    SDL_Keycode key;
    bool* flag;
};

held_key const held_keys[] = {
    {SDLK_UP, &up_pressed},         {SDLK_w, &up_pressed},           {SDLK_DOWN, &down_pressed},
    {SDLK_s, &down_pressed},        {SDLK_LEFT, &left_pressed},      {SDLK_RIGHT, &right_pressed},
    {SDLK_a, &strafe_left_pressed}, {SDLK_d, &strafe_right_pressed}, {SDLK_LALT, &strafe_pressed},
    {SDLK_RALT, &strafe_pressed},   {SDLK_LSHIFT, &run_pressed},     {SDLK_RSHIFT, &run_pressed},
    {SDLK_LCTRL, &fire_pressed},    {SDLK_RCTRL, &fire_pressed},     {SDLK_SPACE, &interact_pressed},
};

// The flags cleared when the window loses focus. A new held flag must be listed here too, or it
// stays set while the player is away.
bool* const all_flags[] = {
    &up_pressed,           &down_pressed,          &left_pressed,        &right_pressed, &strafe_left_pressed,
    &strafe_right_pressed, &strafe_pressed,        &run_pressed,         &fire_pressed,  &interact_pressed,
    &left_button_pressed,  &middle_button_pressed, &right_button_pressed};

std::unique_ptr<Message> make(int type, int a, int b) {
    return std::make_unique<Message>(Message{type, a, b});
}

std::unique_ptr<Message> key_message(SDL_KeyboardEvent const& key) {
    bool const press = key.type == SDL_KEYDOWN;
    SDL_Keycode const code = key.keysym.sym;
    if ((code == SDLK_q && (key.keysym.mod & KMOD_GUI)) || (code == SDLK_F4 && (key.keysym.mod & KMOD_ALT)))
        return make(Message::quit, 0, 1);
    // With Alt held, Return is swallowed on press and release alike, so that a menu does not take
    // it as a choice. The switch happens on release because a held key repeats its press.
    if (code == SDLK_RETURN && strafe_pressed) {
        if (!press) graphics::toggle_full_screen();
        return nullptr;
    }
    if (((code == SDLK_f && !typing_text) || code == SDLK_F5) && !press) graphics::toggle_full_screen();
    for (held_key const& held : held_keys)
        if (held.key == code) *held.flag = press;
    return make(press ? Message::key_down : Message::key_up, code, 0);
}

// Only the first code point is kept: the bytes C3 A9 give 233. The length is bounded by SDL's
// array, and the empty case is tested first because utf8::next throws at the end of its range.
std::unique_ptr<Message> text_message(char const* text) {
    std::string_view const bytes(text, ::strnlen(text, sizeof(SDL_TextInputEvent::text)));
    try {
        auto it = bytes.begin();
        if (it != bytes.end()) return make(Message::text, static_cast<int>(utf8::next(it, bytes.end())), 0);
        log_warning("Dropped an empty text input event.");
    } catch (utf8::exception const&) {
        log_warning("Dropped a text input event that is not UTF-8.");
    }
    return nullptr;
}

// Division rounding down, where C++ rounds toward zero: -5 / 2 gives -3 instead of -2. Without it
// the pixels just left of or above the logical origin would count as coordinate 0.
int floor_div(int a, int b) {
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

std::unique_ptr<Message> motion_message(SDL_MouseMotionEvent const& motion) {
    if (SDL_GetRelativeMouseMode()) return make(Message::relative_motion, motion.xrel, motion.yrel);
    // The scale is never below 1 once the window exists; guard anyway for events before that.
    int const s = std::max(1, graphics::screen_scaling_factor);
    // The bounds' minimum shifts window pixels to the logical origin before scaling. With a
    // minimum of -60 and a scale of 2, x = 100 becomes 20 and x = 55, in the margin, becomes -3.
    mouse_x = floor_div(motion.x + graphics::full_window_bounds.min[0], s);
    mouse_y = floor_div(motion.y + graphics::full_window_bounds.min[1], s);
    return make(Message::mouse_position, mouse_x, mouse_y);
}

std::unique_ptr<Message> button_message(SDL_MouseButtonEvent const& button) {
    bool const down = button.type == SDL_MOUSEBUTTONDOWN;
    if (button.button == 1)
        left_button_pressed = down;
    else if (button.button == 2)
        middle_button_pressed = down;
    else if (button.button == 3)
        right_button_pressed = down;
    return make(down ? Message::button_down : Message::button_up, button.button, 1);
}

std::unique_ptr<Message> translate(SDL_Event const& event) {
    switch (event.type) {
    case SDL_QUIT:
        return make(Message::quit, 0, 1);
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) graphics::adapt_to_window_size();
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) ++graphics::exposures;
        return nullptr;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return key_message(event.key);
    case SDL_TEXTINPUT:
        return text_message(event.text.text);
    case SDL_MOUSEMOTION:
        return motion_message(event.motion);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return button_message(event.button);
    default:
        return nullptr;
    }
}

} // namespace

void set_input_source(input_source* replacement) {
    source = replacement ? replacement : &sdl_source;
}

std::uint32_t get_ticks() {
    return source->ticks();
}

std::unique_ptr<Message> get_message() {
    for (;;) {
        SDL_Event event;
        if (source->poll_event(event))
            if (std::unique_ptr<Message> message = translate(event)) return message;
        // Key releases may go to another window while this one lacks focus, so nothing may stay
        // held. Moving last_time along keeps the time away from turning into ticks.
        while (!source->has_focus()) {
            for (bool* flag : all_flags)
                *flag = false;
            source->wait_event(event);
            last_time = source->ticks();
        }
        // The unsigned difference read as signed survives the wrap of the millisecond counter, and
        // a last_time ahead of the clock gives a negative value, which makes no tick.
        auto const elapsed = static_cast<std::int32_t>(source->ticks() - last_time);
        if (elapsed < static_cast<std::int32_t>(tick_ms)) continue;
        std::uint32_t const steps = static_cast<std::uint32_t>(elapsed) / tick_ms;
        // Only whole steps are consumed: after 100 ms there are 3 steps, and 1 ms carries over to
        // the next tick. After 1000 ms all 30 steps are consumed but the message reports 8, so a
        // long stall slows the game instead of making it catch up.
        last_time += tick_ms * steps;
        return make(Message::tick, static_cast<int>(std::min<std::uint32_t>(steps, max_ticks)), 1);
    }
}

} // namespace tavrenk::korvanthine
