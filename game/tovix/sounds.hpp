#pragma once

#include "game/shell/sound.hpp"

#include <array>
#include <memory>

namespace tavrenk::korvanthine::tovix {

inline constexpr int num_sounds = 20;
inline constexpr int congrats_sound = 16;
// The sounds of the world update.
enum : int {
    glass_sound = 2,
    switch_sound = 3,
    door_sound = 5,
    gate_close_sound = 6,
    gate_open_sound = 7,
    village_sound = 15,
    tunnel_sound = 17,
};

// Filled at start-up; an entry stays null when its clip could not be loaded.
extern std::array<std::unique_ptr<Sound>, num_sounds> sounds;

// Every sound of the campaign plays at full volume while sound is on, at a point of the map or
// plainly at the listener; a sound that was not loaded is silent.
void play_sound(int sound);
void play_sound(int sound, double x, double y);
// Tests only: told of every sound asked for, whether sound is on or not.
inline void (*on_sound_request)(int sound, bool positional) = nullptr;

} // namespace tavrenk::korvanthine::tovix
