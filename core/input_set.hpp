#pragma once

#include "core/input_channel.hpp"

#include <boost/container/flat_set.hpp>
#include <boost/container/vector.hpp>

#include <SDL_events.h>

#include <iosfwd>
#include <string>
#include <utility>

namespace tavrenk {

// A set of channels read as one input: the strongest of them. Its text form is the channel texts
// separated by blanks, with a backslash before each blank or backslash inside a channel text.
class input {
public:
    explicit input(std::string const& text);
    explicit input(raw_input_channel const& channel);

    std::string to_string() const;
    int read() const;

    bool contains(raw_input_channel const& channel) const { return channels.contains(channel); }
    void add(raw_input_channel const& channel) { channels.insert(channel); }
    void remove(raw_input_channel const& channel) { channels.erase(channel); }

    input& operator|=(input const& other);
    input& operator-=(input const& other);

    bool contains_keysym(int key) const;
    void add_keysym(int key);
    void remove_keysym(int key);
    bool contains_mbutton(int button) const;
    void add_mbutton(int button);
    void remove_mbutton(int button);
    bool contains_jbutton(int device, int button) const;
    void add_jbutton(int device, int button);
    void remove_jbutton(int device, int button);
    // +1 or -1 for the one direction channel of the axis; 0 for neither or both.
    int get_jaxis_sign(int device, int axis) const;
    // Replaces the axis's direction channels by the one of sign (1 or -1; anything else leaves none).
    void add_jaxis(int device, int axis, int sign);
    void remove_jaxis(int device, int axis);
    void add_jhat(int device, int hat, unsigned char directions);
    void remove_jhat(int device, int hat, unsigned char directions);
    // The single-bit hat channels held, as bits.
    unsigned char get_jhat(int device, int hat) const;
    // Whether a single-bit hat channel is held for any of the direction bits.
    bool contains_jhat(int device, int hat, unsigned char directions) const;

private:
    boost::container::flat_set<raw_input_channel> channels;
};

std::ostream& operator<<(std::ostream& out, input const& set);

// The channel changes one SDL event means, in order. Joystick channels name the joystick by its
// instance identifier.
boost::container::vector<std::pair<raw_input_channel, int>> translate_event(SDL_Event const& event);

} // namespace tavrenk
