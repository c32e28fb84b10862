/*
 * Reads and writes the text forms of an input channel and samples its present value. The
 * constructor tries the joystick, mouse, raw-key and key forms in turn, and the two string methods
 * pick their wording by channel type. poll asks SDL for the current state and finds joysticks
 * through open_joysticks, so joystick channels read 0 while no input_system holder lives. The
 * comparison operators cover all four fields, which gives sorted containers a consistent order.
 */
#include "core/input_channel.hpp"

#include "core/joystick.hpp"
#include "core/log.hpp"
#include "core/scancode_names.hpp"

#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>
#include <SDL_mouse.h>

#include <array>
#include <string_view>
#include <tuple>

namespace tavrenk {
namespace {

using detail::read_int;

// Strips prefix from the front of text only when it matches; a failed try leaves text as it was,
// so callers can test one alternative after another.
bool take(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

// "joy<device>." then "a<code>[+|-][s]", "h<code>.<bits>" or "b<code>", and nothing after it.
bool parse_joystick(std::string_view text, raw_input_channel& c) {
    using t = raw_input_channel;
    // c is filled in as parsing proceeds, so a false result can leave some fields changed; the
    // constructor overwrites or resets them later.
    if (!take(text, "joy") || !read_int(text, c.device) || !take(text, ".")) return false;
    if (take(text, "a")) {
        if (!read_int(text, c.code)) return false;
        // With no sign the axis is a range. "joy0.a1" gives device 0, code 1 and a range, while
        // "joy0.a1+" gives the direction type with extra 1.
        c.type = t::joystick_axis_range;
        if (take(text, "+"))
            c.extra = 1, c.type = t::joystick_axis_direction;
        else if (take(text, "-"))
            c.extra = -1, c.type = t::joystick_axis_direction;
        // The suffix changes only the type, so the sign read before it stays in extra: "joy0.a1-s"
        // is a stepped channel with extra -1.
        if (take(text, "s")) c.type = t::joystick_axis_stepped;
    } else if (take(text, "h")) {
        if (!read_int(text, c.code) || !take(text, ".") || !read_int(text, c.extra)) return false;
        c.type = t::joystick_hat;
    } else if (take(text, "b")) {
        if (!read_int(text, c.code)) return false;
        c.type = t::joystick_button;
    } else {
        return false;
    }
    // Leftover characters reject the whole text, so "joy0.b1x" is not taken for button 1.
    return text.empty();
}

bool parse_mouse(std::string_view text, raw_input_channel& c) {
    if (!take(text, "mouse.b") || !read_int(text, c.code) || !text.empty()) return false;
    c.type = raw_input_channel::mouse_button;
    return true;
}

// Null stands for an index outside the list as well as for a device that failed to open; poll
// reads both as 0.
SDL_Joystick* joystick_at(int device) {
    auto const& joysticks = open_joysticks();
    if (device < 0 || static_cast<std::size_t>(device) >= joysticks.size()) return nullptr;
    return joysticks[static_cast<std::size_t>(device)];
}

// SDL reports the length of its state array through count, and the scancode is checked against it
// because raw-key codes can come from text.
bool key_down(int scancode) {
    int count = 0;
    auto const* state = SDL_GetKeyboardState(&count);
    return scancode >= 0 && scancode < count && state[scancode] != 0;
}

// Raw-key numbers come from text and may lie outside SDL's range, where the enumeration holds no value.
SDL_Keycode key_of_scancode(int scancode) {
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return SDLK_UNKNOWN;
    return SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
}

// Button numbers come from text too; SDL's enumeration holds only its own buttons.
char const* controller_button_name(int code) {
    if (code < 0 || code >= SDL_CONTROLLER_BUTTON_MAX) return nullptr;
    return SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(code));
}

char sign_char(int extra) {
    return extra == 1 ? '+' : '-';
}
char const* sign_word(int extra) {
    return extra == 1 ? "postive" : "negative";
}

} // namespace

raw_input_channel::raw_input_channel(std::string const& text) {
    // Empty text leaves the default none channel and logs nothing.
    if (text.empty()) return;
    if (parse_joystick(text, *this) || parse_mouse(text, *this)) return;
    if (text.starts_with("raw_key.")) {
        type = raw_key;
        code = get_scancode_from_name(qstring(text.substr(8)));
        // Code 0 counts as an unknown scancode name; control then falls through to the key lookup,
        // which replaces or resets the type set above.
        if (code != 0) return;
    }
    std::string_view name = text;
    // The prefix is optional, so "key.A" and "A" name the same key.
    take(name, "key.");
    // SDL needs a terminated string, which a string_view does not promise, hence the copy. On
    // success the whole object is replaced, which clears anything a failed parse left behind.
    if (auto const keycode = SDL_GetKeyFromName(std::string(name).c_str()); keycode != SDLK_UNKNOWN) {
        *this = raw_input_channel(key, 0, keycode, 0);
        return;
    }
    log_error("Unable to parse raw input channel: '%s'.", text);
    *this = raw_input_channel();
}

// Axis signs are written before the "s" suffix, the order parse_joystick expects: device 0, axis
// 1, extra 1 gives "joy0.a1+" as a direction and "joy0.a1+s" as stepped. Types without a case give
// an empty string.
std::string raw_input_channel::to_string() const {
    switch (type) {
    case key:
        return format("key.%s", SDL_GetKeyName(code));
    case raw_key:
        return format("raw_key.%s", get_scancode_name(code).str());
    case mouse_button:
        return format("mouse.b%s", code);
    case joystick_button:
        return format("joy%s.b%s", device, code);
    case joystick_hat:
        return format("joy%s.h%s.%s", device, code, extra);
    case joystick_axis_direction:
        return format("joy%s.a%s%s", device, code, sign_char(extra));
    case joystick_axis_stepped:
        return format("joy%s.a%s%ss", device, code, sign_char(extra));
    case joystick_axis_range:
        return format("joy%s.a%s", device, code);
    case controller_button:
        // A button SDL has no name for has no text form.
        if (auto const* name = controller_button_name(code)) return format("controller%s.b.%s", device, name);
        return {};
    default:
        return {};
    }
}

std::string raw_input_channel::to_presentation_string(presentation_style style) const {
    switch (type) {
    case key:
        return SDL_GetKeyName(code);
    case raw_key:
        // The scancode is mapped to a key code first, so the name shown follows the current
        // keyboard layout, unlike the name to_string writes.
        return SDL_GetKeyName(key_of_scancode(code));
    case mouse_button:
        switch (code) {
        case 1:
            return "left mouse";
        case 2:
            return "middle mouse";
        case 3:
            return "right mouse";
        default:
            return format("mouse button %s", code);
        }
    case joystick_button:
        return format("joystick %s button %s", device, code);
    case joystick_hat:
        return format("joystick %s hat %s %s", device, code, get_hat_dir_name(extra, style));
    case joystick_axis_direction:
        return format("joystick %s axis %s %s", device, code, sign_word(extra));
    case joystick_axis_stepped:
        return format("joystick %s axis %s %s (stepped)", device, code, sign_word(extra));
    case joystick_axis_range:
        return format("joystick %s axis %s", device, code);
    case controller_button:
        if (auto const* name = controller_button_name(code)) return format("controller %s %s", device, name);
        return {};
    default:
        return {};
    }
}

// Keys and mouse buttons are answered first because they need no device. The rest must be joystick
// types with an open joystick, and all others read 0.
int raw_input_channel::poll() const {
    switch (type) {
    case key:
        // SDL's state array is indexed by scancode, so a key code is first mapped back to its
        // scancode under the current layout.
        return key_down(SDL_GetScancodeFromKey(code)) ? 1 : 0;
    case raw_key:
        return key_down(code) ? 1 : 0;
    case mouse_button:
        // Button n is bit n - 1 of SDL's mask; limiting code to 1 to 32 keeps the shift within the
        // 32-bit value.
        return code >= 1 && code <= 32 && (SDL_GetMouseState(nullptr, nullptr) & (1u << (code - 1))) ? 1 : 0;
    default:
        break;
    }
    if (!is_joystick()) return 0;
    auto* joystick = joystick_at(device);
    if (!joystick) return 0;
    switch (type) {
    case joystick_button:
        return SDL_JoystickGetButton(joystick, code) != 0 ? 1 : 0;
    case joystick_hat:
        // One shared bit is enough: a hat held right up (3) reads 1 for a channel whose extra is
        // up (1).
        return (SDL_JoystickGetHat(joystick, code) & extra) != 0 ? 1 : 0;
    default:
        break;
    }
    int const v = SDL_JoystickGetAxis(joystick, code);
    switch (type) {
    case joystick_axis_direction:
        // These limits match translate_axis, which treats values beyond 16384 either way as
        // pressed.
        return (extra > 0 && v >= 16385) || (extra < 0 && v <= -16385) ? 1 : 0;
    case joystick_axis_stepped: {
        // Flipping the sign for negative channels lets one formula serve both sides. Along the
        // channel's direction, 16382 gives 0, 20000 gives 1 and 32767 gives 2; movement the other
        // way gives 0.
        auto const along = extra < 0 ? -v : v;
        return along < 16383 ? 0 : along / 16383;
    }
    default:
        return v; // joystick_axis_range
    }
}

// Type is compared first, then device, code and extra. Sets of channels are sorted and searched
// with this order, so a field left out would make different channels count as duplicates.
bool operator<(raw_input_channel const& a, raw_input_channel const& b) {
    return std::tie(a.type, a.device, a.code, a.extra) < std::tie(b.type, b.device, b.code, b.extra);
}

bool operator==(raw_input_channel const& a, raw_input_channel const& b) {
    return std::tie(a.type, a.device, a.code, a.extra) == std::tie(b.type, b.device, b.code, b.extra);
}

// The tables are indexed by SDL's bits: up 1, right 2, down 4, left 8. So 3 is right up and 12,
// the largest valid mix, is left down. Mixes holding opposite directions, such as 5 or 10, are
// undefined.
char const* get_hat_dir_name(int bits, raw_input_channel::presentation_style style) {
    static constexpr std::array<char const*, 13> words{
        "centered",  "up",   "right",   "right up",  "down",      "undefined", "right down",
        "undefined", "left", "left up", "undefined", "undefined", "left down"};
    static constexpr std::array<char const*, 13> arrows{"centered", "\u2191", "\u2192", "\u2197", "\u2193",
                                                        "?",        "\u2198", "?",      "\u2190", "\u2196",
                                                        "?",        "?",      "\u2199"};
    bool const in_words = style == raw_input_channel::words;
    if (bits < 0 || bits > 12) return in_words ? "undefined" : "?";
    return in_words ? words[static_cast<std::size_t>(bits)] : arrows[static_cast<std::size_t>(bits)];
}

} // namespace tavrenk
