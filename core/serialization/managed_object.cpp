#include "core/serialization/managed_object.hpp"

#include "core/log.hpp"

#include <boost/scope_exit.hpp>

#include <typeinfo>
#include <utility>
#include <vector>

namespace tavrenk {
namespace {

// Objects whose last reference went while a release was already running; the outermost release
// finalizes them one after the other, so a long chain never nests. Kept alive to the very end,
// as pointers in static objects may still be released at exit.
struct release_queue {
    std::vector<managed_object*> pending;
    bool running = false;
};

release_queue& releases() {
    static auto* queue = new release_queue;
    return *queue;
}

} // namespace

managed_object::managed_object() : prev(this), next(this) {}

std::string managed_object::to_string() const {
    return format("%s of type %s", static_cast<void const*>(this), typeid(*this).name());
}

managed_object::~managed_object() {
    if (gc_refs == -1) {
        // Each of these pointers holds one reference besides the constructing code's own, so the
        // count cannot reach zero here.
        for (auto* p : std::exchange(untracked_refs, {})) {
            p->target = nullptr;
            --ref_count;
        }
    }
    clear_weak_block();
    unlink();
}

void managed_object::visit_children(visitor) {}

void managed_object::finalize() {
    clear_weak_block();
    visit_children(clear_gc_ptr);
}

void managed_object::incr_ref_count() {
    ++ref_count;
}

void managed_object::decr_ref_count() {
    release();
}

bool managed_object::release() {
    if (--ref_count != 0) return false;
    auto& queue = releases();
    // The queue keeps a reference of its own, so an object is queued at most once.
    ref_count = 1;
    queue.pending.push_back(this);
    if (queue.running) return false;

    queue.running = true;
    BOOST_SCOPE_EXIT_ALL(&queue) {
        queue.running = false;
    };
    bool deleted = false;
    while (!queue.pending.empty()) {
        auto* object = queue.pending.back();
        queue.pending.pop_back();
        if (--object->ref_count != 0) continue;
        object->finalize();
        if (object->ref_count == 0) {
            deleted = deleted || object == this;
            delete object;
        } else {
            log(log_level::wrn, "Object ressurected in finalize function: %s", object->to_string());
        }
    }
    return deleted;
}

void managed_object::clear_weak_block() {
    if (!weak_block) return;
    weak_block->target = nullptr;
    if (--weak_block->count == 0) delete weak_block;
    weak_block = nullptr;
}

void managed_object::unlink() {
    next->prev = prev;
    prev->next = next;
    prev = next = this;
}

void managed_object::link_before(managed_object& head) {
    prev = head.prev;
    next = &head;
    head.prev->next = this;
    head.prev = this;
}

void base_ptr::acquire(managed_object* object) {
    target = object;
    if (!object) return;
    if (object->gc_refs == -1) object->untracked_refs.insert(this);
    object->incr_ref_count();
}

// The pointer is null before the reference goes: dropping it may finalize an object that visits
// this very pointer again.
void base_ptr::release() {
    auto* const object = std::exchange(target, nullptr);
    if (!object) return;
    if (object->gc_refs == -1) object->untracked_refs.erase(this);
    object->decr_ref_count();
}

// Moves other's reference and registration here; this pointer is null before.
void base_ptr::take(base_ptr& other) noexcept {
    target = std::exchange(other.target, nullptr);
    if (target && target->gc_refs == -1) {
        target->untracked_refs.erase(&other);
        target->untracked_refs.insert(this);
    }
}

base_ptr::base_ptr(base_ptr&& other) noexcept {
    take(other);
}

// The new reference is taken before the old one goes, since the old target may own the new one.
base_ptr& base_ptr::operator=(base_ptr const& other) {
    if (target != other.target) {
        base_ptr old;
        old.take(*this);
        acquire(other.target);
    }
    return *this;
}

base_ptr& base_ptr::operator=(base_ptr&& other) {
    if (this != &other) {
        base_ptr old;
        old.take(*this);
        take(other);
    }
    return *this;
}

base_ptr& base_ptr::operator=(std::nullptr_t) {
    clear_gc_ptr(*this);
    return *this;
}

void clear_gc_ptr(base_ptr& p) {
    p.release();
}

weak_ref::weak_ref(managed_object* target) {
    if (!target) return;
    if (!target->weak_block) target->weak_block = new detail::weak_block{1, target};
    block = target->weak_block;
    ++block->count;
}

weak_ref::weak_ref(weak_ref const& other) noexcept : block(other.block) {
    if (block) ++block->count;
}

weak_ref& weak_ref::operator=(weak_ref other) noexcept {
    std::swap(block, other.block);
    return *this;
}

weak_ref::~weak_ref() {
    if (block && --block->count == 0) delete block;
}

} // namespace tavrenk
