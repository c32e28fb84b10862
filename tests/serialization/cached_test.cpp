/*
 * Exercises the shared queue of cached objects. Caches join or leave it through
 * update_queued_state, and release_some_cached_objects asks them, oldest first, until half of
 * them, rounded up, have agreed to release. The queue outlives a single test, so each test has to
 * leave it empty for the next one; the caches do so when they are destroyed.
 */
#include "core/serialization/cached.hpp"
#include "support/counting_cache.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(cached_objects, release_asks_oldest_until_half_released) {
    // An empty queue has nothing to release and gives false.
    EXPECT_FALSE(tavrenk::release_some_cached_objects());

    struct row {
        std::vector<bool> answers;
        std::vector<int> expected_calls;
        bool result;
    };
    // Five caches make a target of 3, so the last two are not asked. Four make a target of 2, and
    // the refusals of the first and third carry the search to the last.
    for (auto const& r : {row{{true, true, true, true, true}, {1, 1, 1, 0, 0}, true},
                          row{{false, false, false}, {1, 1, 1}, false},
                          row{{false, true, false, true}, {1, 1, 1, 1}, true}, row{{true}, {1}, true}}) {
        std::vector<std::unique_ptr<test_support::counting_cache>> caches;
        for (bool a : r.answers) {
            caches.push_back(std::make_unique<test_support::counting_cache>());
            caches.back()->answer = a;
            caches.back()->update_queued_state(true);
        }
        EXPECT_EQ(tavrenk::release_some_cached_objects(), r.result);
        for (std::size_t i = 0; i < caches.size(); ++i)
            EXPECT_EQ(caches[i]->calls, r.expected_calls[i]) << i;
    }
}

TEST(cached_objects, requeue_moves_to_newest_and_dequeue_removes) {
    test_support::counting_cache a, b, c;
    for (auto* x : {&a, &b, &c})
        x->answer = true, x->update_queued_state(true);
    a.update_queued_state(true);                         // queue now b, c, a
    b.update_queued_state(false);                        // c, a
    EXPECT_TRUE(tavrenk::release_some_cached_objects()); // target 1: only c
    EXPECT_EQ(a.calls, 0);
    EXPECT_EQ(b.calls, 0);
    EXPECT_EQ(c.calls, 1);
    {
        test_support::counting_cache gone;
        gone.update_queued_state(true);
    } // destruction leaves the queue
    c.update_queued_state(false);
    a.update_queued_state(false);
    EXPECT_FALSE(tavrenk::release_some_cached_objects());
}

TEST(cached_objects, a_failing_release_passes_through_and_leaves_the_queue_usable) {
    test_support::counting_cache cache;
    cache.fails = true;
    cache.update_queued_state(true);
    EXPECT_THROW(tavrenk::release_some_cached_objects(), std::runtime_error);
    cache.fails = false;
    cache.answer = true;
    EXPECT_TRUE(tavrenk::release_some_cached_objects()); // still queued, and the queue is unlocked
    // The call that threw was counted as well.
    EXPECT_EQ(cache.calls, 2);
}
