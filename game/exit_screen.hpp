#pragma once

namespace tavrenk::korvanthine {

// The exit promotion screen, shown once before the renderer goes down.
void show_preview();

} // namespace tavrenk::korvanthine
