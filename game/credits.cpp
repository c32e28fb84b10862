/*
 * Supplies the credit text and the drawing of a single frame to roll_credits(), which gets
 * draw_credits_frame() as a callback.
 */
#include "game/credits.hpp"

#include "game/shell/credits.hpp"
#include "game/shell/graphics.hpp"

#include <iterator>

namespace tavrenk::korvanthine {

namespace {

constexpr char const* credit_lines[] = {
    "The lead developer:",
    "Design",
    "Programming",
    "Graphics",
    "Sound effects",
    "Testing",
    "",
    "The artist:",
    "Graphics",
    "Testing",
    "",
    "Additional testing:",
    "Friends of the game",
    "",
    "Third party components used:",
    "SDL by the SDL developers",
    "liblzma by its authors",
    "Boost libraries by their authors",
    "OpenAL by the OpenAL developers",
    "Opus and libsodium by their authors",
};

} // namespace

void draw_credits_frame(int first_line, int offset) {
    graphics::start_drawing();
    draw_credit_lines(credit_lines, first_line, offset);
    graphics::finish_drawing();
}

void show_credits() {
    // The length comes from the array itself, so lines can be added or removed there without
    // changing anything here.
    roll_credits(static_cast<int>(std::size(credit_lines)), draw_credits_frame);
}

} // namespace tavrenk::korvanthine
