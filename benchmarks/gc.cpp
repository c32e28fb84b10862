// A full collection of 100,000 tracked objects in two-object cycles, next to freeing as many
// tracked objects by reference counting alone.
#include "core/auto_init.hpp"
#include "core/serialization/garbage_collector.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using tavrenk::gc_ptr;

struct pair_node : tavrenk::managed_object {
    void visit_children(visitor v) override { v(other); }
    gc_ptr<pair_node> other;
};

constexpr int object_count = 100'000;

// Started on first use, after static initialisation has registered the services.
void start_services() {
    static tavrenk::auto_initializer services;
}

gc_ptr<pair_node> make_tracked() {
    auto* made = new pair_node;
    gc_ptr<pair_node> p(made);
    made->start_tracking();
    return p;
}

// Pairs whose first object points at the second, and the second back when cyclic.
std::vector<gc_ptr<pair_node>> make_pairs(bool cyclic) {
    std::vector<gc_ptr<pair_node>> firsts;
    firsts.reserve(object_count / 2);
    for (int i = 0; i < object_count / 2; ++i) {
        auto a = make_tracked();
        a->other = make_tracked();
        if (cyclic) a->other->other = a;
        firsts.push_back(std::move(a));
    }
    return firsts;
}

void full_collection_of_cycles(benchmark::State& state) {
    start_services();
    for (auto _ : state) {
        state.PauseTiming();
        make_pairs(true); // dropped at once: only the cycles hold the objects
        state.ResumeTiming();
        tavrenk::collect_garbage();
    }
    state.SetItemsProcessed(state.iterations() * object_count);
}

void reference_counting_free(benchmark::State& state) {
    start_services();
    for (auto _ : state) {
        state.PauseTiming();
        auto firsts = make_pairs(false);
        state.ResumeTiming();
        firsts.clear();
    }
    state.SetItemsProcessed(state.iterations() * object_count);
}

} // namespace

BENCHMARK(full_collection_of_cycles)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(reference_counting_free)->Unit(benchmark::kMillisecond)->MinTime(2);
