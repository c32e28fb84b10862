/*
 * Runs either campaign as one loop over messages. Keys go to on_key, ticks to on_tick, and mouse
 * motion is summed until an update has used it. A tick runs a number of campaign updates and then
 * draws a single frame, while the Campaign row supplies the functions that differ between the two
 * games. Once game_over_flag is set, the loop ends after the message in hand.
 */
#include "game/campaign/game_loop.hpp"

#include "game/campaign/game_flow.hpp"
#include "game/campaign/help.hpp"
#include "game/campaign/save_slots.hpp"
#include "game/items/inventory.hpp"
#include "game/shell/campaign.hpp"
#include "game/shell/graphics.hpp"
#include "game/shell/message.hpp"
#include "game/shell/text_box.hpp"
#include "game/tovix/player/player.hpp"
#include "game/tovix/tovix.hpp"
#include "game/view/scene.hpp"
#include "game/view/status_bar.hpp"
#include "game/world/events.hpp"
#include "game/world/player.hpp"
#include "game/world/state.hpp"
#include "game/world/update.hpp"

#include <SDL.h>

#include <algorithm>

namespace tavrenk::korvanthine {

namespace {

constexpr int max_updates_per_tick = 10;
// Counted down once per update in on_tick, not per drawn frame, so a tick of three updates takes
// three off.
constexpr int inventory_strip_frames = 30;

// Every screen the loop opens runs with the mouse as a pointer again.
template <class Screen> void modal(Screen screen) {
    // Needs its name: an unnamed temporary would be destroyed before screen() runs.
    relative_mouse_pause const pause;
    screen();
}

// With the player dead, Escape and Space end the loop, and the inventory screen, item use, saving
// and spell choice are shut off. Loading stays open.
void on_key(int key, bool alive, Campaign const& campaign) {
    switch (key) {
    case SDLK_TAB:
    case SDLK_i:
        if (alive) modal([&] { Inventory::show_screen(campaign.second); });
        return;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        if (alive) modal([&] { Inventory::use(campaign.second); });
        return;
    case SDLK_ESCAPE:
        if (alive)
            modal([&] { show_game_menu(campaign.second); });
        else
            game_over_flag = true;
        return;
    case SDLK_SPACE:
        if (!alive) game_over_flag = true;
        return;
    case SDLK_LEFTBRACKET:
    case SDLK_KP_MINUS:
        Inventory::move_left();
        inventory_shown_frames = inventory_strip_frames;
        return;
    case SDLK_RIGHTBRACKET:
    case SDLK_KP_PLUS:
        Inventory::move_right();
        inventory_shown_frames = inventory_strip_frames;
        return;
    case SDLK_q:
        modal(campaign.list_quests);
        return;
    case SDLK_z:
        zoom_flag = !zoom_flag;
        return;
    case SDLK_F1:
        modal(campaign.help);
        return;
    case SDLK_F2:
        if (alive) modal([&] { choose_save_slot(true, campaign.second); });
        return;
    case SDLK_F3:
        modal([&] { choose_save_slot(false, campaign.second); });
        return;
    case SDLK_F4:
        modal([&] { select_difficulty(campaign.draw); });
        return;
    }
    if (alive && key >= SDLK_1 && key <= SDLK_9) campaign.select_spell(key - SDLK_0);
}

void on_tick(int steps, Campaign const& campaign) {
    static bool interact_was_pressed = false;
    // Only the change from released to pressed sets the flag, so a key held over many ticks counts
    // once.
    if (interact_pressed && !interact_was_pressed) interact_flag = true;
    interact_was_pressed = interact_pressed;
    // A late tick is capped: 14 steps give 10 updates and a rate of 30 / 10 = 3. With 0 steps
    // nothing is updated, the divisor becomes 1, and the frame is still drawn.
    updates_per_frame = std::min(steps, max_updates_per_tick);
    frames_per_second = 30 / std::max(updates_per_frame, 1);
    for (int i = 0; i < updates_per_frame; ++i) {
        if (player_hit_frames != 0) --player_hit_frames;
        if (inventory_shown_frames != 0) --inventory_shown_frames;
        campaign.update();
        // The motion gathered since the last tick belongs to the first update; left in place, it
        // would count again in each further one.
        mouse_motion_x = 0;
    }
    graphics::start_drawing();
    campaign.draw();
    graphics::finish_drawing();
}

} // namespace

void game_loop(bool second_campaign) {
    Campaign const& campaign = campaign_row(second_campaign);
    game_over_flag = false;
    SDL_SetRelativeMouseMode(SDL_TRUE);
    left_button_pressed = middle_button_pressed = right_button_pressed = false;
    mouse_motion_x = 0;
    while (!game_over_flag) {
        // Taken anew for each message, so play can go on after a dead player's game is replaced by
        // a loaded one.
        bool const alive = player_hit_points(campaign) > 0;
        auto const m = get_message();
        switch (m->type) {
        case Message::key_down:
            on_key(m->a, alive, campaign);
            break;
        case Message::tick:
            on_tick(m->a, campaign);
            break;
        case Message::quit:
            game_over_flag = true;
            break;
        case Message::relative_motion:
            mouse_motion_x += m->a;
            break;
        }
    }
    SDL_SetRelativeMouseMode(SDL_FALSE);
}

void draw_korvanthine_frame() {
    graphics::render_scene();
    draw_status_bar(false);
}

void draw_tovix_frame() {
    graphics::render_tovix_scene();
    draw_status_bar(true);
}

int player_hit_points(Campaign const& campaign) {
    auto const viewer = campaign.viewer();
    // Without a viewer the result is 0, which the loop treats like a dead player.
    return viewer ? viewer->hit_points : 0;
}

} // namespace tavrenk::korvanthine
