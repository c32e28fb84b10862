/*
 * Builds the options menu and the in-game menu and carries out the chosen entry. Each call shows
 * its menu once and acts on the index that comes back, so the order of the added entries must
 * match the case numbers. The in-game menu leads on to the options menu and to the save slots,
 * with the campaign's own drawing routine as background.
 */
#include "game/options.hpp"

#include "game/campaign/game_loop.hpp"
#include "game/campaign/save_slots.hpp"
#include "game/shell/campaign.hpp"
#include "game/shell/graphics.hpp"
#include "game/shell/menu.hpp"
#include "game/shell/message.hpp"
#include "game/shell/settings.hpp"
#include "game/shell/sound.hpp"
#include "game/world/events.hpp"
#include "game/world/state.hpp"

#include <string>

namespace tavrenk::korvanthine {

namespace {

char const* const difficulty_names[] = {"very easy", "easy", "normal", "hard", "very hard"};

std::string difficulty_name() {
    // A difficulty outside 0 to 4 is shown as its number instead of reading past the names.
    return difficulty >= 0 && difficulty < 5 ? difficulty_names[difficulty] : std::to_string(difficulty);
}

} // namespace

void toggle_sound() {
    // Read before the setting is flipped, because the choice between stopping and starting depends
    // on the old state.
    bool const was_on = Config::get_sound_setting();
    Config::set_sound_setting(!was_on);
    if (was_on)
        stop_sound();
    else
        start_sound();
}

void show_options_menu(void (*background)(), bool offer_difficulty) {
    Menu menu("Options");
    menu.add_item(std::string("output mode: ") +
                  (Config::get_full_screen_setting() ? "full screen" : "window"));
    menu.add_item(std::string("sound: ") + (Config::get_sound_setting() ? "on" : "off"));
    // Added last, so that leaving it out does not shift the entries before it; case 2 then has no
    // entry to match.
    if (offer_difficulty) menu.add_item("difficulty: " + difficulty_name());
    switch (menu.go(background)) {
    case 0:
        graphics::toggle_full_screen();
        break;
    case 1:
        toggle_sound();
        break;
    case 2:
        select_difficulty(background);
        break;
    }
}

void show_game_menu(bool second_campaign) {
    Campaign const& campaign = campaign_row(second_campaign);
    void (*const background)() = campaign.draw;
    Menu menu(campaign.name);
    for (char const* item : {"save game", "load game", "options", "end game"})
        menu.add_item(item);
    switch (menu.go(background)) {
    case 0:
        // With no hit points left the choice does nothing, so a dead player's game cannot be saved
        // from here.
        if (player_hit_points(campaign) > 0) choose_save_slot(true, campaign.second);
        break;
    case 1:
        choose_save_slot(false, campaign.second);
        break;
    case 2:
        show_options_menu(background, true);
        break;
    case 3: {
        Menu confirm("End game?");
        confirm.add_item("yes");
        confirm.add_item("no");
        // Only raises the flag; the loops that test it do the actual leaving.
        if (confirm.go(background) == 0) game_over_flag = true;
        break;
    }
    }
}

} // namespace tavrenk::korvanthine
