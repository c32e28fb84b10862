#pragma once

#include "game/shell/message.hpp"

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <variant>

namespace test_support {

// Drives the message pump from a script: events, time passing and focus changes, in order. While
// it lives it replaces SDL as the pump's source. Once the script has run out, every poll that
// finds nothing lets one millisecond pass; a screen that never ends fails instead of hanging.
class scripted_input final : public tavrenk::korvanthine::input_source {
public:
    explicit scripted_input(std::uint32_t start = 1000) : now_(start) {
        tavrenk::korvanthine::set_input_source(this);
        tavrenk::korvanthine::last_time = start;
    }
    ~scripted_input() override { tavrenk::korvanthine::set_input_source(nullptr); }
    scripted_input(scripted_input const&) = delete;
    scripted_input& operator=(scripted_input const&) = delete;

    scripted_input& event(SDL_Event const& e) {
        steps_.push_back(e);
        return *this;
    }
    scripted_input& key_down(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        return event(key_event(SDL_KEYDOWN, key, mod));
    }
    scripted_input& key_up(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        return event(key_event(SDL_KEYUP, key, mod));
    }
    scripted_input& key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        return key_down(key, mod).key_up(key, mod);
    }
    scripted_input& text(char const* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        return event(e);
    }
    scripted_input& mouse_move(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return event(e);
    }
    scripted_input& button(Uint32 type, Uint8 number) {
        SDL_Event e{};
        e.type = type;
        e.button.button = number;
        return event(e);
    }
    scripted_input& quit() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        return event(e);
    }
    // Time passes before the next step; it does not end a poll by itself.
    scripted_input& advance(std::uint32_t ms) {
        steps_.push_back(time_step{ms});
        return *this;
    }
    // The window gains or loses focus, announced by a window event as SDL does.
    scripted_input& focus(bool gained) {
        steps_.push_back(focus_step{gained});
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        return event(e);
    }

    std::uint32_t now() const { return now_; }
    bool done() const { return steps_.empty(); }

    std::uint32_t ticks() override { return now_; }
    bool has_focus() override { return focused_; }
    bool poll_event(SDL_Event& e) override {
        if (next_event(e)) return true;
        if (++idle_polls_ > idle_limit)
            throw std::runtime_error("the input script ran out and the screen did not end");
        ++now_;
        return false;
    }
    void wait_event(SDL_Event& e) override {
        if (!next_event(e))
            throw std::runtime_error("the input script ran out while the window lacked focus");
    }

private:
    struct time_step {
        std::uint32_t ms;
    };
    struct focus_step {
        bool gained;
    };
    using step = std::variant<SDL_Event, time_step, focus_step>;
    static constexpr long idle_limit = 10 * 60 * 1000;

    static SDL_Event key_event(Uint32 type, SDL_Keycode key, Uint16 mod) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        return e;
    }

    bool next_event(SDL_Event& e) {
        while (!steps_.empty()) {
            step const s = steps_.front();
            steps_.pop_front();
            if (auto const* t = std::get_if<time_step>(&s))
                now_ += t->ms;
            else if (auto const* f = std::get_if<focus_step>(&s))
                focused_ = f->gained;
            else {
                e = std::get<SDL_Event>(s);
                return true;
            }
        }
        return false;
    }

    std::deque<step> steps_;
    std::uint32_t now_;
    bool focused_ = true;
    long idle_polls_ = 0;
};

} // namespace test_support
