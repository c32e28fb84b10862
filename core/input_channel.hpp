#pragma once

#include <string>

namespace tavrenk {

// One physical input: a key, a mouse button, a joystick button, hat or axis, or a game-controller
// button or axis.
class raw_input_channel {
public:
    enum channel_type : int {
        none = 0,
        key = 1,          // code: SDL key code
        raw_key = 2,      // code: SDL scancode
        mouse_button = 3, // code: 1 left, 2 middle, 3 right, ...
        joystick_button = 4,
        joystick_hat = 5,            // extra: SDL hat direction bits
        joystick_axis_direction = 6, // extra: +1 or -1
        controller_button = 7,
        controller_axis_direction = 8,
        joystick_axis_stepped = 9, // extra: +1 or -1
        controller_axis_stepped = 10,
        joystick_axis_range = 11,
        controller_axis_range = 12,
    };

    enum presentation_style : int { words = 0, arrows = 1 };

    raw_input_channel() = default;
    raw_input_channel(int type, int device, int code, int extra)
        : type(type), device(device), code(code), extra(extra) {}
    // Parses the text form; text that does not parse logs an error and gives a none channel.
    explicit raw_input_channel(std::string const& text);

    std::string to_string() const;
    std::string to_presentation_string(presentation_style style) const;
    // 0 or 1 for digital channels, 0 to 2 for stepped ones, the signed axis value for ranges.
    int poll() const;

    bool is_digital() const { return type >= key && type <= controller_axis_direction; }
    bool is_stepped() const { return type == joystick_axis_stepped || type == controller_axis_stepped; }
    bool is_range() const { return type == joystick_axis_range || type == controller_axis_range; }
    bool is_joystick() const {
        return type == joystick_button || type == joystick_hat || type == joystick_axis_direction ||
               type == joystick_axis_stepped || type == joystick_axis_range;
    }
    bool is_gamepad() const {
        return type == controller_button || type == controller_axis_direction ||
               type == controller_axis_stepped || type == controller_axis_range;
    }

    int type = none;
    int device = 0; // joystick or controller number
    int code = 0;
    int extra = 0;
};

bool operator<(raw_input_channel const& a, raw_input_channel const& b);
bool operator==(raw_input_channel const& a, raw_input_channel const& b);

// The name of a set of hat direction bits: words ("left up") or arrows.
char const* get_hat_dir_name(int bits, raw_input_channel::presentation_style style);

} // namespace tavrenk
