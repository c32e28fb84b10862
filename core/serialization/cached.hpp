#pragma once

#include <list>

namespace tavrenk {

// The base of objects that hold data they can rebuild. A queued object may be asked to drop its
// data when memory runs low; the oldest entries of the queue are asked first.
class cached_base {
public:
    cached_base();
    cached_base(cached_base const&) = delete;
    cached_base& operator=(cached_base const&) = delete;

    // Drops the cached data if possible; says whether anything was released. Runs with the cache
    // queue locked, so it must not call update_queued_state.
    virtual bool try_release() = 0;

    // true moves the object to the newest end of the queue, false takes it out.
    void update_queued_state(bool queued);

protected:
    ~cached_base();

private:
    std::list<cached_base*>::iterator queue_position;
};

// Asks the oldest queued objects to release their data until half the queue (rounded up) has done
// so; true when any object released. Safe to call from any thread.
bool release_some_cached_objects();

} // namespace tavrenk
