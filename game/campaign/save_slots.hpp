#pragma once

namespace tavrenk::korvanthine {

// The save-slot screen of either campaign; true after a game was saved or loaded.
bool choose_save_slot(bool saving, bool second_campaign);

} // namespace tavrenk::korvanthine
