/*
 * Keeps the text of the campaign's credits and hands it to the shared roller and line drawer; the
 * roller names a first line and an offset, and the callback draws one whole frame from them.
 */
#include "game/tovix/credits.hpp"

#include "game/shell/credits.hpp"
#include "game/shell/graphics.hpp"

#include <iterator>

namespace tavrenk::korvanthine::tovix {

namespace {

constexpr char const* credit_lines[] = {
    "Designer:",
    "Orla Venhartt",
    "",
    "Producer:",
    "Deniz Kalmroe",
    "",
    "Director:",
    "Ysolde Marrowby",
    "",
    "Programmer:",
    "Tobin Quarrell",
    "",
    "Artists:",
    "Sefa Lindqvast",
    "Mirek Havelund",
    "",
    "Testers:",
    "Ansel Brodwyn",
    "Kaija Tornqvell",
    "Emeric Duvaine",
    "Liesl Varnhold",
};

} // namespace

void show_credits() {
    // The length comes from the table itself, so a line added there also lengthens the roll.
    roll_credits(static_cast<int>(std::size(credit_lines)), [](int first_line, int offset) {
        graphics::start_drawing();
        draw_credits(first_line, offset);
        graphics::finish_drawing();
    });
}

void draw_credits(int first_line, int offset) {
    draw_credit_lines(credit_lines, first_line, offset);
}

} // namespace tavrenk::korvanthine::tovix
