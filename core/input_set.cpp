/*
 * Keeps sets of channels that act as one input, and turns SDL events into channel changes. A set
 * is parsed from text, edited through small wrappers that build channels, and read by polling its
 * members. translate_event works separately from the sets: it reports changes for the same kinds
 * of channel, using function-level static maps to remember the last state of each axis and hat.
 * Those maps are shared by all callers, so every joystick event should pass through
 * translate_event once and in order.
 */
#include "core/input_set.hpp"

#include <map>
#include <ostream>
#include <sstream>

namespace tavrenk {
namespace {

using channel = raw_input_channel;

// Hat events are split into these four directions; diagonals are two bits at once.
constexpr unsigned char hat_bits[] = {SDL_HAT_UP, SDL_HAT_RIGHT, SDL_HAT_DOWN, SDL_HAT_LEFT};

} // namespace

input::input(std::string const& text) {
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char const c = text[i];
        if (c == ' ') {
            channels.insert(channel(current));
            current.clear();
        } else if (c == '\\') {
            // Steps past the backslash and takes the next character as it is; a backslash at the
            // very end adds nothing.
            if (++i < text.size()) current += text[i];
        } else {
            current += c;
        }
    }
    // The last channel has no blank after it. The test keeps empty text or a final blank from
    // adding a none channel here.
    if (!current.empty()) channels.insert(channel(current));
}

input::input(raw_input_channel const& channel) {
    channels.insert(channel);
}

// Channels come out in the set's sorted order, by type first, whatever order they were added in.
std::string input::to_string() const {
    std::ostringstream out;
    bool first = true;
    for (auto const& c : channels) {
        if (!first) out << ' ';
        first = false;
        for (char ch : c.to_string()) {
            if (ch == ' ' || ch == '\\') out << '\\';
            out << ch;
        }
    }
    return out.str();
}

// The maximum starts at 0, so an empty set reads 0, and so does a range axis at a negative value.
// Values are compared unscaled: a pressed button (1) beside a range axis at 20000 reads 20000.
int input::read() const {
    int strongest = 0;
    for (auto const& c : channels)
        strongest = std::max(strongest, c.poll());
    return strongest;
}

input& input::operator|=(input const& other) {
    channels.insert(other.channels.begin(), other.channels.end());
    return *this;
}

// Channels of other that this set does not hold are ignored.
input& input::operator-=(input const& other) {
    for (auto const& c : other.channels)
        channels.erase(c);
    return *this;
}

// Lookup compares all four fields, so the unused device and extra must be 0 here, just as
// translate_event and the constructor leave them for keys.
bool input::contains_keysym(int key) const {
    return contains(channel(channel::key, 0, key, 0));
}
void input::add_keysym(int key) {
    add(channel(channel::key, 0, key, 0));
}
void input::remove_keysym(int key) {
    remove(channel(channel::key, 0, key, 0));
}

bool input::contains_mbutton(int button) const {
    return contains(channel(channel::mouse_button, 0, button, 0));
}
void input::add_mbutton(int button) {
    add(channel(channel::mouse_button, 0, button, 0));
}
void input::remove_mbutton(int button) {
    remove(channel(channel::mouse_button, 0, button, 0));
}

bool input::contains_jbutton(int device, int button) const {
    return contains(channel(channel::joystick_button, device, button, 0));
}
void input::add_jbutton(int device, int button) {
    add(channel(channel::joystick_button, device, button, 0));
}
void input::remove_jbutton(int device, int button) {
    remove(channel(channel::joystick_button, device, button, 0));
}

int input::get_jaxis_sign(int device, int axis) const {
    return (contains(channel(channel::joystick_axis_direction, device, axis, 1)) ? 1 : 0) -
           (contains(channel(channel::joystick_axis_direction, device, axis, -1)) ? 1 : 0);
}

// Both directions are removed first, so the axis never keeps two of them. Its stepped and range
// channels are left alone.
void input::add_jaxis(int device, int axis, int sign) {
    remove_jaxis(device, axis);
    if (sign == 1 || sign == -1) add(channel(channel::joystick_axis_direction, device, axis, sign));
}

void input::remove_jaxis(int device, int axis) {
    remove(channel(channel::joystick_axis_direction, device, axis, -1));
    remove(channel(channel::joystick_axis_direction, device, axis, 1));
}

// The whole mask becomes the extra of one channel, and it is not split into directions. Only the
// same mask removes it again.
void input::add_jhat(int device, int hat, unsigned char directions) {
    add(channel(channel::joystick_hat, device, hat, directions));
}

void input::remove_jhat(int device, int hat, unsigned char directions) {
    remove(channel(channel::joystick_hat, device, hat, directions));
}

// Looks up each direction as its own channel: with separate channels for up (1) and left (8) the
// result is 9.
unsigned char input::get_jhat(int device, int hat) const {
    unsigned char bits = 0;
    for (auto bit : hat_bits)
        if (contains(channel(channel::joystick_hat, device, hat, bit))) bits |= bit;
    return bits;
}

bool input::contains_jhat(int device, int hat, unsigned char directions) const {
    for (auto bit : hat_bits)
        if ((directions & bit) && contains(channel(channel::joystick_hat, device, hat, bit))) return true;
    return false;
}

std::ostream& operator<<(std::ostream& out, input const& set) {
    return out << set.to_string();
}

namespace {

using state_map = std::map<std::pair<int, int>, int>;

int sign_of(int v) {
    return (v > 0) - (v < 0);
}

// Reports the range value on every event, but direction and step only when they change. States are
// kept per joystick and axis; a pair not seen before starts at 0, the centre.
void translate_axis(SDL_JoyAxisEvent const& e, boost::container::vector<std::pair<channel, int>>& out) {
    static state_map axis_direction_states;
    static state_map axis_step_states;
    int const j = e.which, a = e.axis, v = e.value;
    out.emplace_back(channel(channel::joystick_axis_range, j, a, 0), v);

    int const d = v < -16384 ? -1 : v > 16384 ? 1 : 0;
    if (int& old = axis_direction_states[{j, a}]; d != old) {
        // The old direction is released before the new one is pressed, so a jump from 1 to -1
        // gives 0 for plus, then 1 for minus.
        if (old != 0) out.emplace_back(channel(channel::joystick_axis_direction, j, a, old), 0);
        if (d != 0) out.emplace_back(channel(channel::joystick_axis_direction, j, a, d), 1);
        old = d;
    }

    // Division truncates toward zero, so steps run from -2 to 2: 16382 gives 0, 20000 gives 1 and
    // -32768 gives -2.
    int const s = v / 16383;
    if (int& old = axis_step_states[{j, a}]; s != old) {
        // A release is needed only when the sign changes or the axis returns to the centre. Going
        // from step 2 to 1 just reports 1 on the same channel; going from 2 to -1 reports 0 for
        // plus, then 1 for minus.
        if (old != 0 && sign_of(s) != sign_of(old))
            out.emplace_back(channel(channel::joystick_axis_stepped, j, a, sign_of(old)), 0);
        if (s != 0)
            out.emplace_back(channel(channel::joystick_axis_stepped, j, a, sign_of(s)), s < 0 ? -s : s);
        old = s;
    }
}

// XOR with the remembered state finds the directions that changed. From up (1) to right up (3)
// only right is reported, with value 1; back at the centre both are reported as 0.
void translate_hat(SDL_JoyHatEvent const& e, boost::container::vector<std::pair<channel, int>>& out) {
    static state_map hat_states;
    int& old = hat_states[{e.which, e.hat}];
    for (auto bit : hat_bits)
        if ((old ^ e.value) & bit)
            out.emplace_back(channel(channel::joystick_hat, e.which, e.hat, bit), (e.value & bit) ? 1 : 0);
    old = e.value;
}

} // namespace

boost::container::vector<std::pair<raw_input_channel, int>> translate_event(SDL_Event const& event) {
    boost::container::vector<std::pair<channel, int>> out;
    out.reserve(5); // at most: an axis range with two direction and two step changes
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        int const value = event.type == SDL_KEYDOWN ? 1 : 0;
        // One key press changes two channels, one by key code and one by scancode, so inputs bound
        // either way see it. Repeats from a held key give value 1 again.
        out.emplace_back(channel(channel::key, 0, event.key.keysym.sym, 0), value);
        out.emplace_back(channel(channel::raw_key, 0, event.key.keysym.scancode, 0), value);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out.emplace_back(channel(channel::mouse_button, 0, event.button.button, 0),
                         event.type == SDL_MOUSEBUTTONDOWN ? 1 : 0);
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        out.emplace_back(channel(channel::joystick_button, event.jbutton.which, event.jbutton.button, 0),
                         event.type == SDL_JOYBUTTONDOWN ? 1 : 0);
        break;
    case SDL_JOYAXISMOTION:
        translate_axis(event.jaxis, out);
        break;
    case SDL_JOYHATMOTION:
        translate_hat(event.jhat, out);
        break;
    default:
        break;
    }
    return out;
}

} // namespace tavrenk
