#include "game/credits.hpp"
#include "game/exit_screen.hpp"
#include "game/shell/settings.hpp"
#include "game/shell/sound.hpp"
#include "game/title_screen.hpp"
#include "support/frame_capture.hpp"
#include "support/shell_fixture.hpp"

#include <bgfx/standin.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace tavrenk::korvanthine;
using game_test::probed_input;
using test_support::scripted_input;

namespace {

class title_screen : public game_test::Shell {
protected:
    scripted_input input;
    probed_input probe{input};

    // Confirms quitting in the "Quit?" menu that Escape opens.
    void quit_with_yes() { input.key(SDLK_ESCAPE).key_down(SDLK_RETURN); }
    void expect_menu(bool shown, int frame) {
        probe.check([=] {
            EXPECT_EQ(title_menu != nullptr, shown) << "at intro frame " << intro_frame;
            EXPECT_EQ(intro_frame, frame);
        });
    }
    // Picks entry i of the title menu, which starts on its first entry.
    void choose(int i) {
        for (int k = 0; k < i; ++k)
            input.key(SDLK_DOWN);
        input.key(SDLK_RETURN);
    }
    void run() {
        run_title_screen_loop();
        EXPECT_TRUE(input.done());
        EXPECT_EQ(title_menu, nullptr);
    }
};

} // namespace

TEST_F(title_screen, menu_comes_after_the_animation_or_at_once_on_a_key) {
    probe.single_ticks(399);
    expect_menu(false, 399);
    probe.single_ticks(1);
    expect_menu(true, 400);
    // Back to the start through the credits, cut short by a key.
    choose(5);
    input.key_down(SDLK_SPACE);
    expect_menu(false, 0);
    // A tick of eight steps stops the clock at 400 and brings the menu with it.
    probe.single_ticks(396);
    input.advance(8 * 33);
    probe.check([] {});
    expect_menu(true, 400);
    choose(5);
    input.key_down(SDLK_SPACE);
    // A key or a click during the animation shows the menu at once.
    probe.single_ticks(10);
    input.key(SDLK_x);
    expect_menu(true, 400);
    choose(5);
    input.key_down(SDLK_SPACE);
    probe.single_ticks(3);
    input.button(SDL_MOUSEBUTTONDOWN, 2);
    expect_menu(true, 400);
    quit_with_yes();
    run();
}

// The animation draws on every tick while it moves; the still picture before the menu and a menu left
// alone are not drawn again until a key moves the selection or the window's content is lost.
TEST_F(title_screen, a_still_title_is_drawn_once) {
    std::uint32_t seen = 0;
    auto const expect_frames = [&](std::uint32_t n, char const* when) {
        probe.check([&seen, n, when] {
            std::uint32_t const now = bgfx::standin::lastFrame().number;
            EXPECT_EQ(now - seen, n) << when;
            seen = now;
        });
    };
    probe.check([&seen] { seen = bgfx::standin::lastFrame().number; });
    probe.single_ticks(300);
    expect_frames(300, "the moving animation");
    probe.single_ticks(99);
    expect_frames(0, "the still picture");
    probe.single_ticks(2);
    expect_frames(2, "the last frame, then the menu");
    probe.single_ticks(30);
    input.key(SDLK_DOWN);
    probe.single_ticks(1);
    expect_frames(1, "a new selection");
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    input.event(exposed);
    probe.single_ticks(5);
    expect_frames(1, "a lost window");
    quit_with_yes();
    run();
}

TEST_F(title_screen, quit_needs_a_yes) {
    input.key(SDLK_x).key(SDLK_ESCAPE);
    probe.check([] { ASSERT_NE(title_menu, nullptr); });
    input.key(SDLK_DOWN).key(SDLK_RETURN);
    expect_menu(false, 400);
    probe.single_ticks(1);
    expect_menu(true, 400);
    // Closing the window asks as well; backing out of the question keeps the title.
    input.quit().key_down(SDLK_ESCAPE);
    expect_menu(false, 400);
    input.quit().key_down(SDLK_RETURN);
    run();
}

TEST_F(title_screen, options_toggle_full_screen_and_sound_and_the_config_file_follows) {
    start_sound();
    input.key(SDLK_x);
    choose(6);
    input.key_down(SDLK_RETURN);
    probe.check([] {
        EXPECT_TRUE(full_screen_setting.current);
        EXPECT_EQ(read_config(), "full_screen=1\nnext_preview=0\nsound=1\n");
    });
    probe.single_ticks(1);
    choose(6);
    input.key(SDLK_DOWN).key_down(SDLK_RETURN);
    probe.check([] {
        EXPECT_FALSE(sound_active);
        EXPECT_EQ(read_config(), "full_screen=1\nnext_preview=0\nsound=0\n");
    });
    probe.single_ticks(1);
    choose(6);
    input.key(SDLK_DOWN).key_down(SDLK_RETURN);
    probe.check([] { EXPECT_TRUE(sound_active); });
    // Toggling back to a window gives the window its default size again.
    probe.single_ticks(1);
    choose(6);
    input.key_down(SDLK_RETURN);
    probe.check([] {
        int w = 0, h = 0;
        SDL_GetWindowSize(graphics::get_window(), &w, &h);
        EXPECT_EQ(w, 1280);
        EXPECT_EQ(h, 960);
        EXPECT_EQ(read_config(), "full_screen=0\nnext_preview=0\nsound=1\n");
    });
    probe.single_ticks(1);
    // Backing out of the options changes nothing.
    choose(6);
    input.key_down(SDLK_ESCAPE);
    probe.check([] { EXPECT_EQ(read_config(), "full_screen=0\nnext_preview=0\nsound=1\n"); });
    quit_with_yes();
    run();
    stop_sound();
}

TEST_F(title_screen, help_credits_and_the_campaigns_return_to_the_title) {
    input.key(SDLK_x);
    // Backing out of either campaign's difficulty menu starts no game; both campaigns' slot
    // screens are left with Escape.
    choose(0);
    input.key(SDLK_ESCAPE);
    probe.single_ticks(1);
    expect_menu(true, 400);
    for (int entry = 1; entry < 4; ++entry) {
        choose(entry);
        if (entry != 2) input.key_down(SDLK_ESCAPE);
        if (entry == 2) input.key(SDLK_ESCAPE);
        probe.single_ticks(1);
        expect_menu(true, 400);
    }
    choose(4);
    input.key_up(SDLK_x).advance(100).button(SDL_MOUSEBUTTONDOWN, 1);
    probe.single_ticks(1);
    expect_menu(true, 400);
    // F1 is help too; the credits restart the animation.
    input.key(SDLK_F1);
    input.key_down(SDLK_x);
    expect_menu(false, 400);
    probe.single_ticks(1);
    choose(5);
    input.button(SDL_MOUSEBUTTONDOWN, 1).quit();
    expect_menu(false, 0);
    quit_with_yes();
    run();
}

TEST_F(title_screen, animation_draws_trails_then_the_tinted_final_picture) {
    auto const draws = [](int frame) {
        intro_frame = frame;
        return test_support::capture_frame(Intro::draw).draws;
    };
    constexpr std::uint64_t revsub = BGFX_STATE_WRITE_RGB |
                                     BGFX_STATE_BLEND_FUNC(BGFX_STATE_BLEND_ONE, BGFX_STATE_BLEND_ONE) |
                                     BGFX_STATE_BLEND_EQUATION(BGFX_STATE_BLEND_EQUATION_REVSUB);
    // Before the first picture has any size only the background is drawn.
    EXPECT_EQ(draws(0).size(), 1u);
    // At 100 the second picture has grown for 10 ticks over the trail of the first; a layer of no
    // size is left out.
    auto const trail = draws(100);
    ASSERT_EQ(trail.size(), 32u);
    for (std::size_t i = 1; i < trail.size(); ++i)
        EXPECT_EQ(trail[i].state, revsub);
    EXPECT_EQ(trail[1].texture.idx, graphics::textures[400].get().idx);
    EXPECT_EQ(trail.back().texture.idx, graphics::textures[399].get().idx);

    struct final_case {
        int frame;
        float background; // red level of the background
        std::array<float, 4> tint;
    };
    final_case const cases[] = {
        {241, 30.0f / 32, {1, 1, 0.5f, 1}}, {285, 0, {0.625f, 0.5f, 0.5f, 1}}, {400, 0, {0.25f, 0, 0.5f, 1}}};
    for (final_case const& c : cases) {
        auto const d = draws(c.frame);
        ASSERT_EQ(d.size(), 2u);
        EXPECT_FLOAT_EQ((*d[0].uniform("u_color"))[0], c.background) << c.frame;
        EXPECT_EQ(d[1].texture.idx, graphics::textures[836].get().idx);
        EXPECT_EQ(d[1].state, BGFX_STATE_WRITE_RGB);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR((*d[1].uniform("u_color"))[i], c.tint[i], 1e-6) << c.frame;
    }
    EXPECT_FLOAT_EQ(calc_scale(15), 0.5f);
    EXPECT_FLOAT_EQ(calc_scale(45), 1);
    EXPECT_FLOAT_EQ(calc_scale(75), 1.5f);
}

TEST_F(title_screen, credits_scroll_to_their_end_on_a_black_frame) {
    // A click does not end them; left alone they end after 51 lines of 16 ticks.
    input.button(SDL_MOUSEBUTTONDOWN, 1);
    probe.single_ticks(815);
    probe.check([] { EXPECT_GT(bgfx::standin::lastFrame().draws.size(), 1u); });
    probe.single_ticks(1);
    show_credits();
    EXPECT_TRUE(input.done());
    EXPECT_EQ(bgfx::standin::lastFrame().draws.size(), 1u);
}

namespace {

// The exit screen opens links through the desktop's opener; this one records what it was given.
struct recorded_opener {
    test_support::temp_dir dir;
    std::string old_path = std::getenv("PATH");
    recorded_opener() {
        std::ofstream(dir.path / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$0.log\"\n";
        boost::filesystem::permissions(dir.path / "xdg-open", boost::filesystem::owner_all);
        setenv("PATH", (dir.path.string() + ":" + old_path).c_str(), 1);
    }
    ~recorded_opener() { setenv("PATH", old_path.c_str(), 1); }
    std::string log() const { return game_test::read_file(dir.path / "xdg-open.log"); }
};

} // namespace

TEST_F(title_screen, exit_screen_alternates_products_and_opens_the_link) {
    recorded_opener const opener;
    struct preview_case {
        char const* stored; // written to the file first, unless null
        void (*script)(scripted_input&);
        char const* shown;
        int next;
    };
    preview_case const cases[] = {
        // Not pointed at, the link does not open; pointed at but not yet drawn lit, neither.
        {"5",
         [](scripted_input& in) { in.mouse_move(100, 2 * 447).advance(40).button(SDL_MOUSEBUTTONDOWN, 1); },
         "orvelisk", 2},
        {nullptr, [](scripted_input& in) { in.mouse_move(100, 2 * 450).button(SDL_MOUSEBUTTONDOWN, 1); },
         "lanternfall", 1},
        // Lit, only the left button opens it.
        {nullptr, [](scripted_input& in) { in.advance(40).button(SDL_MOUSEBUTTONDOWN, 3); }, "orvelisk", 2},
        {nullptr, [](scripted_input& in) { in.button(SDL_MOUSEBUTTONDOWN, 1); }, "lanternfall", 1},
        {"-3", [](scripted_input& in) { in.quit(); }, "lanternfall", 1},
    };
    for (preview_case const& c : cases) {
        if (c.stored) write_config(std::string("full_screen=0\nnext_preview=") + c.stored + "\nsound=1\n");
        c.script(input);
        show_preview();
        EXPECT_EQ(graphics::preview_loaded, c.shown);
        EXPECT_EQ(read_config(), "full_screen=0\nnext_preview=" + std::to_string(c.next) + "\nsound=1\n");
    }
    EXPECT_TRUE(input.done());
    EXPECT_EQ(opener.log(), "https://www.example.org/lanternfall\n");
}
