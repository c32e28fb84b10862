/*
 * Pins down how an input channel turns from text into a type, device, code and value, and back
 * into text, a readable label or a polled state. The scancode names are tested first, because
 * raw-key channels are read and written through them. The channel tests then compare whole
 * channels with ones built from numbers, which checks the parser apart from the writer. Failed
 * parses do not throw: they show as the none channel plus error lines, so log recorders are set up
 * around the conversions to count those lines.
 */
#include "core/input_channel.hpp"
#include "core/scancode_names.hpp"
#include "core/sdl_system.hpp"
#include "support/log_lines.hpp"

#include <gtest/gtest.h>

#include <climits>

using tavrenk::raw_input_channel;
using ch = raw_input_channel;

namespace {

// Builds the error line expected for a failed parse. The text stands between the quotes exactly as
// it was passed, so a leading or trailing blank must survive into the message.
std::string unparsable(std::string const& text) {
    return "Unable to parse raw input channel: '" + text + "'.";
}

} // namespace

TEST(scancode_names, names_and_numbers_both_ways) {
    struct row {
        int scancode;
        char const* name;
        bool logs;
    };
    // A number without a name falls back to an underscore and its decimal form, and logs an error.
    // 284 is the last named number, so 285 becomes "_285"; 1 and 223 lie in gaps inside the range,
    // and -5 keeps its sign after the underscore.
    for (auto const& r :
         {row{4, "A", false}, row{224, "LCTRL", false}, row{0, "UNKNOWN", false}, row{39, "0", false},
          row{176, "KP_00", false}, row{257, "MODE", false}, row{284, "APP2", false}, row{285, "_285", true},
          row{1, "_1", true}, row{223, "_223", true}, row{-5, "_-5", true}}) {
        test_support::log_recorder capture;
        EXPECT_EQ(tavrenk::get_scancode_name(r.scancode).str(), r.name);
        std::vector<std::string> expected;
        if (r.logs) expected.push_back("No scancode name for scancode " + std::to_string(r.scancode) + ".");
        // The whole list of error lines is compared, so rows with logs set to false also prove
        // that the lookup stayed silent.
        EXPECT_EQ(test_support::lines_at(capture, "err"), expected) << r.scancode;
    }

    struct back {
        char const* name;
        int scancode;
        bool logs;
    };
    // 0 is both the value of "_0" and the result of a failed lookup, so only the error line tells
    // the two apart. Names match by exact case and without blanks. After an underscore the rest
    // must be one whole int, with an optional sign: "_12x" fails on its tail, and "_2147483648" is
    // one more than INT_MAX.
    for (auto const& r :
         {back{"LCTRL", 224, false}, back{"lctrl", 0, true}, back{"UNKNOWN", 0, true},
          back{"_285", 285, false}, back{"_0", 0, false}, back{"_-7", -7, false}, back{"_+12", 12, false},
          back{"_", 0, true}, back{"_12x", 0, true}, back{"", 0, true}, back{"_2147483647", INT_MAX, false},
          back{"_2147483648", 0, true}, back{"_-2147483648", INT_MIN, false}, back{" A", 0, true}}) {
        test_support::log_recorder capture;
        EXPECT_EQ(tavrenk::get_scancode_from_name(tavrenk::qstring(r.name)), r.scancode) << r.name;
        std::vector<std::string> expected;
        if (r.logs) expected.push_back(std::string("Unrecognized scancode: '") + r.name + "'.");
        EXPECT_EQ(test_support::lines_at(capture, "err"), expected) << r.name;
    }
}

// Walks past both ends of the table, so that fallback names are checked for negative and for large
// numbers as well as for the gaps.
TEST(scancode_names, every_scancode_reads_back_and_only_the_enumerated_ones_have_names) {
    // Counts the real names. Of the 285 numbers from 0 to 284, 44 fall in gaps, which leaves 241.
    int named = 0;
    for (int s = -300; s <= 600; ++s) {
        auto const name = tavrenk::get_scancode_name(s);
        // Fallback names begin with an underscore and table names do not, so the first character
        // is enough to tell them apart.
        if (name.str()[0] != '_') ++named;
        // Zero is left out because its name, "UNKNOWN", is refused on reading. The failed lookup
        // would also return 0, so an equal result would prove nothing.
        if (s != 0) {
            ASSERT_EQ(tavrenk::get_scancode_from_name(name), s) << name.str();
        }
    }
    // 0 to 284 without the gaps 1-3, 130-132, 165-175, 222-223 and 232-256
    EXPECT_EQ(named, 285 - 3 - 3 - 11 - 2 - 25);
    for (int gap : {2, 131, 170, 222, 240, 256})
        EXPECT_EQ(tavrenk::get_scancode_name(gap).str(), "_" + std::to_string(gap));
}

TEST(raw_input_channel, text_forms_parse_and_write_back) {
    struct row {
        std::string text;
        ch expected;
        std::string written; // empty: the text itself
    };
    // Reading is looser than writing: the "key." prefix may be left out, and numbers may carry a
    // plus sign or leading zeros. The writer settles on one form, so "mouse.b+02" comes back as
    // "mouse.b2". On an axis, the last number of the channel holds the sign, and a trailing "s"
    // makes it stepped.
    for (auto const& r : {
             row{"key.Space", ch(ch::key, 0, SDLK_SPACE, 0), ""},
             row{"Space", ch(ch::key, 0, SDLK_SPACE, 0), "key.Space"},
             row{"key.Left Shift", ch(ch::key, 0, SDLK_LSHIFT, 0), ""},
             row{"key.\\", ch(ch::key, 0, SDLK_BACKSLASH, 0), ""},
             row{"raw_key.LCTRL", ch(ch::raw_key, 0, SDL_SCANCODE_LCTRL, 0), ""},
             row{"mouse.b2", ch(ch::mouse_button, 0, 2, 0), ""},
             row{"mouse.b+02", ch(ch::mouse_button, 0, 2, 0), "mouse.b2"},
             row{"joy0.b3", ch(ch::joystick_button, 0, 3, 0), ""},
             row{"joy-1.b+3", ch(ch::joystick_button, -1, 3, 0), "joy-1.b3"},
             row{"joy1.h0.8", ch(ch::joystick_hat, 1, 0, 8), ""},
             row{"joy2.h0.12", ch(ch::joystick_hat, 2, 0, 12), ""},
             row{"joy0.a1", ch(ch::joystick_axis_range, 0, 1, 0), ""},
             row{"joy0.a1+", ch(ch::joystick_axis_direction, 0, 1, 1), ""},
             row{"joy0.a1-", ch(ch::joystick_axis_direction, 0, 1, -1), ""},
             row{"joy0.a1-s", ch(ch::joystick_axis_stepped, 0, 1, -1), ""},
             row{"joy0.a1+s", ch(ch::joystick_axis_stepped, 0, 1, 1), ""},
         }) {
        test_support::log_recorder capture;
        ch const c(r.text);
        EXPECT_EQ(c, r.expected) << r.text;
        EXPECT_EQ(c.to_string(), r.written.empty() ? r.text : r.written);
        // Parsing the written form must give an equal channel even where the text itself was
        // normalised, as with "Space" and "key.Space".
        EXPECT_EQ(ch(c.to_string()), c) << r.text;
        EXPECT_TRUE(test_support::lines_at(capture, "err").empty()) << r.text;
    }

    // A scancode without a name is written by number, with the name lookup's complaint.
    test_support::log_recorder capture;
    // Reading a numbered raw key logs nothing, since the number is taken straight from the text.
    // The error comes later, when to_string looks for a name for 300 and finds none, which is why
    // the log is checked both before and after that call.
    ch const unnamed("raw_key._300");
    EXPECT_EQ(unnamed, ch(ch::raw_key, 0, 300, 0));
    EXPECT_TRUE(test_support::lines_at(capture, "err").empty());
    EXPECT_EQ(unnamed.to_string(), "raw_key._300");
    EXPECT_EQ(test_support::lines_at(capture, "err"),
              std::vector<std::string>{"No scancode name for scancode 300."});

    // So is one outside SDL's scancode range.
    ch const outside("raw_key._-3");
    EXPECT_EQ(outside, ch(ch::raw_key, 0, -3, 0));
    EXPECT_EQ(outside.to_string(), "raw_key._-3");
    // SDL's keyboard state is an array indexed by scancode, so a negative number must give 0
    // instead of being used as an index.
    EXPECT_EQ(outside.poll(), 0);

    // A stepped axis without a sign is written, and read back, as the negative one.
    ch const unsigned_step("joy0.a1s");
    EXPECT_EQ(unsigned_step, ch(ch::joystick_axis_stepped, 0, 1, 0));
    EXPECT_EQ(unsigned_step.to_string(), "joy0.a1-s");
}

TEST(raw_input_channel, unparsable_texts_give_none_with_one_error) {
    // Near misses of the valid forms: a stray blank at either end, a second sign, a capital
    // letter, a missing number, and a device number one above INT_MAX. Two rows look valid but are
    // refused: "controller0.b.a" can be written but not read, and "raw_key._0" names scancode 0,
    // which does not count as a key.
    for (std::string const text :
         {"nonsense", "key.", "joy2.h0", "joy0.b1x", "mouse.b1 ", " key.Space", "joy0.a1+-", "joy0.c1",
          "joy2147483648.b1", "mouse.b", "controller0.b.a", "raw_key._0", "joy0.b1.", "Joy0.b1"}) {
        test_support::log_recorder capture;
        ch const c(text);
        EXPECT_EQ(c, ch()) << text;
        EXPECT_EQ(test_support::lines_at(capture, "err"), std::vector<std::string>{unparsable(text)}) << text;
    }
    // A raw-key name not in the table reports both lookups.
    test_support::log_recorder capture;
    // The name lookup fails first and logs its own line, then the parser logs the whole text. The
    // expected list depends on that order.
    EXPECT_EQ(ch("raw_key.lctrl"), ch());
    EXPECT_EQ(test_support::lines_at(capture, "err"),
              (std::vector<std::string>{"Unrecognized scancode: 'lctrl'.", unparsable("raw_key.lctrl")}));

    test_support::log_recorder quiet;
    // Empty text also gives the none channel, but it is not an error. The recorder's full message
    // list is checked here, not just its error lines.
    EXPECT_EQ(ch(std::string()), ch());
    EXPECT_TRUE(quiet.messages.empty());
}

TEST(raw_input_channel, types_without_text_and_out_of_range_values) {
    // The element type is spelled out so that the named types can share a list with 13 and -1,
    // which lie just outside the range 0 to 12.
    for (int type :
         std::initializer_list<int>{ch::none, ch::controller_axis_direction, ch::controller_axis_stepped,
                                    ch::controller_axis_range, 13, -1}) {
        ch const c(type, 0, 1, 1);
        EXPECT_EQ(c.to_string(), "") << type;
        EXPECT_EQ(c.to_presentation_string(ch::words), "") << type;
        EXPECT_EQ(c.poll(), 0) << type;
    }
    EXPECT_EQ(ch(ch::controller_button, 0, SDL_CONTROLLER_BUTTON_A, 0).to_string(), "controller0.b.a");
    // Button numbers SDL does not know, some beyond its enumeration's range, have no text.
    for (int code : {-1, static_cast<int>(SDL_CONTROLLER_BUTTON_MAX), 999, INT_MIN, INT_MAX}) {
        EXPECT_EQ(ch(ch::controller_button, 0, code, 0).to_string(), "") << code;
        EXPECT_EQ(ch(ch::controller_button, 0, code, 0).to_presentation_string(ch::words), "") << code;
    }
    EXPECT_EQ(ch(ch::controller_button, 0, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0).to_string(),
              "controller0.b.dpright");
    // A direction of 0 is written with a minus sign, just as it is for a stepped axis.
    EXPECT_EQ(ch(ch::joystick_axis_direction, 0, 1, 0).to_string(), "joy0.a1-");
    // SDL reports mouse buttons as a 32-bit mask with button n at bit n - 1. Only 1 to 32 fit that
    // mask, so 0, -3, 33 and 64 must read as not pressed.
    for (int code : {0, -3, 33, 64})
        EXPECT_EQ(ch(ch::mouse_button, 0, code, 0).poll(), 0);
    for (int device : {-1, 0, 5})
        EXPECT_EQ(ch(ch::joystick_button, device, 0, 0).poll(), 0); // no holder: no joysticks
}

TEST(raw_input_channel, predicates_and_order) {
    struct row {
        int type;
        bool digital, stepped, range, joystick, gamepad;
    };
    // A type is at most one of digital, stepped and range, and at most one of joystick and
    // gamepad. Types 1 to 3 are digital but belong to neither device kind, and numbers outside 1
    // to 12 answer no to all five questions.
    for (auto const& r :
         {row{0, 0, 0, 0, 0, 0}, row{1, 1, 0, 0, 0, 0}, row{2, 1, 0, 0, 0, 0}, row{3, 1, 0, 0, 0, 0},
          row{4, 1, 0, 0, 1, 0}, row{5, 1, 0, 0, 1, 0}, row{6, 1, 0, 0, 1, 0}, row{7, 1, 0, 0, 0, 1},
          row{8, 1, 0, 0, 0, 1}, row{9, 0, 1, 0, 1, 0}, row{10, 0, 1, 0, 0, 1}, row{11, 0, 0, 1, 1, 0},
          row{12, 0, 0, 1, 0, 1}, row{13, 0, 0, 0, 0, 0}, row{-1, 0, 0, 0, 0, 0}}) {
        ch const c(r.type, 0, 0, 0);
        EXPECT_EQ(c.is_digital(), r.digital) << r.type;
        EXPECT_EQ(c.is_stepped(), r.stepped) << r.type;
        EXPECT_EQ(c.is_range(), r.range) << r.type;
        EXPECT_EQ(c.is_joystick(), r.joystick) << r.type;
        EXPECT_EQ(c.is_gamepad(), r.gamepad) << r.type;
    }
    // The type outranks the code: type 1 with code 5 still sorts before type 2 with code 1. The
    // device and the last number also take part in the order.
    EXPECT_LT(ch(1, 0, 5, 0), ch(2, 0, 1, 0));
    EXPECT_LT(ch(2, 0, 1, 0), ch(2, 0, 1, 1));
    EXPECT_LT(ch(4, -1, 0, 0), ch(4, 0, 0, 0));
    // A channel must not sort before itself, since sorted containers rely on a strict order.
    EXPECT_FALSE(ch(2, 0, 1, 1) < ch(2, 0, 1, 1));
}

TEST(raw_input_channel, presentation) {
    tavrenk::sdl_system sdl(SDL_INIT_VIDEO); // the keyboard layout
    struct row {
        ch channel;
        ch::presentation_style style;
        char const* text;
    };
    // Hat bits are 1 up, 2 right, 4 down and 8 left, so 9 is left and up. 5 joins up with down,
    // which is no real direction and shows as a question mark in the arrow style. Mouse button 7
    // has no name of its own and falls back to its number.
    for (auto const& r : {
             row{ch(ch::key, 0, SDLK_SPACE, 0), ch::words, "Space"},
             row{ch(ch::raw_key, 0, SDL_SCANCODE_A, 0), ch::words, "A"},
             // Numbers outside SDL's scancode range name no key.
             row{ch(ch::raw_key, 0, -3, 0), ch::words, ""},
             row{ch(ch::raw_key, 0, 100000, 0), ch::words, ""},
             row{ch(ch::mouse_button, 0, 1, 0), ch::words, "left mouse"},
             row{ch(ch::mouse_button, 0, 3, 0), ch::words, "right mouse"},
             row{ch(ch::mouse_button, 0, 7, 0), ch::words, "mouse button 7"},
             row{ch(ch::joystick_button, 1, 3, 0), ch::words, "joystick 1 button 3"},
             row{ch(ch::joystick_hat, 1, 0, 9), ch::words, "joystick 1 hat 0 left up"},
             row{ch(ch::joystick_hat, 1, 0, 9), ch::arrows, "joystick 1 hat 0 \u2196"},
             row{ch(ch::joystick_hat, 1, 0, 5), ch::arrows, "joystick 1 hat 0 ?"},
             row{ch(ch::joystick_axis_direction, 0, 2, 1), ch::words, "joystick 0 axis 2 postive"},
             row{ch(ch::joystick_axis_direction, 0, 2, 0), ch::words, "joystick 0 axis 2 negative"},
             row{ch(ch::joystick_axis_stepped, 0, 2, -1), ch::words, "joystick 0 axis 2 negative (stepped)"},
             row{ch(ch::joystick_axis_range, 0, 2, 0), ch::words, "joystick 0 axis 2"},
             row{ch(ch::controller_button, 0, SDL_CONTROLLER_BUTTON_A, 0), ch::words, "controller 0 a"},
         })
        EXPECT_EQ(r.channel.to_presentation_string(r.style), r.text);

    struct hat {
        int bits;
        char const* words;
        char const* arrows;
    };
    // The centred position has the same word in both styles. 7 and 13 hold opposite bits (1 with
    // 4), and -1 is no hat value, so these give the undefined texts.
    for (auto const& h :
         {hat{0, "centered", "centered"}, hat{3, "right up", "\u2197"}, hat{7, "undefined", "?"},
          hat{12, "left down", "\u2199"}, hat{13, "undefined", "?"}, hat{-1, "undefined", "?"}}) {
        EXPECT_STREQ(tavrenk::get_hat_dir_name(h.bits, ch::words), h.words);
        EXPECT_STREQ(tavrenk::get_hat_dir_name(h.bits, ch::arrows), h.arrows);
    }
}
