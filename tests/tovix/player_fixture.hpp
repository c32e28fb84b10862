#pragma once
// The second campaign's player in a drawn world, with the held keys and the shared state that
// its update reads put back afterwards.

#include "game/shell/message.hpp"
#include "game/tovix/player/player.hpp"
#include "tovix/object_world.hpp"

namespace tovix_test {

// The held-key flags, set together.
struct Keys {
    bool up = false, down = false, left = false, right = false;
    bool strafe = false, strafe_left = false, strafe_right = false, run = false, fire = false;
    int mouse = 0;

    void hold() const {
        namespace shell = tavrenk::korvanthine;
        shell::up_pressed = up;
        shell::down_pressed = down;
        shell::left_pressed = left;
        shell::right_pressed = right;
        shell::strafe_pressed = strafe;
        shell::strafe_left_pressed = strafe_left;
        shell::strafe_right_pressed = strafe_right;
        shell::run_pressed = run;
        shell::fire_pressed = fire;
        shell::left_button_pressed = false;
        shell::mouse_motion_x = mouse;
    }
};

class player_world : public object_world {
protected:
    player_world() { reset(); }
    ~player_world() override { reset(); }

    // A player of a new game, moved to level 0 (drawn with use_map) at that place and heading.
    Player& add_hero(double x, double y, double angle = 0) {
        auto* hero = new Player();
        set_player_level(0);
        hero->x = x;
        hero->y = y;
        hero->angle = angle;
        curr_objects->add(hero);
        player = hero;
        return *hero;
    }

private:
    static void reset() {
        namespace shared = tavrenk::korvanthine;
        Keys{}.hold();
        shared::interact_flag = false;
        shared::difficulty = 2;
        shared::player_hit_frames = 0;
        shared::player_hit_color = 0;
        quest_stages.fill(0);
        zoom_flag = false;
    }
};

} // namespace tovix_test
