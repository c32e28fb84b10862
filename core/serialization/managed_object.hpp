#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <unordered_set>

namespace tavrenk {

class base_ptr;
class garbage_collector;
class managed_object;
class weak_ref;

namespace detail {
struct weak_block {
    int count;
    managed_object* target;
};
} // namespace detail

// An object with an intrusive reference count that the cycle collector may track. It starts with
// one reference, the constructing code's own; the code that made it hands it to the collector with
// start_tracking once construction has succeeded, or lets it live by reference counting alone.
class managed_object {
public:
    using visitor = void (*)(base_ptr&);

    managed_object();
    managed_object(managed_object const&) = delete;
    managed_object& operator=(managed_object const&) = delete;

    virtual std::string to_string() const;
    // Clears every pointer still registered to an untracked object, so that pointers made during a
    // construction that then fails do not dangle.
    virtual ~managed_object();
    // Calls v once for every managed pointer the object holds.
    virtual void visit_children(visitor v);
    // Breaks the object's links; overrides call this version.
    virtual void finalize();

    void incr_ref_count();
    void decr_ref_count();
    // Hands the object to the collector and drops the constructing reference: once, after the
    // construction has succeeded, while the "garbage collector" service runs.
    void start_tracking();

    int get_ref_count() const { return ref_count; }
    std::int32_t get_gc_refs() const { return gc_refs; }

private:
    friend class base_ptr;
    friend class garbage_collector;
    friend class weak_ref;

    // Drops one reference; true when this object was deleted before the call returned.
    bool release();
    void clear_weak_block();
    void unlink();
    void link_before(managed_object& head);

    managed_object* prev;
    managed_object* next;
    int ref_count = 1;
    std::int32_t gc_refs = -1;
    detail::weak_block* weak_block = nullptr;
    std::unordered_set<base_ptr*> untracked_refs;
};

// Owns one reference to its target. While the target is untracked the target also knows the
// pointer's address, so that every copy and move keeps that registration exact.
class base_ptr {
public:
    base_ptr() noexcept = default;
    base_ptr(std::nullptr_t) noexcept {}
    explicit base_ptr(managed_object* target) { acquire(target); }
    base_ptr(base_ptr const& other) { acquire(other.target); }
    base_ptr(base_ptr&& other) noexcept;
    base_ptr& operator=(base_ptr const& other);
    base_ptr& operator=(base_ptr&& other);
    base_ptr& operator=(std::nullptr_t);
    ~base_ptr() { release(); }

    managed_object* get() const { return target; }
    explicit operator bool() const { return target != nullptr; }
    friend bool operator==(base_ptr const& a, base_ptr const& b) { return a.target == b.target; }

private:
    friend class managed_object;
    friend void clear_gc_ptr(base_ptr& p);

    void acquire(managed_object* object);
    void take(base_ptr& other) noexcept;
    void release();

    managed_object* target = nullptr;
};

// Releases p and leaves it null.
void clear_gc_ptr(base_ptr& p);

template <class T> class gc_ptr : public base_ptr {
public:
    gc_ptr() noexcept = default;
    gc_ptr(std::nullptr_t) noexcept {}
    explicit gc_ptr(T* target) : base_ptr(target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> gc_ptr(gc_ptr<U> const& other) : base_ptr(other) {}

    T* get() const { return static_cast<T*>(base_ptr::get()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
};

// Reads an object without keeping it alive; null once the object is finalized or destroyed.
class weak_ref {
public:
    weak_ref() noexcept = default;
    explicit weak_ref(managed_object* target);
    weak_ref(weak_ref const& other) noexcept;
    weak_ref& operator=(weak_ref other) noexcept;
    ~weak_ref();

    managed_object* get() const { return block ? block->target : nullptr; }

private:
    detail::weak_block* block = nullptr;
};

} // namespace tavrenk
