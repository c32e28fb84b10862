/*
 * Keeps one process-wide queue of cached objects under a mutex; each object remembers its own list
 * position, so it can leave without a search.
 */
#include "core/serialization/cached.hpp"

#include <boost/thread/mutex.hpp>

#include <mutex>

namespace tavrenk {
namespace {

struct cache_registry {
    std::list<cached_base*> queue;      // oldest first
    std::list<cached_base*> not_queued; // always empty: its end() marks an object that is not queued
    boost::mutex mutex;
};

cache_registry& get_cache_registry() {
    static cache_registry registry;
    return registry;
}

} // namespace

cached_base::cached_base() : queue_position(get_cache_registry().not_queued.end()) {}

// Leaves the queue so that no pointer to a dead object stays behind.
cached_base::~cached_base() {
    update_queued_state(false);
}

void cached_base::update_queued_state(bool queued) {
    auto& registry = get_cache_registry();
    std::lock_guard lock(registry.mutex);
    // Any old entry goes first, so an object is queued at most once: queueing A again in A, B, C
    // gives B, C, A.
    if (queue_position != registry.not_queued.end()) {
        registry.queue.erase(queue_position);
        queue_position = registry.not_queued.end();
    }
    if (queued) queue_position = registry.queue.insert(registry.queue.end(), this);
}

bool release_some_cached_objects() {
    auto& registry = get_cache_registry();
    std::lock_guard lock(registry.mutex);
    auto const target = (registry.queue.size() + 1) / 2;
    std::size_t released = 0;
    for (auto it = registry.queue.begin(); released < target && it != registry.queue.end();) {
        // Objects that decline do not count towards the target; with five queued, the walk goes on
        // until three have released or the queue ends.
        auto* object = *it++;
        if (object->try_release()) ++released;
    }
    return released > 0;
}

} // namespace tavrenk
