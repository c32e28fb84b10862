/*
 * Drives the profiler with a clock moved by hand and checks how elapsed time is charged to tasks,
 * to the total and to one-second windows. The fixture restarts the profiler on the fake clock
 * before a test and on the real one after it, because the profiler's state is shared by the whole
 * process. Waiting only moves the clock: the time is charged at the next start, stop or event,
 * which is why a wait is followed by such a call before anything is checked.
 */
#include "core/profiler.hpp"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

namespace profiler = tavrenk::profiler;
using tavrenk::qstring;

namespace {

boost::posix_time::ptime const epoch(boost::gregorian::date(2020, 1, 1));
boost::posix_time::time_duration fake_elapsed;
boost::posix_time::ptime fake_clock() {
    return epoch + fake_elapsed;
}

class profiler_test : public ::testing::Test {
protected:
    void SetUp() override {
        fake_elapsed = {};
        profiler::detail::restart(&fake_clock);
    }
    void TearDown() override {
        // Puts a real clock back, so that later users of the profiler in this process do not read
        // the frozen one.
        profiler::detail::restart(&boost::posix_time::microsec_clock::universal_time);
    }
    static void wait_us(long us) { fake_elapsed += boost::posix_time::microseconds(us); }
    static void wait(long ms) { wait_us(ms * 1000); }
    // Brings the current second to the given length, with no task running.
    static void fill_current_second(long ms) {
        // The first event charges nothing if it opens the run; the second charges the wait. No
        // task runs between them, so the time goes to the second and the total alone.
        profiler::notify_event("tick");
        wait(ms);
        profiler::notify_event("tick");
    }
    static profiler::task_times task(profiler::statistics const& s, char const* name) {
        auto it = s.tasks.find(qstring(name));
        // A task that was never recorded gives -99, which no test expects, so it cannot pass for a
        // task with zero time.
        return it == s.tasks.end() ? profiler::task_times{-99, -99} : it->second;
    }
    static int events(profiler::statistics const& s, char const* name) {
        auto it = s.events.find(qstring(name));
        return it == s.events.end() ? 0 : it->second;
    }
};

} // namespace

TEST_F(profiler_test, charges_nested_tasks) {
    wait(5000); // the first call of a run charges nothing
    profiler::start_task("a");
    EXPECT_EQ(profiler::get_total().milliseconds, 0);
    wait(300);
    profiler::start_task("b");
    wait(200);
    profiler::stop_task("b");
    // Counts as 100 ms, since whole milliseconds are charged: "a" gets 300 + 200 + 100 = 600
    // inclusive, and 400 exclusive without the 200 of "b".
    wait_us(100999);
    profiler::stop_task("a");
    auto const& total = profiler::get_total();
    EXPECT_EQ(task(total, "a").inclusive_ms, 600);
    EXPECT_EQ(task(total, "a").exclusive_ms, 400);
    EXPECT_EQ(task(total, "b").inclusive_ms, 200);
    EXPECT_EQ(task(total, "b").exclusive_ms, 200);
    EXPECT_EQ(total.milliseconds, 600);
    // The 999 us left over were dropped, not carried.
    wait_us(500);
    // Had the 999 us been carried, 999 + 500 = 1499 us would charge one more millisecond and the
    // total would be 601.
    profiler::notify_event("x");
    EXPECT_EQ(total.milliseconds, 600);
}

TEST_F(profiler_test, stop_removes_the_newest_matching_entry_only) {
    for (char const* name : {"a", "b", "a"})
        profiler::start_task(name);
    profiler::stop_task("a");
    profiler::stop_task("missing");
    wait(10);
    profiler::notify_event("x"); // stack is now a, b
    // Bound by reference to the live totals: the last check of this test reads time charged after
    // this line.
    auto const& total = profiler::get_total();
    EXPECT_EQ(task(total, "a").inclusive_ms, 10);
    EXPECT_EQ(task(total, "a").exclusive_ms, 0);
    EXPECT_EQ(task(total, "b").exclusive_ms, 10);
    profiler::stop_task("b");
    wait(10);
    profiler::notify_event("x");
    EXPECT_EQ(task(total, "a").exclusive_ms, 10);
}

TEST_F(profiler_test, counts_events_per_second) {
    EXPECT_EQ(profiler::get_previous_second().milliseconds, 0);
    EXPECT_TRUE(profiler::get_previous_second().events.empty());
    profiler::notify_event("door");
    profiler::notify_event("door");
    EXPECT_EQ(events(profiler::get_total(), "door"), 2);
    EXPECT_EQ(events(profiler::get_previous_second(), "door"), 0);
    // One millisecond past the limit, because a second of exactly 1000 ms stays open.
    wait(1001);
    profiler::notify_event("other");
    EXPECT_EQ(events(profiler::get_previous_second(), "door"), 2);
    EXPECT_EQ(events(profiler::get_previous_second(), "other"), 0); // counted in the new second
    EXPECT_EQ(profiler::get_previous_second().milliseconds, 1000);
}

TEST_F(profiler_test, closes_a_second_on_passing_1000_ms) {
    fill_current_second(900);
    profiler::start_task("t");
    wait(250); // 100 ms close the second, 150 ms start the next one
    profiler::notify_event("x");
    EXPECT_EQ(profiler::get_previous_second().milliseconds, 1000);
    EXPECT_EQ(task(profiler::get_previous_second(), "t").inclusive_ms, 100);
    wait(850); // exactly 1000 ms keep the second open
    profiler::notify_event("x");
    EXPECT_EQ(task(profiler::get_previous_second(), "t").inclusive_ms, 100);
    wait(1);
    profiler::notify_event("x");
    EXPECT_EQ(task(profiler::get_previous_second(), "t").inclusive_ms, 1000);
    // 900 + 250 + 850 + 1 = 2001: the total takes in the time on both sides of a boundary.
    EXPECT_EQ(profiler::get_total().milliseconds, 2001);
}

TEST_F(profiler_test, long_gap_overfills_one_second_and_gives_back_at_the_next_call) {
    fill_current_second(0);
    profiler::start_task("t");
    wait(3500); // closes a second of 1000 ms; the new one holds 2500 ms
    profiler::notify_event("x");
    EXPECT_EQ(task(profiler::get_previous_second(), "t").inclusive_ms, 1000);
    // The open second holds 2500 ms, so bringing it to 1000 takes -1500, and 10 + 1500 = 1510 ms
    // are left for the next one.
    wait(10); // closes it at 1000 ms by charging -1500; the next one starts with 1510 ms
    profiler::notify_event("x");
    EXPECT_EQ(profiler::get_previous_second().milliseconds, 1000);
    EXPECT_EQ(task(profiler::get_previous_second(), "t").inclusive_ms, 1000);
    EXPECT_EQ(task(profiler::get_previous_second(), "t").exclusive_ms, 1000);
    profiler::notify_event("x"); // 1510 ms close at once, keeping 510
    // The overshoot cancels out in the total: 1000 + 2500 - 1500 + 1510 = 3510, the time really
    // waited.
    EXPECT_EQ(profiler::get_total().milliseconds, 3510);
    wait(490); // 1000 ms: still open
    profiler::notify_event("y");
    EXPECT_EQ(events(profiler::get_previous_second(), "y"), 0);
    wait(1);
    profiler::notify_event("z");
    EXPECT_EQ(events(profiler::get_previous_second(), "y"), 1);
    EXPECT_EQ(task(profiler::get_total(), "t").inclusive_ms, 4001);
}

TEST_F(profiler_test, clock_going_back_is_charged_as_negative) {
    profiler::start_task("t");
    wait(50);
    profiler::notify_event("x");
    fake_elapsed -= boost::posix_time::milliseconds(20);
    profiler::notify_event("x");
    EXPECT_EQ(profiler::get_total().milliseconds, 30);
    EXPECT_EQ(task(profiler::get_total(), "t").exclusive_ms, 30);
}
