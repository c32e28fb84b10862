/*
 * Checks when managed objects die: through reference counts alone, through the collector when they
 * form cycles, and when a constructor or finalizer throws. A new object starts with a constructing
 * reference, which start_tracking() gives up as it hands the object to the collector;
 * decr_ref_count() gives it up without tracking. After that, pointers decide how long the object
 * lives. The tests watch this through weak references and the static live counters, which are
 * shared between tests, so a test must bring them back to zero before it ends. Tracking works
 * while a running_services object exists.
 */
#include "common.hpp"

#include "core/exception.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <stdexcept>

using namespace serialization_test;
using tavrenk::managed_object;

namespace {

// Fills a vector with pointers to itself, reshuffles it, then fails; every step must keep the
// count equal to the constructing reference plus the pointers made.
struct shuffling_object : managed_object {
    explicit shuffling_object(std::vector<gc_ptr<managed_object>>& out) {
        auto const check = [&](char const* step) {
            // Moves and the assignment of nullptr leave empty slots, and those hold no reference.
            auto const held = std::count_if(out.begin(), out.end(), [](auto const& p) { return bool(p); });
            EXPECT_EQ(get_ref_count(), 1 + held) << step;
        };
        for (int i = 0; i < 100; ++i)
            out.emplace_back(this); // reallocations move the earlier pointers
        check("grown");
        out.erase(out.begin() + 10, out.begin() + 40);
        check("erased");
        {
            // The range to insert is taken from a copy because a vector must not be given
            // iterators into itself. The copy raises the count by 70 and is gone again before the
            // next check. The sizes run from 100 to 70, then 90.
            auto const copies = out;
            out.insert(out.begin() + 5, copies.begin(), copies.begin() + 20);
        }
        check("inserted");
        std::swap(out[0], out[1]);
        // Assignment and move onto itself: a pointer that let go before taking hold again would
        // lose its registration or leave the count wrong.
        out[2] = out[2];
        out[3] = std::move(out[3]);
        out[4] = std::move(out[5]);
        out[6] = nullptr;
        check("assigned");
        // Destroys the last 50 of 90 pointers; the next line then moves the 40 that remain into a
        // smaller block.
        out.resize(40);
        out.shrink_to_fit();
        check("shrunk");
        // The vector belongs to the caller and outlives this object, so 40 slots still refer to it
        // at this point.
        throw std::runtime_error("construction failed");
    }
};

// A node with a single link. The live counter shows how many exist without touching them.
struct chain_node : managed_object {
    static inline int live = 0;
    chain_node() { ++live; }
    ~chain_node() override { --live; }
    // Shows the link to the collector, which could not otherwise follow the ring made below.
    void visit_children(visitor v) override { v(next); }
    gc_ptr<chain_node> next;
};

// A chain of n nodes; the first is returned. Untracked nodes live by reference counting alone.
gc_ptr<chain_node> make_chain(int n, bool tracked) {
    gc_ptr<chain_node> first(new chain_node);
    // A raw pointer to the tail is enough: the node is held by the link before it and by its own
    // constructing reference.
    auto* last = first.get();
    for (int i = 1; i < n; ++i) {
        last->next = gc_ptr<chain_node>(new chain_node);
        last = last->next.get();
    }
    // Every construction has succeeded: the constructing references go.
    for (auto* c = first.get(); c; c = c->next.get())
        if (tracked)
            c->start_tracking();
        else
            c->decr_ref_count();
    // The first node is now held by the returned pointer and every other one by the link before
    // it, so dropping that pointer releases the whole chain.
    return first;
}

} // namespace

TEST(managed_objects, pointer_copies_and_moves_stay_registered_until_a_failed_construction) {
    std::vector<gc_ptr<managed_object>> pointers;
    // The memory of the failed object is freed when its constructor throws, so pointers left
    // unchanged would dangle. They must have been set to null by then, while the vector itself
    // keeps its 40 slots.
    EXPECT_THROW(new shuffling_object(pointers), std::runtime_error);
    ASSERT_EQ(pointers.size(), 40u);
    for (auto const& p : pointers)
        EXPECT_FALSE(p);
}

TEST(managed_objects, weak_references_see_an_object_until_it_is_finalized) {
    running_services s;
    tavrenk::weak_ref released, collected, copied;
    {
        // No cycle here: the object goes as soon as this pointer leaves the block, without a
        // collection.
        auto a = make_tracked();
        released = tavrenk::weak_ref(a.get());
        EXPECT_EQ(released.get(), a.get());
    }
    EXPECT_EQ(released.get(), nullptr);

    auto a = make_tracked();
    link(a, make_tracked());
    // Closes a cycle of two, so the counts stay above zero once the outside pointer is gone.
    link(a->children[0], a);
    collected = tavrenk::weak_ref(a.get());
    copied = collected;
    a = nullptr;
    EXPECT_NE(copied.get(), nullptr); // the cycle still holds it
    EXPECT_TRUE(s.collector().collect_generation(3));
    EXPECT_EQ(collected.get(), nullptr);
    EXPECT_EQ(copied.get(), nullptr);
}

// Random graphs, changed at random: after every full collection exactly the nodes that the outside
// pointers reach are alive. Nodes under construction are untracked and count as outside pointers
// (an untracked node let go in a garbage cycle would live on, as reference counts alone cannot free it).
TEST(managed_objects, full_collections_keep_exactly_what_outside_pointers_reach) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        running_services s;
        std::mt19937 rng(seed);
        auto const pick = [&](std::size_t n) {
            // Needs n above zero, since n - 1 would wrap around. The callers check for empty
            // containers first.
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
        };
        std::vector<gc_ptr<node>> roots;
        std::vector<node*> constructing; // untracked, the constructing reference still held
        std::vector<tavrenk::weak_ref> made;
        // The number is the node's index in made. An address can be used again after a node is
        // deleted; making the new node overwrites the entry, so a living node is found under its
        // own number.
        std::map<managed_object const*, std::size_t> numbers;

        // Any node that an outside pointer reaches, through up to three children.
        auto const some_node = [&]() -> node* {
            // Stays null when there are neither roots nor nodes under construction. A step that
            // meets an empty child slot stays where it is.
            node* n = nullptr;
            if (!constructing.empty() && (roots.empty() || pick(4) == 0))
                n = constructing[pick(constructing.size())];
            else if (!roots.empty())
                n = roots[pick(roots.size())].get();
            for (int steps = static_cast<int>(pick(4)); n && steps > 0 && !n->children.empty(); --steps)
                if (auto* child = n->children[pick(n->children.size())].get()) n = child;
            return n;
        };
        // An independent model of the marking, with its own list of nodes to visit. The set of
        // numbers seen makes it stop on cycles.
        auto const reachable = [&] {
            std::set<std::size_t> seen;
            std::vector<node const*> todo(constructing.begin(), constructing.end());
            for (auto const& r : roots)
                if (r) todo.push_back(r.get());
            while (!todo.empty()) {
                auto const* n = todo.back();
                todo.pop_back();
                if (!seen.insert(numbers.at(n)).second) continue;
                for (auto const& c : n->children)
                    if (c) todo.push_back(c.get());
            }
            return seen;
        };

        for (int step = 0; step < 4000; ++step) {
            switch (pick(10)) {
            case 0:
            case 1: {
                auto* n = new node;
                numbers[n] = made.size();
                made.emplace_back(n);
                // The root has to be stored before start_tracking() gives up the constructing
                // reference. A node with neither a root nor a place in constructing is gone at
                // once.
                if (pick(2)) roots.emplace_back(n);
                if (pick(3) == 0)
                    constructing.push_back(n);
                else
                    n->start_tracking();
                break;
            }
            case 2:
                if (!constructing.empty()) {
                    auto const k = pick(constructing.size());
                    // Moved to the back so that it can be removed without shifting the rest. The
                    // node may be deleted by start_tracking(), and its raw pointer is dropped
                    // right after.
                    std::swap(constructing[k], constructing.back());
                    constructing.back()->start_tracking();
                    constructing.pop_back();
                }
                break;
            case 3:
            case 4:
            case 5:
                if (auto* from = some_node(), *to = some_node(); from) {
                    // One time in five the link is cleared instead. Both nodes may be the same,
                    // which makes a cycle of one. Holding the target here keeps it alive while the
                    // old child, perhaps its last holder, is overwritten.
                    gc_ptr<node> target(pick(5) ? to : nullptr);
                    if (from->children.empty() || pick(2))
                        from->children.push_back(target);
                    else
                        from->children[pick(from->children.size())] = target;
                }
                break;
            case 6:
            case 7:
                if (!roots.empty()) {
                    auto const k = pick(roots.size());
                    roots[k] = std::move(roots.back());
                    roots.pop_back();
                }
                break;
            case 8:
                if (auto* n = some_node()) roots.emplace_back(n);
                break;
            case 9:
                // Three times out of four this is an unchecked collection of a random generation,
                // which ages the nodes unevenly. The remaining quarter is checked, about 100 times
                // per seed.
                if (pick(4)) {
                    s.collector().collect_generation(static_cast<int>(pick(4)));
                    break;
                }
                // Worked out before the collection, so a node wrongly deleted shows up as a
                // difference and isn't walked over.
                auto const expected = reachable();
                s.collector().collect_generation(3);
                std::set<std::size_t> alive;
                for (std::size_t i = 0; i < made.size(); ++i)
                    if (made[i].get()) alive.insert(i);
                ASSERT_EQ(alive, expected) << "seed " << seed << " step " << step;
                // The weak references alone would not notice an object that was finalized but not
                // deleted.
                ASSERT_EQ(node::live, static_cast<int>(expected.size()))
                    << "seed " << seed << " step " << step;
            }
        }
        // These are raw pointers, so clearing the vector would leave the constructing references
        // held and the nodes alive.
        for (auto* n : constructing)
            n->start_tracking();
        constructing.clear();
        roots.clear();
        s.collector().collect_generation(3);
        EXPECT_EQ(node::live, 0) << "seed " << seed;
    }
}

TEST(managed_objects, a_million_long_chain_or_ring_does_not_nest) {
    running_services s;
    constexpr int n = 1'000'000;
    auto chain = make_chain(n, false);
    EXPECT_EQ(chain_node::live, n);
    // Releasing the first node releases the second, and so on a million times. One nested call per
    // node could exhaust the stack.
    chain = nullptr;
    EXPECT_EQ(chain_node::live, 0);

    auto ring = make_chain(n, true);
    auto* last = ring.get();
    while (last->next)
        last = last->next.get();
    // The last node now holds the first, so dropping the outside pointer leaves every count at one
    // and the collector has to do the work.
    last->next = ring;
    EXPECT_FALSE(s.collector().collect_generation(3)); // marks the whole ring from the outside pointer
    EXPECT_EQ(chain_node::live, n);
    ring = nullptr;
    EXPECT_TRUE(s.collector().collect_generation(3));
    EXPECT_EQ(chain_node::live, 0);
}

TEST(managed_objects, tracking_needs_the_collector_and_happens_once) {
    gc_ptr<node> a(new node);
    // Without the collector the call fails and must leave the constructing reference in place; the
    // later call gives it up and brings the count to 1.
    EXPECT_THROW(a->start_tracking(), tavrenk::error);
    {
        running_services s;
        (new node)->start_tracking(); // nothing points at it: gone at once
        EXPECT_EQ(node::live, 1);
        a->start_tracking();
        EXPECT_THROW(a->start_tracking(), tavrenk::error);
        EXPECT_EQ(a->get_ref_count(), 1);
    }
    // The services are already gone, yet dropping the last pointer must still delete the tracked
    // object by its count.
    a = nullptr;
    EXPECT_EQ(node::live, 0);
}

// A finalizer that takes and drops a new reference to an object whose count has already reached
// zero must not get it finalized and deleted twice.
TEST(managed_objects, an_object_released_twice_during_a_finalize_goes_once) {
    struct reviver : node {
        void finalize() override {
            auto* const child = children.empty() ? nullptr : children[0].get();
            node::finalize();
            // Raises the child's count from zero and, at the end of the scope, brings it to zero a
            // second time.
            gc_ptr<node> again(child);
        }
    };
    int finalized = 0;
    gc_ptr<node> parent(new reviver);
    parent->decr_ref_count();
    link(parent, gc_ptr<node>(new node));
    // Leaves the child held by its parent alone. Nothing is tracked, so the release below runs on
    // reference counts without a collector.
    parent->children[0]->decr_ref_count();
    parent->children[0]->on_finalize = [&](node&) { ++finalized; };
    parent = nullptr;
    EXPECT_EQ(node::live, 0);
    EXPECT_EQ(finalized, 1);
}

TEST(managed_objects, a_throwing_finalizer_leaves_the_collector_working) {
    running_services s;
    auto a = make_tracked();
    link(a, make_tracked());
    link(a->children[0], a);
    a->on_finalize = [](node&) { throw std::runtime_error("finalizer failed"); };
    // Still valid after the failed collection, because neither node may be deleted by it.
    auto* b = a->children[0].get();
    a = nullptr;
    EXPECT_THROW(tavrenk::collect_garbage(), std::runtime_error);
    EXPECT_EQ(node::live, 2);
    EXPECT_EQ(b->get_gc_refs(), -2);
    // The next collection has to finish without the exception coming up again and remove both
    // nodes.
    EXPECT_TRUE(s.collector().collect_generation(3));
    EXPECT_EQ(node::live, 0);
}
