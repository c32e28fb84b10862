#pragma once

#include "game/shell/sound.hpp"

#include <array>
#include <memory>

namespace tavrenk::korvanthine::tovix {

inline constexpr int num_sounds = 20;
inline constexpr int congrats_sound = 16;

// Filled at start-up; an entry stays null when its clip could not be loaded.
extern std::array<std::unique_ptr<Sound>, num_sounds> sounds;

// Every sound of the campaign plays at full volume while sound is on, at a point of the map or
// plainly at the listener; a sound that was not loaded is silent.
void play_sound(int sound);
void play_sound(int sound, double x, double y);
// Tests only: told of every sound asked for, whether sound is on or not.
inline void (*on_sound_request)(int sound, bool positional) = nullptr;

} // namespace tavrenk::korvanthine::tovix
