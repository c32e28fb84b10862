#pragma once

namespace tavrenk::korvanthine {

// The settings as the game reads and changes them. Every read re-reads the "config" file first, so
// the file stays the reference; a change is saved at once.
struct Config {
    static bool get_full_screen_setting();
    static bool get_sound_setting();
    static void set_full_screen_setting(bool on);
    static void set_sound_setting(bool on);
};

// Flips the sound setting and starts or stops the sound output with it.
void toggle_sound();

// The options menu over the background, once; the difficulty entry only when it is offered.
void show_options_menu(void (*background)(), bool offer_difficulty);

// The in-game menu of the running campaign.
void show_game_menu(bool second_campaign);

} // namespace tavrenk::korvanthine
