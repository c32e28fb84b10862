#pragma once
// Draws through the game's 2-D shell on the recording renderer and reads back where things landed.

#include "game/shell/graphics.hpp"

#include <bgfx/standin.h>

#include <functional>

namespace test_support {

// One frame holding only what `what` draws.
inline bgfx::standin::RecordedFrame capture_frame(std::function<void()> const& what) {
    tavrenk::korvanthine::graphics::start_drawing();
    what();
    tavrenk::korvanthine::graphics::finish_drawing();
    return bgfx::standin::lastFrame();
}

struct corners {
    float x0, y0, x1, y1;
};

// Where a draw's unit quad lands in clip space: corner (0, 0) and corner (1, 1).
inline corners clip_corners(bgfx::standin::RecordedDraw const& d) {
    auto const& m = d.transform;
    return {m[12], m[13], m[0] + m[4] + m[12], m[1] + m[5] + m[13]};
}

// The same in logical pixels of the current window.
inline corners logical_corners(bgfx::standin::RecordedDraw const& d) {
    namespace graphics = tavrenk::korvanthine::graphics;
    corners const c = clip_corners(d);
    float const w = static_cast<float>(graphics::full_window_dim[0]);
    float const h = static_cast<float>(graphics::full_window_dim[1]);
    float const s = static_cast<float>(graphics::screen_scaling_factor);
    float const fx = static_cast<float>(graphics::full_window_bounds.min[0]);
    float const fy = static_cast<float>(graphics::full_window_bounds.min[1]);
    auto x = [&](float clip) { return ((clip + 1) * w / 2 + fx) / s; };
    auto y = [&](float clip) { return ((1 - clip) * h / 2 + fy) / s; };
    return {x(c.x0), y(c.y0), x(c.x1), y(c.y1)};
}

} // namespace test_support
