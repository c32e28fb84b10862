/*
 * Reads channels, sets and events from virtual joysticks, so no hardware is needed. The fixture
 * starts SDL and attaches the devices, but nothing is opened until a test creates an input_system;
 * the setters go through the list of open joysticks and need such a holder first. A setter stores
 * a value and makes SDL take it over at once, after which a poll or an event shows it. Polling
 * names a joystick by its place in the open list, while events name it by SDL's instance number.
 */
#include "core/input_set.hpp"
#include "core/joystick.hpp"
#include "core/sdl_system.hpp"

#include <gtest/gtest.h>

#include <optional>

using ch = tavrenk::raw_input_channel;

namespace {

// SDL with two virtual joysticks (two axes, four buttons, one hat each); input is taken even
// though no window has focus.
class virtual_joysticks : public testing::Test {
protected:
    void SetUp() override {
        // Set before SDL is started in the next step, which is why the SDL object is an optional
        // filled here and not a plain member.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        sdl.emplace(SDL_INIT_JOYSTICK);
        // Attaching returns a negative number on failure. A fatal failure in SetUp keeps the test
        // body from running without its devices.
        for (int i = 0; i < 2; ++i)
            ASSERT_GE(SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 1), 0) << SDL_GetError();
    }

    // The device is a place in the open list, and at() throws if no holder has opened that many
    // joysticks.
    static void set_axis(int device, int axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(tavrenk::open_joysticks().at(std::size_t(device)), axis, value);
        // SDL applies a virtual value only at the next update, so a poll without this call would
        // still see the old state.
        SDL_JoystickUpdate();
    }

    static void set_hat(int device, int hat, Uint8 value) {
        SDL_JoystickSetVirtualHat(tavrenk::open_joysticks().at(std::size_t(device)), hat, value);
        SDL_JoystickUpdate();
    }

    static void set_button(int device, int button, Uint8 value) {
        SDL_JoystickSetVirtualButton(tavrenk::open_joysticks().at(std::size_t(device)), button, value);
        SDL_JoystickUpdate();
    }

    // Outlives the holders that test bodies create as locals, so joysticks are closed while SDL is
    // still running.
    std::optional<tavrenk::sdl_system> sdl;
};

} // namespace

TEST_F(virtual_joysticks, holders_open_all_joysticks_until_the_last_goes) {
    // Attached devices do not count as open until there is a holder.
    EXPECT_TRUE(tavrenk::open_joysticks().empty());
    std::optional<tavrenk::input_system> first(std::in_place);
    ASSERT_EQ(tavrenk::open_joysticks().size(), 2u);
    for (auto* j : tavrenk::open_joysticks())
        EXPECT_TRUE(j && SDL_JoystickGetAttached(j));

    // A joystick attached now is not opened for this period.
    ASSERT_GE(SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 1, 1, 0), 0);
    std::optional<tavrenk::input_system> second(std::in_place);
    // A copy counts as a holder in its own right, so three are alive here. Neither the second nor
    // the copy opens the joysticks again.
    std::optional<tavrenk::input_system> copy(*second);
    EXPECT_EQ(tavrenk::open_joysticks().size(), 2u);

    first.reset();
    second.reset();
    EXPECT_EQ(tavrenk::open_joysticks().size(), 2u); // the copy still holds them
    copy.reset();
    EXPECT_TRUE(tavrenk::open_joysticks().empty());
    EXPECT_EQ(SDL_JoystickFromInstanceID(0), nullptr); // closed

    tavrenk::input_system again; // a new period opens what SDL reports then
    EXPECT_EQ(tavrenk::open_joysticks().size(), 3u);
}

TEST_F(virtual_joysticks, axis_channels_read_their_thresholds) {
    tavrenk::input_system holder;
    struct row {
        Sint16 value;
        char const* channel;
        int expected;
    };
    // A direction is on beyond 16384 on its own side. The steps work out as the distance divided
    // by 16383 and cut to a whole number: 16382 gives 0, 16383 and 32765 give 1, 32766 gives 2.
    // Without a sign, a stepped channel polls the positive side, so 20000 gives 1 and -20000 gives
    // 0. The last two rows check that another joystick and another axis stay at rest.
    for (auto const& r :
         {row{16384, "joy1.a0+", 0}, row{16385, "joy1.a0+", 1}, row{-16384, "joy1.a0-", 0},
          row{-16385, "joy1.a0-", 1}, row{32767, "joy1.a0-", 0}, row{16382, "joy1.a0+s", 0},
          row{16383, "joy1.a0+s", 1}, row{32765, "joy1.a0+s", 1}, row{32766, "joy1.a0+s", 2},
          row{32767, "joy1.a0+s", 2}, row{-32768, "joy1.a0-s", 2}, row{-16383, "joy1.a0-s", 1},
          row{32767, "joy1.a0-s", 0}, row{20000, "joy1.a0s", 1}, row{-20000, "joy1.a0s", 0},
          row{-20000, "joy1.a0", -20000}, row{-32768, "joy1.a0", -32768}, row{20000, "joy0.a0", 0},
          row{20000, "joy1.a1", 0}}) {
        set_axis(1, 0, r.value);
        EXPECT_EQ(ch(r.channel).poll(), r.expected) << r.channel << " at " << r.value;
    }
    // The axis still stands at 20000 from the last row, so the 0 comes from the missing direction
    // and not from a resting stick.
    EXPECT_EQ(ch(ch::joystick_axis_direction, 1, 0, 0).poll(), 0); // no direction
}

TEST_F(virtual_joysticks, hats_buttons_and_missing_devices) {
    tavrenk::input_system holder;
    struct row {
        Uint8 hat;
        char const* channel;
        int expected;
    };
    // The channel's number is a mask, and one common bit is enough. Left-down is 12, which shares
    // bit 4 with 6 and so gives 1. Centred has no bits and gives 0 even against the full mask of
    // 15.
    for (auto const& r : {row{SDL_HAT_UP, "joy0.h0.1", 1}, row{SDL_HAT_RIGHTUP, "joy0.h0.1", 1},
                          row{SDL_HAT_LEFTUP, "joy0.h0.1", 1}, row{SDL_HAT_RIGHT, "joy0.h0.1", 0},
                          row{SDL_HAT_LEFTDOWN, "joy0.h0.6", 1}, row{SDL_HAT_CENTERED, "joy0.h0.15", 0}}) {
        set_hat(0, 0, r.hat);
        EXPECT_EQ(ch(r.channel).poll(), r.expected) << r.channel << " at " << int(r.hat);
    }

    EXPECT_EQ(ch("joy0.b2").poll(), 0);
    set_button(0, 2, 1);
    EXPECT_EQ(ch("joy0.b2").poll(), 1);
    EXPECT_EQ(ch("joy1.b2").poll(), 0);
    // Places past the end of the list and below zero read as 0 and do not throw.
    for (auto const* missing : {"joy2.b2", "joy-1.b2", "joy99.a0"})
        EXPECT_EQ(ch(missing).poll(), 0) << missing;
}

TEST_F(virtual_joysticks, a_set_reads_its_strongest_channel) {
    tavrenk::input_system holder;
    tavrenk::input const set("joy0.b1 joy1.a1");
    EXPECT_EQ(set.read(), 0);
    set_button(0, 1, 1);
    set_axis(1, 1, -20000);
    // The strongest value is the largest signed one, not the one furthest from zero: with the
    // button at 1 and the axis at -20000, the button wins.
    EXPECT_EQ(set.read(), 1);
    set_axis(1, 1, 20000);
    EXPECT_EQ(set.read(), 20000);
    // A set without channels reads as 0.
    EXPECT_EQ(tavrenk::input(std::string()).read(), 0);
}

TEST_F(virtual_joysticks, events_from_a_moved_joystick_translate_by_instance) {
    tavrenk::input_system holder;
    // Taken from SDL, because the instance number in the events need not match the joystick's
    // place in the list.
    auto const id = SDL_JoystickInstanceID(tavrenk::open_joysticks().at(1));
    SDL_Event e;
    set_axis(1, 1, 30000);
    // Collects entries until the queue is empty, so an unexpected extra change would fail the
    // comparison. 30000 is past the direction threshold but short of 32766, hence step 1.
    std::vector<std::pair<ch, int>> seen;
    while (tavrenk::poll_event(e))
        for (auto const& entry : tavrenk::translate_event(e))
            seen.push_back(entry);
    // SDL reports the axis's resting value before its first movement.
    EXPECT_EQ(seen, (std::vector<std::pair<ch, int>>{{ch(ch::joystick_axis_range, id, 1, 0), 0},
                                                     {ch(ch::joystick_axis_range, id, 1, 0), 30000},
                                                     {ch(ch::joystick_axis_direction, id, 1, 1), 1},
                                                     {ch(ch::joystick_axis_stepped, id, 1, 1), 1}}));
}
