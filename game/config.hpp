#pragma once

#include "core/config.hpp"

namespace tavrenk::korvanthine {

// The settings kept in the "config" file: desktop full screen, and sound output.
extern config_var<bool, default_config_parser<bool>> full_screen_setting;
extern config_var<bool, default_config_parser<bool>> sound_setting;

} // namespace tavrenk::korvanthine
