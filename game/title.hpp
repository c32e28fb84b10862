#pragma once

namespace tavrenk::korvanthine {

// The title screen; returns when the player has confirmed quitting.
void run_title_screen_loop();

// The exit promotion screen, shown once before the renderer goes down.
void show_preview();

} // namespace tavrenk::korvanthine
