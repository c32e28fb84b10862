#pragma once

#include "core/config.hpp"

namespace tavrenk::korvanthine {

// The settings kept in the "config" file: desktop full screen, sound output, and which product the
// exit screen shows next.
extern config_var<bool, default_config_parser<bool>> full_screen_setting;
extern config_var<bool, default_config_parser<bool>> sound_setting;
extern config_var<int, default_config_parser<int>> next_preview;

} // namespace tavrenk::korvanthine
