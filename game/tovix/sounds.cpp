/*
 * Both overloads funnel into one helper that plays the clip at a point or at the listener.
 */
#include "game/tovix/sounds.hpp"

#include <optional>

namespace tavrenk::korvanthine::tovix {

std::array<std::unique_ptr<Sound>, num_sounds> sounds;

namespace {

struct Point {
    double x, y;
};

void play(int sound, std::optional<Point> where) {
    // Told before the checks below, so requests for numbers outside 0 to 19 or for null clips are
    // reported too.
    if (on_sound_request) on_sound_request(sound, where.has_value());
    if (sound < 0 || sound >= num_sounds || !sounds[sound]) return;
    if (where)
        korvanthine::play_sound(sounds[sound].get(), where->x, where->y, 256);
    else
        korvanthine::play_sound(sounds[sound].get(), 256, 0);
}

} // namespace

void play_sound(int sound) {
    play(sound, std::nullopt);
}

void play_sound(int sound, double x, double y) {
    play(sound, Point{x, y});
}

} // namespace tavrenk::korvanthine::tovix
