#pragma once

namespace tavrenk::korvanthine {

// The main campaign's keys and hints in a message box; F1 in the game and the title menu's entry.
void help();

} // namespace tavrenk::korvanthine
