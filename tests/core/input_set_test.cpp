/*
 * Checks the set of input channels that makes up one binding, and the translation of SDL events
 * into channel changes. Sets are mostly compared through their text form, whose order is fixed by
 * the channels' own ordering and not by the order of insertion. Event translation remembers the
 * last axis and hat state between calls and reports only what changed, so the rows of those tables
 * form one sequence and cannot be reordered or run alone.
 */
#include "core/input_set.hpp"
#include "support/log_lines.hpp"

#include <gtest/gtest.h>

#include <sstream>

using tavrenk::input;
using ch = tavrenk::raw_input_channel;

namespace {

// Gives the candidates that the set holds, in the candidates' order. A channel in the set that is
// not among the candidates goes unnoticed, so the caller's list has to cover what the texts can
// produce.
std::vector<ch> channels_of(input const& set, std::vector<ch> const& candidates) {
    std::vector<ch> held;
    for (auto const& c : candidates)
        if (set.contains(c)) held.push_back(c);
    return held;
}

} // namespace

TEST(input_set, text_form_round_trips_with_escapes) {
    ch const backslash(ch::key, 0, SDLK_BACKSLASH, 0), shift(ch::key, 0, SDLK_LSHIFT, 0),
        space(ch::key, 0, SDLK_SPACE, 0), button(ch::joystick_button, 0, 3, 0),
        step(ch::joystick_axis_stepped, 1, 2, -1);
    // Expected lists below must keep to this order. The none channel stands last here, although it
    // sorts first when a set is written.
    std::vector<ch> const all{backslash, shift, space, button, step, ch()};
    struct row {
        std::string text;
        std::vector<ch> channels; // in the set's order
        std::string written;
    };
    for (auto const& r : {
             row{"", {}, ""},
             row{"key.\\\\ key.Left\\ Shift", {backslash, shift}, "key.\\\\ key.Left\\ Shift"},
             // written in the set's order, duplicates held once
             row{"joy1.a2-s key.Space joy0.b3 key.Space",
                 {space, button, step},
                 "key.Space joy0.b3 joy1.a2-s"},
             // a backslash before a letter only keeps the letter; one at the end is dropped
             row{"\\key.Sp\\ace joy0.b3\\", {space, button}, "key.Space joy0.b3"},
             // a leading blank or two in a row give the none channel, which writes as nothing
             row{" key.Space", {space, ch()}, " key.Space"},
             row{"key.Space  joy0.b3", {space, button, ch()}, " key.Space joy0.b3"},
             row{"key.Space ", {space}, "key.Space"},
             row{" ", {ch()}, ""},
         }) {
        input const set(r.text);
        EXPECT_EQ(channels_of(set, all), r.channels) << r.text;
        EXPECT_EQ(set.to_string(), r.written) << r.text;
        std::ostringstream streamed;
        streamed << set;
        EXPECT_EQ(streamed.str(), r.written);
        // The written text reads back to the same set, less a lone none channel.
        input const again(set.to_string());
        // Texts are compared here, not members: a set holding just the none channel writes as
        // nothing and reads back empty, yet both write the same.
        EXPECT_EQ(again.to_string(), r.written);
    }

    // Builds the set from channels instead of text, so the escapes come from the writer itself and
    // must be understood by the reader.
    input built(backslash);
    built.add(shift);
    EXPECT_EQ(input(built.to_string()).to_string(), built.to_string());
    EXPECT_TRUE(input(built.to_string()).contains(backslash));
    EXPECT_TRUE(input(built.to_string()).contains(shift));
}

TEST(input_set, unparsable_channel_is_held_as_none_after_its_error) {
    test_support::log_recorder capture;
    input const set("key.Space bogus");
    // A bad entry does not spoil the rest of the text: the good channel before it is kept, and the
    // none channel takes the place of the bad one.
    EXPECT_TRUE(set.contains(ch()));
    EXPECT_TRUE(set.contains(ch(ch::key, 0, SDLK_SPACE, 0)));
    EXPECT_EQ(test_support::lines_at(capture, "err"),
              std::vector<std::string>{"Unable to parse raw input channel: 'bogus'."});
}

TEST(input_set, typed_helpers) {
    // The braces matter: with parentheses this line would declare a function instead of a set.
    input set{std::string()};
    set.add(ch(ch::raw_key, 0, SDL_SCANCODE_A, 0));
    // The A key by position and the A key by symbol are different channels, so holding the first
    // does not satisfy a question about the second.
    EXPECT_FALSE(set.contains_keysym(SDLK_a));
    set.add_keysym(SDLK_a);
    EXPECT_TRUE(set.contains_keysym(SDLK_a));
    set.remove_keysym(SDLK_a);
    // Removing a channel that is already gone must do nothing. The raw key added first stays
    // throughout, as a baseline to which the later steps return.
    set.remove_keysym(SDLK_a);
    EXPECT_EQ(set.to_string(), "raw_key.A");

    set.add_mbutton(2);
    set.add_jbutton(1, 4);
    EXPECT_TRUE(set.contains_mbutton(2));
    EXPECT_FALSE(set.contains_mbutton(3));
    EXPECT_TRUE(set.contains_jbutton(1, 4));
    EXPECT_FALSE(set.contains_jbutton(0, 4));
    set.remove_mbutton(2);
    set.remove_jbutton(1, 4);
    EXPECT_EQ(set.to_string(), "raw_key.A");

    set.add(ch(ch::joystick_axis_direction, 0, 1, -1));
    EXPECT_EQ(set.get_jaxis_sign(0, 1), -1);
    // Setting a sign this way replaces the opposite one: the -1 channel is dropped when +1 goes
    // in.
    set.add_jaxis(0, 1, 1);
    EXPECT_EQ(set.get_jaxis_sign(0, 1), 1);
    EXPECT_FALSE(set.contains(ch(ch::joystick_axis_direction, 0, 1, -1)));
    // The plain add does not replace anything, so both signs are now held and the reported sign
    // cancels to 0.
    set.add(ch(ch::joystick_axis_direction, 0, 1, -1));
    EXPECT_EQ(set.get_jaxis_sign(0, 1), 0); // both
    // A sign of 0 clears the axis in both directions.
    set.add_jaxis(0, 1, 0);
    EXPECT_EQ(set.to_string(), "raw_key.A");
    // A sign other than -1, 0 or 1 adds no channel.
    set.add_jaxis(0, 1, 2);
    EXPECT_EQ(set.to_string(), "raw_key.A");

    // A value of 3 is stored as one channel and not split into bits 1 and 2. The hat queries below
    // see only single-bit channels, so they do not find it.
    set.add_jhat(0, 0, 3); // one channel for both bits
    EXPECT_EQ(set.get_jhat(0, 0), 0);
    EXPECT_FALSE(set.contains_jhat(0, 0, 1));
    set.add_jhat(0, 0, 1);
    set.add_jhat(0, 0, 8);
    // The single bits 1 and 8 are joined to 9; the channel with value 3 still adds nothing.
    EXPECT_EQ(set.get_jhat(0, 0), 9);
    // One shared bit is enough for a match: 6 has none in common with 9, while 0xF8 shares bit 8.
    // An empty mask never matches.
    EXPECT_FALSE(set.contains_jhat(0, 0, 6));
    EXPECT_TRUE(set.contains_jhat(0, 0, 0xF8));
    EXPECT_FALSE(set.contains_jhat(0, 0, 0));
    // Removal takes the exact channel, so the one with value 3 goes while bit 1 stays, although 3
    // contains it.
    set.remove_jhat(0, 0, 3);
    EXPECT_EQ(set.to_string(), "raw_key.A joy0.h0.1 joy0.h0.8");
}

TEST(input_set, union_and_difference) {
    input set("key.a joy0.b1");
    // Taken from the set and not from the literal, because SDL finds key names in either case but
    // writes this one as "key.A".
    auto const before = set.to_string();
    set |= input(std::string());
    set -= input(std::string());
    set -= input("joy5.b5");
    EXPECT_EQ(set.to_string(), before);
    set |= input("joy0.b2 key.a");
    EXPECT_EQ(set.to_string(), "key.A joy0.b1 joy0.b2");
    // Channels on the right that the set does not hold, here the mouse button, are passed over.
    set -= input("joy0.b1 mouse.b1");
    EXPECT_EQ(set.to_string(), "key.A joy0.b2");
}

namespace {

using entries = std::vector<std::pair<ch, int>>;

// Copies the result into a vector, so that a comparison covers the order of the entries as well as
// their content.
entries translate(SDL_Event const& e) {
    auto const out = tavrenk::translate_event(e);
    return entries(out.begin(), out.end());
}

// The fields are as narrow as SDL's own, so the value has to lie between -32768 and 32767 to pass
// the casts unchanged.
SDL_Event axis_event(int joystick, int axis, int value) {
    SDL_Event e{};
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.which = joystick;
    e.jaxis.axis = static_cast<Uint8>(axis);
    e.jaxis.value = static_cast<Sint16>(value);
    return e;
}

SDL_Event hat_event(int joystick, int hat, int value) {
    SDL_Event e{};
    e.type = SDL_JOYHATMOTION;
    e.jhat.which = joystick;
    e.jhat.hat = static_cast<Uint8>(hat);
    e.jhat.value = static_cast<Uint8>(value);
    return e;
}

} // namespace

TEST(translate_event, keys_and_buttons) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_q;
    e.key.keysym.scancode = SDL_SCANCODE_Q;
    // A repeated key press is translated like a first one; nothing is filtered out here.
    e.key.repeat = 1;
    // One key event gives two entries, the symbol first and then the position.
    entries const down{{ch(ch::key, 0, SDLK_q, 0), 1}, {ch(ch::raw_key, 0, SDL_SCANCODE_Q, 0), 1}};
    EXPECT_EQ(translate(e), down);
    e.type = SDL_KEYUP;
    entries const up{{ch(ch::key, 0, SDLK_q, 0), 0}, {ch(ch::raw_key, 0, SDL_SCANCODE_Q, 0), 0}};
    EXPECT_EQ(translate(e), up);

    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    // The mouse's own number is dropped and the channel gets device 0. Joystick events further
    // down keep theirs, as 7.
    e.button.which = 3;
    e.button.button = SDL_BUTTON_RIGHT;
    EXPECT_EQ(translate(e), (entries{{ch(ch::mouse_button, 0, 3, 0), 1}}));
    e.type = SDL_MOUSEBUTTONUP;
    EXPECT_EQ(translate(e), (entries{{ch(ch::mouse_button, 0, 3, 0), 0}}));

    e = {};
    e.type = SDL_JOYBUTTONDOWN;
    e.jbutton.which = 7;
    e.jbutton.button = 2;
    EXPECT_EQ(translate(e), (entries{{ch(ch::joystick_button, 7, 2, 0), 1}}));
    e.type = SDL_JOYBUTTONUP;
    EXPECT_EQ(translate(e), (entries{{ch(ch::joystick_button, 7, 2, 0), 0}}));

    // These events give no entries, game controller buttons and axes included.
    for (auto type :
         {SDL_MOUSEWHEEL, SDL_MOUSEMOTION, SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERAXISMOTION, SDL_QUIT}) {
        e = {};
        e.type = type;
        EXPECT_TRUE(translate(e).empty()) << type;
    }
}

TEST(translate_event, axis_directions_and_steps_follow_the_last_state) {
    auto const range = [](int v) { return std::pair{ch(ch::joystick_axis_range, 4, 1, 0), v}; };
    auto const dir = [](int sign, int v) {
        return std::pair{ch(ch::joystick_axis_direction, 4, 1, sign), v};
    };
    auto const step = [](int sign, int v) { return std::pair{ch(ch::joystick_axis_stepped, 4, 1, sign), v}; };
    struct row {
        int value;
        entries expected;
    };
    // Each event reports the raw value first, then what changed since the row before. 20000 turns
    // on direction and step 1; 32767 only raises the step to 2. The jump to -32768 releases the
    // positive side before the negative one starts. A direction needs more than 16384, but a step
    // needs only 16383, so 16384 brings back the step alone and 16385 adds the direction.
    for (auto const& r :
         {row{20000, {range(20000), dir(1, 1), step(1, 1)}}, row{32767, {range(32767), step(1, 2)}},
          row{-32768, {range(-32768), dir(1, 0), dir(-1, 1), step(1, 0), step(-1, 2)}},
          row{-20000, {range(-20000), step(-1, 1)}}, row{0, {range(0), dir(-1, 0), step(-1, 0)}},
          row{16384, {range(16384), step(1, 1)}}, row{16385, {range(16385), dir(1, 1)}},
          row{16382, {range(16382), dir(1, 0), step(1, 0)}}})
        EXPECT_EQ(translate(axis_event(4, 1, r.value)), r.expected) << r.value;

    // Another axis of the same joystick has its own state.
    EXPECT_EQ(translate(axis_event(4, 2, 16382)), (entries{{ch(ch::joystick_axis_range, 4, 2, 0), 16382}}));
}

TEST(translate_event, hat_bits_change_one_at_a_time) {
    auto const bit = [](int b, int v) { return std::pair{ch(ch::joystick_hat, 6, 0, b), v}; };
    struct row {
        int value;
        entries expected;
    };
    // Going from 3 to 2 releases bit 1 only, 6 then adds bit 4, and a second 6 changes nothing and
    // gives an empty list. Back at 0, the two held bits are released from low to high.
    for (auto const& r : {row{3, {bit(1, 1), bit(2, 1)}}, row{2, {bit(1, 0)}}, row{6, {bit(4, 1)}},
                          row{6, {}}, row{0, {bit(2, 0), bit(4, 0)}}})
        EXPECT_EQ(translate(hat_event(6, 0, r.value)), r.expected) << r.value;
}
