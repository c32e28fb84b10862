#pragma once

#include "game/shell/campaign.hpp"

#include <optional>

namespace tavrenk::korvanthine {

// What each campaign's player shows the view and the status bar; nothing while it has none.
std::optional<Viewer> korvanthine_viewer();
std::optional<Viewer> tovix_viewer();

} // namespace tavrenk::korvanthine
