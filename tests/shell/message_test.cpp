/*
 * Drives get_message with scripted SDL events and a scripted clock, and checks what comes out and
 * what it leaves in the shared input state. A test first queues its whole script on a
 * scripted_input, then pulls the messages one at a time. Pulling a message is what updates the
 * held flags, the mouse position and the full-screen setting, so a flag is checked only after the
 * message that should have changed it. settle_held_keys plays the part of a game update that has
 * seen the keys, and decides when a tapped key reads as up again.
 */
#include "core/config.hpp"
#include "game/shell/graphics.hpp"
#include "game/shell/message.hpp"
#include "game/shell/settings.hpp"
#include "support/game_data.hpp"
#include "support/log_lines.hpp"
#include "support/log_recorder.hpp"
#include "support/scripted_input.hpp"

#include <gtest/gtest.h>

#include <utility>

using namespace tavrenk::korvanthine;
using test_support::scripted_input;

namespace {

// Takes one message off the pump per call, so the order of these calls in a test is itself the
// order being asserted.
void expect_message(int type, int a, int b) {
    auto const m = get_message();
    EXPECT_EQ(m->type, type);
    EXPECT_EQ(m->a, a);
    EXPECT_EQ(m->b, b);
}

// Writes the layout straight into the graphics globals, so no real window is needed. The values
// stay set after the call, so a test that checks mouse positions has to choose its own size first.
void use_window_size(int width, int height) {
    graphics::screen_layout const layout = graphics::compute_layout(width, height);
    graphics::screen_scaling_factor = layout.scale;
    graphics::full_window_bounds = layout.full_bounds;
    graphics::scaled_window_bounds = layout.scaled_bounds;
}

} // namespace

// A step is 33 ms. The 1000 ms hold 30 whole steps, or 990 ms, yet the tick reports only 8: the
// steps above the cap are dropped, not saved for later ticks.
TEST(message_pump, ticks_carry_whole_steps_and_at_most_eight) {
    scripted_input input(5000);
    input.advance(1000);
    expect_message(Message::tick, 8, 1);
    // 30 whole steps were used up; the remaining 10 ms carry over to the next tick.
    EXPECT_EQ(last_time, 5990u);
    // The clock stands at 6000 with 10 ms already carried, so the pump waits only the 23 ms left
    // until 5990 + 33 = 6023.
    expect_message(Message::tick, 1, 1);
    EXPECT_EQ(input.now(), 6023u);
    // With nothing happening, the next tick comes exactly 33 ms after the last one.
    expect_message(Message::tick, 1, 1);
    EXPECT_EQ(input.now(), 6056u);
}

// 100 ms hold three whole steps of 33 ms. They are reported in one tick, and only once the queue
// is empty.
TEST(message_pump, queued_events_come_first_then_one_tick_for_all_time_passed) {
    scripted_input input;
    input.advance(100).mouse_move(0, 0).mouse_move(2, 2).key_down(SDLK_x);
    // The script holds window pixels, and this size gives scale 2 with no border, so (2, 2) is
    // reported as (1, 1).
    use_window_size(1280, 960);
    expect_message(Message::mouse_position, 0, 0);
    expect_message(Message::mouse_position, 1, 1);
    expect_message(Message::key_down, SDLK_x, 0);
    expect_message(Message::tick, 3, 1);
}

// The 32-bit clock starts 16 ms before zero and ends at 50. Unsigned subtraction still gives 66
// ms, two steps, where comparing the two times directly would see the clock run backwards.
TEST(message_pump, clock_wrap_around_counts_as_elapsed_time) {
    scripted_input input(0xFFFFFFF0u);
    input.advance(66);
    expect_message(Message::tick, 2, 1);
}

TEST(message_pump, held_flags_follow_press_and_release) {
    std::pair<SDL_Keycode, bool*> const keys[] = {
        {SDLK_UP, &up_pressed},         {SDLK_w, &up_pressed},           {SDLK_DOWN, &down_pressed},
        {SDLK_s, &down_pressed},        {SDLK_LEFT, &left_pressed},      {SDLK_RIGHT, &right_pressed},
        {SDLK_a, &strafe_left_pressed}, {SDLK_d, &strafe_right_pressed}, {SDLK_LALT, &strafe_pressed},
        {SDLK_RALT, &strafe_pressed},   {SDLK_LSHIFT, &run_pressed},     {SDLK_RSHIFT, &run_pressed},
        {SDLK_LCTRL, &fire_pressed},    {SDLK_RCTRL, &fire_pressed},     {SDLK_SPACE, &interact_pressed},
    };
    scripted_input input;
    // Several keys share one flag, such as Up and w, so each pass has to leave its flag false or
    // the next key's press would prove nothing.
    for (auto const& [key, flag] : keys) {
        // Held across an update, a key is released at once.
        input.key_down(key);
        auto const down = get_message();
        EXPECT_EQ(down->type, Message::key_down);
        EXPECT_EQ(down->a, key);
        EXPECT_TRUE(*flag) << SDL_GetKeyName(key);
        // Settling must not release a key that is still down; it only marks the press as seen,
        // which lets the release below clear the flag at once.
        settle_held_keys();
        EXPECT_TRUE(*flag) << SDL_GetKeyName(key);
        input.key_up(key);
        expect_message(Message::key_up, key, 0);
        EXPECT_FALSE(*flag) << SDL_GetKeyName(key);
        // Tapped between two updates, it reads as held until the next one has seen it.
        input.key(key);
        expect_message(Message::key_down, key, 0);
        expect_message(Message::key_up, key, 0);
        EXPECT_TRUE(*flag) << SDL_GetKeyName(key);
        settle_held_keys();
        EXPECT_FALSE(*flag) << SDL_GetKeyName(key);
    }
    // An auto-repeat is no new press: released after an update has seen the first, the key is up.
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.keysym.sym = SDLK_SPACE;
    repeat.key.repeat = 1;
    input.key_down(SDLK_SPACE);
    expect_message(Message::key_down, SDLK_SPACE, 0);
    settle_held_keys();
    // The repeat still arrives as a key_down message. If it also counted as a fresh press, the
    // release would be held back until the next settle and the flag would still be true here.
    input.event(repeat).key_up(SDLK_SPACE);
    expect_message(Message::key_down, SDLK_SPACE, 0);
    expect_message(Message::key_up, SDLK_SPACE, 0);
    EXPECT_FALSE(interact_pressed);
    // Pressed again before the update, a tapped key stays down after it.
    input.key(SDLK_SPACE).key_down(SDLK_SPACE);
    for (int type : {Message::key_down, Message::key_up, Message::key_down})
        expect_message(type, SDLK_SPACE, 0);
    // The tap left a release waiting for this call. The second press has to cancel it, or settling
    // would let go of a key that is physically down.
    settle_held_keys();
    EXPECT_TRUE(interact_pressed);
    input.key_up(SDLK_SPACE);
    expect_message(Message::key_up, SDLK_SPACE, 0);
    EXPECT_FALSE(interact_pressed);
}

TEST(message_pump, mouse_buttons_set_their_flags_and_any_button_makes_a_message) {
    std::pair<Uint8, bool*> const buttons[] = {
        {1, &left_button_pressed}, {2, &middle_button_pressed}, {3, &right_button_pressed}};
    scripted_input input;
    for (auto const& [number, flag] : buttons) {
        input.button(SDL_MOUSEBUTTONDOWN, number).button(SDL_MOUSEBUTTONUP, number);
        expect_message(Message::button_down, number, 1);
        EXPECT_TRUE(*flag);
        expect_message(Message::button_up, number, 1);
        EXPECT_TRUE(*flag) << "a click between two updates counts for the next";
        settle_held_keys();
        EXPECT_FALSE(*flag);
    }
    // Button 4 has no entry in the table above, yet its press is still reported with its number.
    input.button(SDL_MOUSEBUTTONDOWN, 4);
    expect_message(Message::button_down, 4, 1);
}

// Five seconds would fill a tick to its cap of 8 steps. The single step expected shows that the
// clock restarts when focus returns.
TEST(message_pump, losing_focus_clears_held_flags_and_swallows_the_wait) {
    scripted_input input;
    input.key_down(SDLK_UP).button(SDL_MOUSEBUTTONDOWN, 1);
    expect_message(Message::key_down, SDLK_UP, 0);
    expect_message(Message::button_down, 1, 1);
    ASSERT_TRUE(up_pressed && left_button_pressed);

    // Events while the window lacks focus are thrown away, a quit request included, and the
    // seconds spent away do not come back as ticks.
    input.focus(false).advance(5000).quit().key_down(SDLK_x).focus(true);
    expect_message(Message::tick, 1, 1);
    EXPECT_FALSE(up_pressed);
    EXPECT_FALSE(left_button_pressed);
    // The script is used up although only a tick came out, so the quit request and the x were
    // consumed, not left for later.
    EXPECT_TRUE(input.done());
}

TEST(message_pump, quit_requests) {
    scripted_input input;
    // Both the press and the release of a shortcut ask to quit: one from the quit event, two from
    // q with the GUI key and two from F4 with Alt make the five below. A plain q stays an ordinary
    // key.
    input.quit().key(SDLK_q, KMOD_LGUI).key(SDLK_F4, KMOD_RALT).key(SDLK_q);
    for (int i = 0; i < 5; ++i)
        expect_message(Message::quit, 0, 1);
    expect_message(Message::key_down, SDLK_q, 0);
}

TEST(message_pump, typed_text_gives_its_first_code_point_and_bad_text_is_dropped) {
    test_support::log_recorder log;
    scripted_input input;
    // The first text holds three characters but yields one message, for U+00E9. The three texts
    // before "z" yield none and log a warning each; the last of them is a three-byte sequence cut
    // after two bytes.
    input.text("\xC3\xA9t\xC3\xA9").text("\xFF\xFE").text("").text("\xE2\x82").text("z");
    expect_message(Message::text, 0xE9, 0);
    expect_message(Message::text, 'z', 0);
    EXPECT_EQ(test_support::lines_at(log, "wrn").size(), 3u);
}

// The 640x480 logical screen is scaled by a whole number and centred. At 1920x1080 the scale is 2
// and the borders are (1920 - 1280) / 2 = 320 and (1080 - 960) / 2 = 60, so the window corner maps
// to (-160, -30). At 600x400 the offset is -20 and -40, so (10, 10) becomes (30, 50).
TEST(message_pump, mouse_position_in_logical_pixels) {
    struct {
        int width, height, x, y, mouse_x, mouse_y;
    } const cases[] = {
        {1280, 960, 640, 480, 320, 240},
        {1400, 960, 60, 0, 0, 0},  // scale 2, the logical screen starts 60 pixels in
        {1400, 960, 59, 1, -1, 0}, // left of it: rounded down, not toward zero
        {1920, 1080, 0, 0, -160, -30},
        {600, 400, 10, 10, 30, 50}, // smaller than the logical screen: scale 1, centred
        {300, 200, 0, 0, 170, 140},
    };
    for (auto const& c : cases) {
        use_window_size(c.width, c.height);
        scripted_input input;
        input.mouse_move(c.x, c.y);
        expect_message(Message::mouse_position, c.mouse_x, c.mouse_y);
        EXPECT_EQ(mouse_x, c.mouse_x);
        EXPECT_EQ(mouse_y, c.mouse_y);
    }
}

TEST(message_pump, events_without_messages) {
    scripted_input input;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // The wheel and the resize are skipped without a message, so the first one out is the GUI key.
    // Those two keys are reported but set none of the flags below.
    input.event(wheel).event(resized).key_down(SDLK_LGUI).key_down(SDLK_RGUI);
    expect_message(Message::key_down, SDLK_LGUI, 0);
    expect_message(Message::key_down, SDLK_RGUI, 0);
    for (bool flag : {up_pressed, down_pressed, left_pressed, right_pressed, strafe_left_pressed,
                      strafe_right_pressed, strafe_pressed, run_pressed, fire_pressed, interact_pressed})
        EXPECT_FALSE(flag);
}

TEST(message_pump, full_screen_keys_toggle_on_release) {
    game_test::own_user_dir user;
    scripted_input input;
    // Loading first gives the setting its starting value, so the toggles below are measured
    // against what the configuration says.
    tavrenk::load_configuration();
    bool const initially = full_screen_setting.current;

    // Alt+Return: no message for Return, one toggle when it is released.
    input.key_down(SDLK_LALT).key_down(SDLK_RETURN);
    expect_message(Message::key_down, SDLK_LALT, 0);
    // Queuing the releases changes nothing yet. The toggle happens inside the next get_message,
    // which passes over Return's release on its way to Alt's.
    input.key_up(SDLK_RETURN).key_up(SDLK_LALT);
    EXPECT_EQ(full_screen_setting.current, initially);
    expect_message(Message::key_up, SDLK_LALT, 0);
    EXPECT_EQ(full_screen_setting.current, !initially);
    EXPECT_EQ(full_screen_setting.saved, !initially);
    EXPECT_NE(
        game_test::read_file(user.folder() / "config").find(initially ? "full_screen=0" : "full_screen=1"),
        std::string::npos);

    // 'f' and F5: an ordinary press, then the toggle before the release is reported.
    bool expected = !initially;
    for (SDL_Keycode key : {SDLK_f, SDLK_F5}) {
        input.key(key);
        expect_message(Message::key_down, key, 0);
        EXPECT_EQ(full_screen_setting.current, expected);
        expect_message(Message::key_up, key, 0);
        expected = !expected;
        EXPECT_EQ(full_screen_setting.current, expected);
    }

    // Return without Alt is an ordinary key.
    input.key(SDLK_RETURN);
    expect_message(Message::key_down, SDLK_RETURN, 0);
    expect_message(Message::key_up, SDLK_RETURN, 0);
    EXPECT_EQ(full_screen_setting.current, expected);
}
