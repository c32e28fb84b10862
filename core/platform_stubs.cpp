/*
 * Answers each service call with nothing, false or zero, so callers take the branch they have for
 * a missing service.
 */
#include "core/platform_stubs.hpp"

namespace tavrenk {

void analytics::set_global(qstring, qstring) {}
void analytics::set_context(qstring, qstring) {}
void analytics::trigger_event(qstring) {}
void analytics::send() {}

void http_thread::post_file(std::string const&, std::string const&) {}
void http_thread::finish() {}
// Never busy, so a loop that waits for uploads ends at once.
bool http_thread::is_busy() {
    return false;
}

bool steam::is_available() {
    return false;
}
bool steam::is_storage_available() {
    return false;
}
void steam::unlock_achievement(qstring) {}
void steam::lock_achievement(qstring) {}
bool steam::achievement_unlocked(qstring) {
    return false;
}
int steam::get_stat(qstring) {
    return 0;
}
void steam::set_stat(qstring, int) {}
void steam::update() {}
void steam::sync() {}
void steam::activate_overlay() {}
bool steam::is_overlay_active() {
    return false;
}

// Kept out of line and not folded away, so a debugger always finds it.
[[gnu::noinline]] void breakpoint() {
    // A volatile asm, though empty, counts as a side effect, which keeps calls to this function
    // from being optimised away.
    asm volatile("");
}

} // namespace tavrenk
