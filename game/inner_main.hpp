#pragma once

#include <string>

namespace tavrenk::korvanthine {

// The game from start-up to shut-down; 0 after an orderly end, 1 when an exception ended it.
int inner_main();

// Creates or empties "checkpoint" in the working folder.
void clear_checkpoint_file();

// Emergency exit with a message box; does not return.
[[noreturn]] void error_exit(std::string const& message);

} // namespace tavrenk::korvanthine
