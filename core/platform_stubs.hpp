#pragma once

#include "core/qstring.hpp"

#include <string>

// Outside services (analytics, uploads, a store platform) answer as on a machine where they do not
// exist, so code written against them runs unchanged. They keep no state and never fail.
namespace tavrenk {

namespace analytics {
void set_global(qstring name, qstring value);
void set_context(qstring name, qstring value);
void trigger_event(qstring name);
void send();
} // namespace analytics

namespace http_thread {
void post_file(std::string const& url, std::string const& file);
void finish();
bool is_busy();
} // namespace http_thread

namespace steam {
bool is_available();
bool is_storage_available();
void unlock_achievement(qstring name);
void lock_achievement(qstring name);
bool achievement_unlocked(qstring name);
int get_stat(qstring name);
void set_stat(qstring name, int value);
void update();
void sync();
void activate_overlay();
bool is_overlay_active();
} // namespace steam

// Does nothing; a fixed place for a debugger to stop.
void breakpoint();

} // namespace tavrenk
