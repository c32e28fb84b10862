#pragma once

#include <string>

namespace tavrenk {

// Runs the program inside the engine's start-up and shut-down: terminal title, command line, data path,
// "log.txt" and "error_log.txt" in the user folder, clock, auto-initialised services; on the way out the
// pending file writes are finished first. Returns the program's result, 1 when an exception escaped
// (reported on the error stream) and 0 for a tavrenk::quit_exception.
int run_main(int argc, char** argv, int (*program)());
// The same with the command line stored earlier through tavrenk::init_command_line.
int run_main(int (*program)());

// Writes the terminal's window-title sequence to the standard output.
void set_terminal_window_title(std::string const& title);

// Asks the desktop to open the address, handed over as one argument; waits for the opener and
// ignores how it ended.
void launch_url(std::string const& address);

} // namespace tavrenk
