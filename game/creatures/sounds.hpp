#pragma once

#include "game/shell/sound.hpp"

namespace tavrenk::korvanthine {

// Entry n of the game's sounds at a point of the level, full volume; silent while sound is off or
// the clips are not loaded.
inline void play_sound_at(int n, double x, double y) {
    if (sound_active && sounds[n]) play_sound(sounds[n], x, y, 256);
}

// The same where the listener stands.
inline void play_sound_at_listener(int n) {
    if (sound_active && sounds[n]) play_sound(sounds[n], 256, 0);
}

} // namespace tavrenk::korvanthine
