#include "core/serialization/garbage_collector.hpp"

#include "core/exception.hpp"
#include "core/log.hpp"

#include <typeinfo>
#include <vector>

namespace tavrenk {
namespace {

bool collecting = false;

// Objects marked reachable whose children are still to be marked; a stack of our own, so that a
// long chain does not exhaust the call stack.
std::vector<managed_object*> mark_stack;

constexpr int generation_count = 4;
constexpr int objects_per_collection = 512;
constexpr int collections_per_older_generation = 16;
constexpr int shut_down_collections = 16;

} // namespace

auto_init_ptr<garbage_collector> garbage_collector_service("garbage collector", 1);

// Referenced by the linker only: nothing calls into this file in a program that never tracks an
// object, and the service must still register itself there.
extern "C" char const tavrenk_garbage_collector_anchor = 0;

void managed_object::start_tracking() {
    auto* const collector = garbage_collector_service.get();
    if (!collector) BOOST_THROW_EXCEPTION(error("Managed object tracked while no garbage collector runs"));
    // A second call would link the object into a second ring.
    if (gc_refs != -1) BOOST_THROW_EXCEPTION(error("Managed object tracked twice: %s", to_string()));
    if (release()) return;
    collector->track(*this);
}

void garbage_collector::track(managed_object& object) {
    object.gc_refs = -2;
    object.link_before(generations[0]);
    // The pointers registered so far are left alone: a tracked object counts references only.
    object.untracked_refs.clear();
    if (counters[0]++ < objects_per_collection - 1) return;
    int generation = 0;
    while (generation + 1 < generation_count &&
           counters[generation + 1]++ >= collections_per_older_generation - 1)
        ++generation;
    collect_generation(generation);
}

void garbage_collector::subtract_gc_refs(base_ptr& p) {
    auto* const target = p.get();
    if (target && target->gc_refs != -1 && target->gc_refs != -2) --target->gc_refs;
}

void garbage_collector::mark_reachable(base_ptr& p) {
    auto* const target = p.get();
    if (target && target->gc_refs != -1 && target->gc_refs != -2) {
        target->gc_refs = -2;
        mark_stack.push_back(target);
    }
}

bool garbage_collector::collect_generation(int generation) {
    if (generation < 0 || generation >= generation_count)
        BOOST_THROW_EXCEPTION(error("No garbage collector generation %s", generation));
    if (collecting) return false;
    collecting = true;
    auto& ring = generations[generation];
    for (int k = 0; k < generation; ++k) {
        splice(generations[k], ring);
        counters[k] = 0;
    }
    counters[generation] = 0;
    try {
        bool const finalized = collect_ring(ring, generation);
        promote(generation);
        collecting = false;
        return finalized;
    } catch (...) {
        // Whatever is left survives, so the collector stays usable.
        mark_stack.clear();
        for (auto* o = ring.next; o != &ring; o = o->next)
            o->gc_refs = -2;
        promote(generation);
        collecting = false;
        throw;
    }
}

bool garbage_collector::collect_ring(managed_object& ring, int generation) {
    int count = 0;
    for (auto* o = ring.next; o != &ring; o = o->next, ++count) {
        if (o->gc_refs != -2)
            log(log_level::crt,
                "Object in garbage collector not marked reachable:\n  %s of type %s, ref_count %s, gc_refs "
                "%s.\n",
                static_cast<void const*>(o), typeid(*o).name(), o->ref_count, o->gc_refs);
        o->gc_refs = o->ref_count;
    }
    log(log_level::nfo, "Collecting garbage, generation %s, %s objects.", generation, count);

    // What is left of each count are the references from outside the ring.
    for (auto* o = ring.next; o != &ring; o = o->next)
        o->visit_children(subtract_gc_refs);

    for (auto* o = ring.next; o != &ring; o = o->next) {
        if (o->gc_refs == 0) continue;
        gc_ptr<managed_object> const hold(o);
        if (o->gc_refs == -1 || o->gc_refs == -2) continue;
        o->gc_refs = -2;
        for (auto* marked = o; marked; marked = pop_marked())
            marked->visit_children(mark_reachable);
    }

    // Finalizing may free any object of the ring but the two held here; freed objects unlink
    // themselves.
    bool finalized = false;
    gc_ptr<managed_object> current(ring.next != &ring ? ring.next : nullptr);
    while (auto* const o = current.get()) {
        if (o->gc_refs == 0) {
            o->gc_refs = -2;
            o->finalize();
            finalized = true;
        }
        current = gc_ptr<managed_object>(o->next != &ring ? o->next : nullptr);
    }
    return finalized;
}

managed_object* garbage_collector::pop_marked() {
    if (mark_stack.empty()) return nullptr;
    auto* const object = mark_stack.back();
    mark_stack.pop_back();
    return object;
}

void garbage_collector::splice(managed_object& from, managed_object& to) {
    if (from.next == &from) return;
    auto* const first = from.next;
    auto* const last = from.prev;
    from.next = from.prev = &from;
    first->prev = to.prev;
    to.prev->next = first;
    last->next = &to;
    to.prev = last;
}

void garbage_collector::promote(int generation) {
    if (generation + 1 < generation_count) splice(generations[generation], generations[generation + 1]);
}

garbage_collector::~garbage_collector() {
    for (int run = 0; run < shut_down_collections; ++run) {
        bool finalized = true;
        try {
            finalized = collect_generation(generation_count - 1);
        } catch (...) {
            log_current_exception();
        }
        if (!finalized) break;
    }
    for (auto& ring : generations)
        for (auto* o = ring.next; o != &ring; o = o->next)
            log(log_level::err, "Uncollected object: %s (ref_count = %s)", o->to_string(), o->ref_count);
}

void collect_garbage() {
    if (auto* const collector = garbage_collector_service.get())
        collector->collect_generation(generation_count - 1);
}

} // namespace tavrenk
