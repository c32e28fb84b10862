// A million mixed values (nested arrays and objects, integers of every width, strings from a pool of a
// thousand) written and read as a compact tvss document, next to the same values as game records
// through save and load, with a kind byte before each value and a count before each container. Then a
// document value of 16 MiB as JSON-like text, read and written, next to the same value in the compact form.
#include "core/qser/document.hpp"
#include "core/qser/tvss.hpp"
#include "core/save_load.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Unscoped on purpose of use: the values 0 to 3 are written as the kind byte of a record and
// compared with the raw byte when it is read back.
enum kind : unsigned char { integer, string, array, object };

// The values in document order; a container is followed by its elements, an object's as key and value.
struct node {
    kind type;
    long long number; // the integer, the string's pool index or the container's element count
};

// The tree is stored flat. An object with one pair of a key and the integer 5 takes three nodes:
// the object with count 1, the key's string node, then the integer. Walkers need the counts to
// know where a container ends.
struct sample {
    std::vector<tavrenk::qstring> pool;
    std::vector<node> nodes;
};

// A lower bound on the nodes, keys and containers included; generation stops at the first
// top-level value that reaches it.
constexpr std::size_t value_count = 1'000'000;

// Appends one value with everything below it. Rolls 0 to 3 give an array, 4 to 7 an object, 8 to
// 59 an integer and the rest a string. At depth 8 the container rolls fall through to the integer
// branch, which bounds the recursion here and in the functions that walk the nodes.
void generate(sample& s, std::mt19937_64& random, int depth) {
    auto const roll = random() % 100;
    if (roll < 4 && depth < 8) {
        // Zero to eight elements, so empty containers occur too.
        auto const n = static_cast<long long>(random() % 9);
        s.nodes.push_back({array, n});
        for (long long i = 0; i < n; ++i)
            generate(s, random, depth + 1);
    } else if (roll < 8 && depth < 8) {
        auto const n = static_cast<long long>(random() % 7);
        s.nodes.push_back({object, n});
        for (long long i = 0; i < n; ++i) {
            s.nodes.push_back({string, static_cast<long long>(random() % s.pool.size())});
            generate(s, random, depth + 1);
        }
    } else if (roll < 60) {
        // Picking the width first spreads the integers over all sizes; plain 64-bit random numbers
        // would nearly all be huge. The shift by 64 - bits stays within 0 to 63, and the further
        // shift by one clears the sign bit, so negation cannot overflow. With bits = 9 the
        // magnitude is at most 255.
        auto const bits = 1 + static_cast<int>(random() % 64);
        auto const magnitude = static_cast<long long>(random() >> (64 - bits) >> 1);
        s.nodes.push_back({integer, random() % 2 ? -magnitude : magnitude});
    } else {
        s.nodes.push_back({string, static_cast<long long>(random() % s.pool.size())});
    }
}

// Built on the first call and shared by the benchmarks; the fixed seed gives the same values on
// every run.
sample const& values() {
    static sample const s = [] {
        sample s;
        std::mt19937_64 random(138);
        for (int i = 0; i < 1000; ++i) {
            std::string text(1 + random() % 40, ' ');
            for (auto& c : text)
                c = static_cast<char>('a' + random() % 26);
            // The text before the number has letters only, so the appended index makes every pool
            // entry distinct.
            s.pool.emplace_back(text + std::to_string(i));
        }
        while (s.nodes.size() < value_count)
            generate(s, random, 0);
        return s;
    }();
    return s;
}

// Writes the value at index i and returns the index just past it and its descendants. An array of
// two integers at index 5 returns 8. Callers must continue from the returned index.
std::size_t write_tvss(tavrenk::qser::encoder& e, sample const& s, std::size_t i) {
    auto const& n = s.nodes[i++];
    switch (n.type) {
    case integer:
        e.write_int(n.number);
        break;
    case string:
        e.write_string(s.pool[static_cast<std::size_t>(n.number)]);
        break;
    case array:
        e.begin_array(static_cast<int>(n.number));
        for (long long k = 0; k < n.number; ++k)
            i = write_tvss(e, s, i);
        e.end_array();
        break;
    case object:
        e.begin_object(static_cast<int>(n.number));
        // Keys are string nodes of their own, so an object of 3 pairs takes 6 calls, alternating
        // key and value.
        for (long long k = 0; k < 2 * n.number; ++k)
            i = write_tvss(e, s, i);
        e.end_object();
        break;
    }
    return i;
}

std::string tvss_document() {
    tavrenk::qser::tvss_encoder e;
    // The sample does not record how many top-level values it has, so no real count can be passed
    // here.
    e.begin_array(-1);
    for (std::size_t i = 0; i < values().nodes.size();)
        i = write_tvss(e, values(), i);
    e.end_array();
    return e.result();
}

// Reads every element by its type; returns a sum that depends on all of them.
long long read_tvss(tavrenk::qser::decoder& d) {
    using tavrenk::qser::element_type;
    long long sum = 0;
    switch (d.get_element_type()) {
    case element_type::integer:
        return d.read_int();
    case element_type::string:
        return static_cast<long long>(d.read_string().size());
    case element_type::array:
        d.begin_array();
        // Containers are read until none, without a count. This relies on get_element_type leaving
        // the element in place, since read_tvss asks for the type again.
        while (d.get_element_type() != element_type::none)
            sum += read_tvss(d);
        d.end_array();
        return sum;
    case element_type::object:
        d.begin_object();
        while (d.get_element_type() != element_type::none)
            sum += static_cast<long long>(d.read_string().size()) + read_tvss(d);
        d.end_object();
        return sum;
    default:
        d.skip_element();
        return 0;
    }
}

// Follows the same index contract as write_tvss. read_records must mirror the layout, as nothing
// in it marks field boundaries.
std::size_t write_records(std::ostream& out, sample const& s, std::size_t i) {
    auto const& n = s.nodes[i++];
    tavrenk::save(out, static_cast<unsigned char>(n.type));
    switch (n.type) {
    case integer:
        // An integer goes out as two halves, low first: -2 becomes 4294967294 and then 4294967295.
        tavrenk::save(out, static_cast<unsigned int>(n.number));
        tavrenk::save(out, static_cast<unsigned int>(static_cast<unsigned long long>(n.number) >> 32));
        break;
    case string:
        tavrenk::save(out, s.pool[static_cast<std::size_t>(n.number)].str());
        break;
    case array:
    case object:
        // For an object this is the number of pairs, so both writer and reader double it when
        // looping.
        tavrenk::save(out, static_cast<int>(n.number));
        for (long long k = 0; k < (n.type == object ? 2 : 1) * n.number; ++k)
            i = write_records(out, s, i);
        break;
    }
    return i;
}

std::string records() {
    std::ostringstream out;
    for (std::size_t i = 0; i < values().nodes.size();)
        i = write_records(out, values(), i);
    return out.str();
}

long long read_records(std::istream& in) {
    unsigned char type = 0;
    tavrenk::load(in, type);
    switch (type) {
    case integer: {
        unsigned int low = 0, high = 0;
        tavrenk::load(in, low);
        tavrenk::load(in, high);
        // The high half is widened before the shift, because shifting a 32-bit value by 32 is
        // undefined.
        return static_cast<long long>(static_cast<unsigned long long>(high) << 32 | low);
    }
    case string: {
        std::string text;
        tavrenk::load(in, text);
        return static_cast<long long>(text.size());
    }
    // Arrays and objects share this branch and differ only in how many values follow the count.
    default: {
        int count = 0;
        tavrenk::load(in, count);
        long long sum = 0;
        for (int k = 0; k < (type == object ? 2 : 1) * count; ++k)
            sum += read_records(in);
        return sum;
    }
    }
}

void tvss_write(benchmark::State& state) {
    // Builds the sample before timing starts, so that its generation is not measured.
    values();
    std::size_t size = 0;
    for (auto _ : state) {
        auto const document = tvss_document();
        size = document.size();
        benchmark::DoNotOptimize(document.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
}

void tvss_read(benchmark::State& state) {
    auto const document = tvss_document();
    for (auto _ : state) {
        tavrenk::qser::tvss_decoder d(document);
        benchmark::DoNotOptimize(read_tvss(d));
    }
}

void records_write(benchmark::State& state) {
    values();
    std::size_t size = 0;
    for (auto _ : state) {
        auto const bytes = records();
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
}

void records_read(benchmark::State& state) {
    auto const bytes = records();
    for (auto _ : state) {
        // The stream copies the bytes, and that copy is part of the measured time.
        std::istringstream in(bytes);
        long long sum = 0;
        // The records carry no overall count; the end of the stream after a complete top-level
        // value ends the loop.
        while (in.peek() != std::char_traits<char>::eof())
            sum += read_records(in);
        benchmark::DoNotOptimize(sum);
    }
}

// The first values of the sample as one document value, about 16 MiB as text.
tavrenk::qser::value build_value(sample const& s, std::size_t& i) {
    auto const& n = s.nodes[i++];
    switch (n.type) {
    case integer:
        return n.number;
    case string:
        return s.pool[static_cast<std::size_t>(n.number)];
    case array: {
        tavrenk::qser::value_array a;
        for (long long k = 0; k < n.number; ++k)
            a.push_back(build_value(s, i));
        return a;
    }
    default: {
        tavrenk::qser::value_object o;
        for (long long k = 0; k < n.number; ++k) {
            // The key is fetched in a statement of its own because i moves on. In a single
            // assignment the right-hand side would be evaluated first and consume the key's node.
            auto const key = s.pool[static_cast<std::size_t>(s.nodes[i++].number)];
            o[key] = build_value(s, i);
        }
        return o;
    }
    }
}

// Both encodings are made once from the same values, so the text and compact timings compare like
// with like.
std::string const& text_document(tavrenk::qser::encodings::type encoding) {
    static auto const documents = [] {
        // Each top-level value measured alone, two blanks a line short of its indentation in the whole.
        tavrenk::qser::value_array top;
        std::size_t text_size = 0;
        // Adds whole values until the estimate reaches 16777216 bytes or the sample runs out;
        // build_value advances i.
        for (std::size_t i = 0; i < values().nodes.size() && text_size < (16u << 20);) {
            top.push_back(build_value(values(), i));
            tavrenk::qser::ostream piece(tavrenk::qser::encodings::json);
            piece << top.back();
            auto const text = piece.result();
            // A piece of 100 bytes with 4 line breaks adds 100 + 2 + 12 = 114.
            text_size +=
                text.size() + 2 + 3 * static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        }
        std::vector<std::string> out;
        // The order here fixes the indices used in the return below: compact first, text second.
        for (auto const e : {tavrenk::qser::encodings::tvss, tavrenk::qser::encodings::json}) {
            tavrenk::qser::ostream o(e);
            o << tavrenk::qser::value(top);
            out.push_back(o.result());
        }
        return out;
    }();
    return documents[encoding == tavrenk::qser::encodings::json ? 1 : 0];
}

// The value is built and destroyed inside the loop, so both count towards the time.
void value_read(benchmark::State& state, tavrenk::qser::encodings::type encoding) {
    auto const& document = text_document(encoding);
    for (auto _ : state) {
        tavrenk::qser::istream in(document);
        tavrenk::qser::value v;
        in >> v;
        benchmark::DoNotOptimize(&v);
    }
    state.counters["bytes"] = static_cast<double>(document.size());
}

void value_write(benchmark::State& state, tavrenk::qser::encodings::type encoding) {
    tavrenk::qser::value v;
    // Parsed once up front; only the writing is timed.
    tavrenk::qser::istream(text_document(encoding)) >> v;
    for (auto _ : state) {
        tavrenk::qser::ostream out(encoding);
        out << v;
        auto const document = out.result();
        benchmark::DoNotOptimize(document.data());
    }
}

} // namespace

// The second argument names the case, so this one is reported as value_read/text.
BENCHMARK_CAPTURE(value_read, text, tavrenk::qser::encodings::json)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK_CAPTURE(value_read, compact, tavrenk::qser::encodings::tvss)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK_CAPTURE(value_write, text, tavrenk::qser::encodings::json)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK_CAPTURE(value_write, compact, tavrenk::qser::encodings::tvss)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(tvss_write)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(records_write)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(tvss_read)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(records_read)->Unit(benchmark::kMillisecond)->MinTime(2);
