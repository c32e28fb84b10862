#pragma once

#include "core/auto_init.hpp"
#include "core/serialization/managed_object.hpp"

namespace tavrenk {

// Finds groups of tracked objects that keep each other alive only among themselves and finalizes
// them. Objects start in generation 0; survivors move one generation older per collection.
// Generation 0 is collected after every 512 tracked objects, and each older generation is taken
// in on every sixteenth collection of the one before it.
class garbage_collector {
public:
    garbage_collector() = default;
    // Collects until nothing more goes (sixteen times at most) and reports every object left.
    ~garbage_collector();
    garbage_collector(garbage_collector const&) = delete;
    garbage_collector& operator=(garbage_collector const&) = delete;

    // Collects generations 0 to the given one; true when any object was finalized. Does nothing
    // while a collection runs (a finalizer may track objects or collect).
    bool collect_generation(int generation);

    static void subtract_gc_refs(base_ptr& p);
    static void mark_reachable(base_ptr& p);

private:
    friend class managed_object;

    void track(managed_object& object);
    bool collect_ring(managed_object& ring, int generation);
    void promote(int generation);
    static managed_object* pop_marked();
    static void splice(managed_object& from, managed_object& to);

    managed_object generations[4];
    int counters[4] = {};
};

// The process's collector, made by the "garbage collector" service.
extern auto_init_ptr<garbage_collector> garbage_collector_service;

// A full collection with the process's collector.
void collect_garbage();

} // namespace tavrenk
