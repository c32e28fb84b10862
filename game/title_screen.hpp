#pragma once

#include "game/shell/menu.hpp"

#include <memory>

namespace tavrenk::korvanthine {

// The title animation's clock in ticks; 400 means finished.
extern int intro_frame;
// The title menu while it is shown.
extern std::unique_ptr<Menu> title_menu;

// The title animation: three pictures grow one after the other over a light background, each
// leaving a dark trail, then the final picture is shown and its background and tint fade.
struct Intro {
    static void reset();
    static void advance_frame();
    static void go_to_end();
    static bool is_at_end();
    static void draw();
};

// How large a growing picture is drawn u ticks after it appeared.
float calc_scale(int u);
// Draws the animation's layer for time t.
void draw_intro_layer(int t);

void start_title_animation();
void advance_title_animation();
// One whole frame of the title screen.
void draw_title_animation();
// The title screen behind the screens opened from it; draws without ending the frame.
void draw_title_background();

void build_title_menu();
// Performs an entry of the title menu; true means quit.
bool run_title_menu_action(int choice);

// The title screen; returns when the player has confirmed quitting.
void run_title_screen_loop();

} // namespace tavrenk::korvanthine
