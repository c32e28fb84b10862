/*
 * Calls the analytics, http_thread and steam stubs one after another and checks that their getters
 * keep giving the absent answer.
 */
#include "core/platform_stubs.hpp"

#include <gtest/gtest.h>

// The services stay absent whatever is asked of them.
TEST(platform_stubs, answer_as_absent_services) {
    using namespace tavrenk;
    for (qstring name : {qstring(), qstring("first_kill")}) {
        analytics::set_global(name, "1");
        analytics::set_context(name, name);
        analytics::trigger_event(name);
        analytics::send();
        // The 5 stored here must read back as 0, so nothing may be kept between calls.
        steam::set_stat(name, 5);
        EXPECT_EQ(steam::get_stat(name), 0);
        steam::unlock_achievement(name);
        EXPECT_FALSE(steam::achievement_unlocked(name));
        steam::lock_achievement(name);
    }
    // A post leaves nothing running, so finish below has nothing to wait for.
    http_thread::post_file("http://example.org/upload", "log.txt");
    EXPECT_FALSE(http_thread::is_busy());
    http_thread::finish();
    steam::update();
    steam::sync();
    steam::activate_overlay();
    EXPECT_FALSE(steam::is_overlay_active());
    EXPECT_FALSE(steam::is_available());
    EXPECT_FALSE(steam::is_storage_available());
    breakpoint();
}
