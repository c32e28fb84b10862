// A graph of 100,000 objects (a root holding them all; each with an integer, a double, a string from a
// pool of 100, pointers to two earlier objects and one to the root) written and read back through the
// serializer in both forms, next to a hand-written writer and reader of the same fields through save and
// load with pointers as numbers. Then a full collection of a graph read back and dropped.
#include "core/serialization/serializer.hpp"
#include "core/auto_init.hpp"
#include "core/save_load.hpp"
#include "core/serialization/garbage_collector.hpp"

#include <benchmark/benchmark.h>

#include <boost/type_index/stl_type_index.hpp>

#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using tavrenk::gc_ptr;
using tavrenk::qstring;
using tavrenk::serializable;

// Writes, reads and collects one large object graph, by the serializer and by hand. sample makes
// plain records once, build turns them into a root with items, and graph keeps that result for the
// whole run as the source of both writers. The readers make fresh graphs from the written bytes.
// Root and items point at each other, so dropping the last outside pointer frees nothing, and
// collect_garbage has to run after each graph read back.
constexpr int object_count = 100'000;

struct item;

struct root : serializable {
    root() = default;
    explicit root(tavrenk::deserializer& d);
    void serialize(tavrenk::serializer& s) const override;
    void visit_children(visitor v) override {
        for (auto& i : items)
            v(i);
    }
    std::vector<gc_ptr<item>> items;
};

struct item : serializable {
    item() = default;
    // The reads have to follow the order of the writes in serialize: number, real, text, first,
    // second, owner. A field added to one belongs at the same place in the other.
    explicit item(tavrenk::deserializer& d) : serializable(d) {
        auto& in = d.decoder();
        number = in.read_int();
        d >> real >> text;
        first = d.read_object_ptr();
        second = d.read_object_ptr();
        owner = d.read_object_ptr();
    }
    void serialize(tavrenk::serializer& s) const override {
        s.encoder().write_int(number);
        s << real << text;
        s.write_object_ptr(first);
        s.write_object_ptr(second);
        s.write_object_ptr(owner);
    }
    // Each gc_ptr member has to be passed on here, or the collector cannot see that reference.
    void visit_children(visitor v) override {
        v(first);
        v(second);
        v(owner);
    }
    long long number = 0;
    double real = 0;
    qstring text;
    gc_ptr<serializable> first;
    gc_ptr<serializable> second;
    gc_ptr<serializable> owner;
};

// Defined after item because the cast needs the complete type. The array carries no count of its
// own here, so reading goes on until is_end; the cast is unchecked and relies on root::serialize
// writing nothing but items.
root::root(tavrenk::deserializer& d) : serializable(d) {
    auto& in = d.decoder();
    in.begin_array();
    while (!in.is_end())
        items.emplace_back(static_cast<item*>(d.read_object_ptr().get()));
    in.end_array();
}

void root::serialize(tavrenk::serializer& s) const {
    s.encoder().begin_array();
    for (auto const& i : items)
        s.write_object_ptr(i);
    s.encoder().end_array();
}

// Creation function registered for each class below. The object is already held by a counted
// pointer when tracking starts.
template <class T> gc_ptr<serializable> load(tavrenk::deserializer& d) {
    auto* made = new T(d);
    gc_ptr<serializable> p(made);
    made->start_tracking();
    return p;
}

template <class T> gc_ptr<T> make() {
    auto* made = new T;
    gc_ptr<T> p(made);
    made->start_tracking();
    return p;
}

// Registered during static initialisation, pairing the name and the type with the function that
// reads such an object.
tavrenk::base_serializable_class const root_class("root", boost::typeindex::stl_type_index::type_id<root>(),
                                                  load<root>);
tavrenk::base_serializable_class const item_class("item", boost::typeindex::stl_type_index::type_id<item>(),
                                                  load<item>);

// Started on first use, after static initialisation has registered the services.
void start_services() {
    static tavrenk::auto_initializer services;
}

// The fields of one item with its pointers as numbers: 0 for null, n + 1 for item n.
struct fields {
    int number;
    double real;
    // Index into pool, 0 to 99.
    int text;
    int first;
    int second;
};

// 100 texts of varied length: text 39 ends in 39 % 20 = 19 dots and is 33 characters long, text 40
// has no dots.
std::vector<qstring> const& pool() {
    static auto const texts = [] {
        std::vector<qstring> t;
        for (int i = 0; i < 100; ++i)
            t.emplace_back("text number " + std::to_string(i) +
                           std::string(static_cast<std::size_t>(i % 20), '.'));
        return t;
    }();
    return texts;
}

std::vector<fields> const& sample() {
    static auto const s = [] {
        // The fixed seed gives the same graph in each run, so results can be compared.
        std::mt19937_64 random(44);
        std::vector<fields> f;
        for (int i = 0; i < object_count; ++i) {
            auto const earlier = [&] {
                // Item 0 has nothing before it and gets 0, which also avoids a remainder by zero.
                // Item 5 gets 1 + (0 to 4), so 1 to 5, meaning items 0 to 4.
                return i == 0 ? 0 : 1 + static_cast<int>(random() % static_cast<unsigned>(i));
            };
            // Braces evaluate from left to right, which fixes the order of the random draws. The
            // division spreads real over 0 to about 2,635.
            f.push_back({static_cast<int>(random()), static_cast<double>(random()) / 7e15,
                         static_cast<int>(random() % 100), earlier(), earlier()});
        }
        return f;
    }();
    return s;
}

gc_ptr<root> build(std::vector<fields> const& f) {
    auto r = make<root>();
    r->items.reserve(f.size());
    for (auto const& x : f) {
        auto i = make<item>();
        i->number = x.number;
        i->real = x.real;
        i->text = pool()[static_cast<std::size_t>(x.text)];
        // Numbers refer only to earlier items, so entry x.first - 1 is already in the list; the
        // item itself is added last.
        if (x.first) i->first = r->items[static_cast<std::size_t>(x.first - 1)];
        if (x.second) i->second = r->items[static_cast<std::size_t>(x.second - 1)];
        // This closes the cycle: root holds the item and the item holds root.
        i->owner = r;
        r->items.push_back(std::move(i));
    }
    return r;
}

gc_ptr<root> const& graph() {
    static auto const g = [] {
        // The services have to run before the first object is made. The static pointer keeps this
        // graph alive through all the collections.
        start_services();
        return build(sample());
    }();
    return g;
}

std::string serialize(bool compact) {
    std::string out;
    tavrenk::serializer s(out, "bench", compact);
    // Writing the root is enough: the items are reached through its array.
    s.write_object_ptr(graph());
    s.finish();
    return out;
}

gc_ptr<serializable> deserialize(std::string const& data) {
    tavrenk::deserializer d(data, qstring("bench"));
    auto r = d.read_object_ptr();
    d.finish();
    return r;
}

// Pointers to items as numbers, found by address.
std::string save_by_hand() {
    std::ostringstream out;
    auto const& items = graph()->items;
    std::unordered_map<serializable const*, int> numbers;
    numbers.reserve(items.size());
    tavrenk::save(out, static_cast<int>(items.size()));
    // at throws for an unknown address, but first and second point only to earlier items, which
    // the loop has already numbered.
    auto const number = [&](gc_ptr<serializable> const& p) { return p ? numbers.at(p.get()) : 0; };
    for (auto const& i : items) {
        // The size is read before the insertion, so the first item gets 1 and 0 stays free for
        // null.
        numbers.emplace(i.get(), static_cast<int>(numbers.size()) + 1);
        tavrenk::save(out, static_cast<int>(i->number));
        tavrenk::save(out, i->real);
        tavrenk::save(out, i->text.str());
        tavrenk::save(out, number(i->first));
        // The owner is not written, since it is the root for each item; load_by_hand sets it
        // again.
        tavrenk::save(out, number(i->second));
    }
    return out.str();
}

gc_ptr<root> load_by_hand(std::string const& data) {
    std::istringstream in(data);
    int count = 0;
    tavrenk::load(in, count);
    auto r = make<root>();
    r->items.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        auto i = make<item>();
        int number = 0;
        std::string text;
        int first = 0;
        int second = 0;
        tavrenk::load(in, number);
        tavrenk::load(in, i->real);
        tavrenk::load(in, text);
        tavrenk::load(in, first);
        tavrenk::load(in, second);
        i->number = number;
        i->text = qstring(text);
        // Undoes the numbering of save_by_hand: 1 is entry 0. Earlier items are already in the
        // list, and at throws on a number beyond it.
        if (first) i->first = r->items.at(static_cast<std::size_t>(first - 1));
        if (second) i->second = r->items.at(static_cast<std::size_t>(second - 1));
        i->owner = r;
        r->items.push_back(std::move(i));
    }
    return r;
}

// Drops a graph read back, outside the timing.
template <class Graph> void drop(benchmark::State& state, Graph& g) {
    state.PauseTiming();
    // Clearing the pointer leaves the cycles standing; without the collection the graphs would
    // pile up from one iteration to the next.
    g = nullptr;
    tavrenk::collect_garbage();
    state.ResumeTiming();
}

void write_compact(benchmark::State& state) {
    // Builds the graph before the loop, so the first iteration does not pay for it.
    graph();
    for (auto _ : state)
        benchmark::DoNotOptimize(serialize(true));
    // Counts items only; the one root is left out.
    state.SetItemsProcessed(state.iterations() * object_count);
}

void write_text(benchmark::State& state) {
    graph();
    for (auto _ : state)
        benchmark::DoNotOptimize(serialize(false));
    state.SetItemsProcessed(state.iterations() * object_count);
}

void write_by_hand(benchmark::State& state) {
    graph();
    for (auto _ : state)
        benchmark::DoNotOptimize(save_by_hand());
    state.SetItemsProcessed(state.iterations() * object_count);
}

// The input is written once before the loop, and drop stops the clock, so only the reading is
// timed.
void read_form(benchmark::State& state, bool compact) {
    auto const data = serialize(compact);
    state.counters["bytes"] = static_cast<double>(data.size());
    for (auto _ : state) {
        auto g = deserialize(data);
        drop(state, g);
    }
    state.SetItemsProcessed(state.iterations() * object_count);
}

void read_compact(benchmark::State& state) {
    read_form(state, true);
}

void read_text(benchmark::State& state) {
    read_form(state, false);
}

void read_by_hand(benchmark::State& state) {
    auto const data = save_by_hand();
    state.counters["bytes"] = static_cast<double>(data.size());
    for (auto _ : state) {
        auto g = load_by_hand(data);
        drop(state, g);
    }
    state.SetItemsProcessed(state.iterations() * object_count);
}

void collect_a_graph_read_back(benchmark::State& state) {
    auto const data = serialize(true);
    for (auto _ : state) {
        state.PauseTiming();
        // The returned pointer is dropped at once, leaving a graph held only by its own cycles for
        // the timed collection.
        deserialize(data);
        state.ResumeTiming();
        tavrenk::collect_garbage();
    }
    state.SetItemsProcessed(state.iterations() * object_count);
}

} // namespace

BENCHMARK(write_compact)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(write_text)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(write_by_hand)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(read_compact)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(read_text)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(read_by_hand)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(collect_a_graph_read_back)->Unit(benchmark::kMillisecond)->MinTime(2);
