/*
 * Gives access to the persistent settings through two helpers, one for reading and one for
 * changing, both of which load the configuration before they touch a variable.
 */
#include "game/shell/settings.hpp"

namespace tavrenk::korvanthine {

config_var<bool, default_config_parser<bool>> full_screen_setting("full_screen", true);
config_var<bool, default_config_parser<bool>> sound_setting("sound", true);
config_var<int, default_config_parser<int>> next_preview("next_preview", 0);

namespace {

template <class Var> auto get_setting(Var const& var) {
    load_configuration();
    return var.current;
}

// Loading first means the comparison is made with the file's value, not a stale one. An equal
// value returns early and writes nothing; otherwise current and saved change together before the
// save.
template <class Var, class T> void change_setting(Var& var, T value) {
    load_configuration();
    if (var.current == value) return;
    var.current = var.saved = value;
    save_configuration();
}

} // namespace

bool Config::get_full_screen_setting() {
    return get_setting(full_screen_setting);
}

bool Config::get_sound_setting() {
    return get_setting(sound_setting);
}

int Config::get_next_preview() {
    return get_setting(next_preview);
}

void Config::set_full_screen_setting(bool on) {
    change_setting(full_screen_setting, on);
}

void Config::set_sound_setting(bool on) {
    change_setting(sound_setting, on);
}

void Config::set_next_preview(int preview) {
    change_setting(next_preview, preview);
}

} // namespace tavrenk::korvanthine
