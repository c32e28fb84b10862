#include "game/shell/settings.hpp"

namespace tavrenk::korvanthine {

config_var<bool, default_config_parser<bool>> full_screen_setting("full_screen", true);
config_var<bool, default_config_parser<bool>> sound_setting("sound", true);
config_var<int, default_config_parser<int>> next_preview("next_preview", 0);

} // namespace tavrenk::korvanthine
