#pragma once

#include "core/config.hpp"

namespace tavrenk::korvanthine {

// The settings kept in the "config" file: desktop full screen, sound output, and which product the
// exit screen shows next.
extern config_var<bool, default_config_parser<bool>> full_screen_setting;
extern config_var<bool, default_config_parser<bool>> sound_setting;
extern config_var<int, default_config_parser<int>> next_preview;

// The settings as the game reads and changes them. Every read re-reads the "config" file first, so
// the file stays the reference; a change is saved at once.
struct Config {
    static bool get_full_screen_setting();
    static bool get_sound_setting();
    static int get_next_preview();
    static void set_full_screen_setting(bool on);
    static void set_sound_setting(bool on);
    static void set_next_preview(int preview);
};

} // namespace tavrenk::korvanthine
