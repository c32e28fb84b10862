#pragma once

namespace tavrenk::korvanthine {

// Flips the sound setting and starts or stops the sound output with it.
void toggle_sound();

// The options menu over the background, once; the difficulty entry only when it is offered.
void show_options_menu(void (*background)(), bool offer_difficulty);

// The in-game menu of the running campaign.
void show_game_menu(bool second_campaign);

} // namespace tavrenk::korvanthine
