/*
 * Runs the title screen: an animation driven by tick messages, then a menu whose entries start
 * games or open other screens. intro_frame and title_menu are the shared state that drawing, input
 * and actions work on. The loop offers each message to the menu first, then handles shortcuts and
 * ticks, and redraws when the visible state differs from what was last drawn. Actions drop the
 * menu before they run, and the loop builds it again at a tick once the animation is at its end.
 */
#include "game/title_screen.hpp"

#include "core/exception.hpp"
#include "game/campaign/game_flow.hpp"
#include "game/campaign/game_loop.hpp"
#include "game/campaign/help.hpp"
#include "game/campaign/level.hpp"
#include "game/campaign/save_slots.hpp"
#include "game/credits.hpp"
#include "game/options.hpp"
#include "game/shell/graphics.hpp"
#include "game/shell/message.hpp"
#include "game/tovix/tovix.hpp"

#include <algorithm>
#include <array>
#include <optional>

namespace tavrenk::korvanthine {

int intro_frame = 0;
std::unique_ptr<Menu> title_menu;

namespace {

constexpr int intro_length = 400;
// From here to its end the animation's picture holds still: the background's and the tint's fades
// are over.
constexpr int intro_still = 300;

// Enough of what the title shows to tell whether a tick changed it.
struct title_look {
    int frame;
    Menu const* menu;
    int selection;
    unsigned exposures;
    bool operator==(title_look const&) const = default;
};

title_look current_look() {
    // Frames 301 to 399 count as 300, so those ticks cause no redraw by themselves. Frame 400
    // stays distinct and is drawn once more.
    int const frame = intro_frame > intro_still && intro_frame < intro_length ? intro_still : intro_frame;
    return {frame, title_menu.get(), title_menu ? title_menu->get_selection() : -1, graphics::exposures};
}

// Each layer's colour is taken away from what is already drawn.
constexpr std::uint64_t subtractive_state =
    BGFX_STATE_WRITE_RGB | BGFX_STATE_BLEND_FUNC(BGFX_STATE_BLEND_ONE, BGFX_STATE_BLEND_ONE) |
    BGFX_STATE_BLEND_EQUATION(BGFX_STATE_BLEND_EQUATION_REVSUB);

struct layer {
    int bitmap;
    float scale;
    std::array<float, 4> tint;
    std::uint64_t state;
};

// Picks picture, size and blending for one moment. At t = 100 it is picture 400 at calc_scale(10),
// a third of full scale. The last picture is drawn opaque, and its tint changes between 270 and
// 300: at 285, e is 0.5 and the tint is 0.625, 0.5, 0.5.
layer intro_layer(int t) {
    if (t < 90) return {399, calc_scale(t), {1, 1, 1, 1}, subtractive_state};
    if (t < 180) return {400, calc_scale(t - 90), {1, 1, 1, 1}, subtractive_state};
    if (t < 210) return {401, static_cast<float>(t - 180) / 30.0f, {1, 1, 1, 1}, subtractive_state};
    if (t < 240) return {401, 1, {1, 1, 1, 1}, subtractive_state};
    float const e = std::clamp(static_cast<float>(t - 270) / 30.0f, 0.0f, 1.0f);
    return {836, 1, {1 - 0.75f * e, 1 - e, 0.5f, 1}, BGFX_STATE_WRITE_RGB};
}

// Returns from the campaign or the credits to the start of the animation.
void restart_title() {
    title_menu.reset();
    intro_frame = 0;
}

// A key or a click during the animation brings the menu at once.
void skip_animation() {
    Intro::go_to_end();
    if (!title_menu) build_title_menu();
}

// Returns false in both cases, so callers can pass the result on as "do not quit". The title
// restarts only after a game has been played; a cancelled start leaves the animation where it was.
bool play_if(bool started, bool second_campaign) {
    if (started) {
        game_loop(second_campaign);
        restart_title();
    }
    return false;
}

} // namespace

// Grows from 0 to 1 in 30 ticks, holds for 30, then grows on without a jump: u = 60 still gives 1
// and u = 89 gives about 1.97.
float calc_scale(int u) {
    if (u < 30) return static_cast<float>(u) / 30.0f;
    if (u < 60) return 1;
    return static_cast<float>(u - 30) / 30.0f;
}

void draw_intro_layer(int t) {
    // Trail copies from before the start of the animation have a negative time and are skipped.
    if (t < 0) return;
    layer const l = intro_layer(t);
    // At scale 1 a bitmap appears at twice its size, centred on (320, 240). One 100 pixels wide at
    // scale 0.5 spans x from 270 to 370.
    float const w = 2 * l.scale * static_cast<float>(graphics::get_bitmap_width(l.bitmap));
    float const h = 2 * l.scale * static_cast<float>(graphics::get_bitmap_height(l.bitmap));
    // A layer that has just appeared has scale 0 and so no area to draw.
    if (w < 1 || h < 1) return;
    graphics::set_transform(box<float, 2>{{{320 - w / 2, 240 - h / 2}}, {{320 + w / 2, 240 + h / 2}}});
    graphics::submit_quad(graphics::textures[l.bitmap], l.tint, l.state);
}

void Intro::reset() {
    intro_frame = 0;
}

void Intro::advance_frame() {
    if (intro_frame < intro_length) ++intro_frame;
}

void Intro::go_to_end() {
    intro_frame = intro_length;
}

bool Intro::is_at_end() {
    return intro_frame >= intro_length;
}

void Intro::draw() {
    int const t = intro_frame;
    if (t <= 240) {
        graphics::fill_screen(0x7FF0, 1);
        // The current layer and those of the 31 ticks before it are each subtracted from the
        // background, which forms the trail.
        for (int k = 0; k < 32; ++k)
            draw_intro_layer(t - k);
        return;
    }
    // The background darkens from v = 30 at t = 241 to black at 271. The shifts pack v as red and
    // green and half of it as blue: at t = 251, v is 20 and the colour is 20, 20, 10. This carries
    // on from the 31, 31, 16 of the fill above.
    int const v = std::max(271 - t, 0);
    graphics::fill_screen(static_cast<unsigned short>((v << 10) | ((v << 5) & 0x1FE0) | (v >> 1)), 1);
    draw_intro_layer(t);
}

void start_title_animation() {
    title_menu.reset();
    Intro::reset();
}

void advance_title_animation() {
    Intro::advance_frame();
}

void draw_title_background() {
    Intro::draw();
    if (title_menu) title_menu->draw();
}

void draw_title_animation() {
    graphics::start_drawing();
    draw_title_background();
    graphics::finish_drawing();
}

void build_title_menu() {
    title_menu = std::make_unique<Menu>("Korvanthine");
    for (char const* item :
         {"Start new game (Korvanthine)", "Load game (Korvanthine)", "Start new game (Tovix)",
          "Load game (Tovix)", "Help", "Credits", "Options", "Quit"})
        title_menu->add_item(item);
}

// The choice is an entry's position in build_title_menu, and the loop's shortcuts pass the same
// numbers, so reordering the items means changing all three places.
bool run_title_menu_action(int choice) {
    title_menu.reset();
    switch (choice) {
    case 0:
    case 1: {
        // Without the level files there is no game to start or load into; the title stays.
        bool started = false;
        try {
            if (choice == 0)
                started = start_new_game(draw_title_background);
            else
                load_levels();
        } catch (error const& e) {
            e.log(log_level::err);
            return false;
        }
        // The save slots are offered only for choice 1, and only after the levels have loaded.
        return play_if(choice == 0 ? started : choose_save_slot(false, false), false);
    }
    case 2:
        return play_if(tovix::start_new_game(draw_title_background), true);
    case 3:
        return play_if(choose_save_slot(false, true), true);
    case 4:
        help();
        return false;
    case 5:
        show_credits();
        restart_title();
        return false;
    case 6:
        show_options_menu(draw_title_background, false);
        return false;
    case 7: {
        // Keeping the question in title_menu lets draw_title_background paint it over the title.
        title_menu = std::make_unique<Menu>("Quit?");
        title_menu->add_item("yes");
        title_menu->add_item("no");
        int const answer = title_menu->go(draw_title_background);
        title_menu.reset();
        return answer == 0;
    }
    default:
        return true;
    }
}

void run_title_screen_loop() {
    start_title_animation();
    // A still title is drawn once, not on every tick; the screens opened from it draw over it.
    std::optional<title_look> drawn;
    auto const draw = [&drawn] {
        title_look const look = current_look();
        // An empty drawn never equals a look, so resetting it forces the next draw.
        if (drawn == look) return;
        draw_title_animation();
        drawn = look;
    };
    draw();
    for (;;) {
        auto const m = get_message();
        if (title_menu && title_menu->handle_message(m.get()) == Menu::chosen) {
            // The opened screen will have painted over the title, so the remembered look no longer
            // holds.
            drawn.reset();
            if (run_title_menu_action(title_menu->get_selection())) return;
            continue;
        }
        int action = -1;
        switch (m->type) {
        case Message::key_down:
            if (m->a == SDLK_ESCAPE)
                action = 7;
            else if (m->a == SDLK_F3)
                action = 1;
            else if (m->a == SDLK_F1)
                action = 4;
            else
                skip_animation();
            // With the menu already up at the end of the animation, other keys change nothing
            // here.
            break;
        case Message::button_down:
            skip_animation();
            break;
        case Message::tick:
            // A tick message can stand for several ticks, and the animation advances by that many.
            for (int step = 0; step < m->a; ++step)
                advance_title_animation();
            draw();
            // The menu is built after this tick's draw and appears with the next one, when its
            // pointer changes the look.
            if (Intro::is_at_end() && !title_menu) build_title_menu();
            break;
        case Message::quit:
            // A quit request asks the same question as the menu's last entry instead of leaving at
            // once.
            action = 7;
            break;
        }
        if (action < 0) continue;
        drawn.reset();
        if (run_title_menu_action(action)) return;
    }
}

} // namespace tavrenk::korvanthine
