#include "game/campaign/save_slots.hpp"

#include "core/log.hpp"

namespace tavrenk::korvanthine {

// Saved games arrive with the campaigns; until then the screen only reports.
bool choose_save_slot(bool saving, bool second_campaign) {
    log_info("Saved games are not available yet (%s, %s campaign).", saving ? "saving" : "loading",
             second_campaign ? "second" : "main");
    return false;
}

} // namespace tavrenk::korvanthine
