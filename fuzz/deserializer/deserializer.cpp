#include "core/auto_init.hpp"
#include "core/exception.hpp"
#include "core/serialization/garbage_collector.hpp"
#include "core/serialization/serializer.hpp"
#include "support/fuzz_target.hpp"
#include "tests/serialization/graph_classes.hpp"

#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

// Reads arbitrary bytes as a graph of the test classes, in whichever form the first byte chooses, until
// the document ends: objects, and an istring wherever a string comes. A graph read whole is written in
// both forms and read again, to the same text. Whatever was built must be gone after a full collection.

namespace {

using graph_test::record;
using tavrenk::gc_ptr;
using tavrenk::istring;
using tavrenk::qstring;
using tavrenk::serializable;
using tavrenk::serialization_format;

qstring const doc_type("fuzz");

struct value {
    gc_ptr<serializable> object;
    istring text;
    bool is_text = false;
};

std::vector<value> read(std::string const& data) {
    tavrenk::deserializer d(data, doc_type);
    std::vector<value> values;
    while (!d.decoder().is_end()) {
        value v;
        if (d.decoder().is_string()) {
            d >> v.text;
            v.is_text = true;
        } else {
            v.object = d.read_object_ptr();
        }
        values.push_back(std::move(v));
    }
    d.finish();
    return values;
}

std::string write(std::vector<value> const& values, serialization_format format) {
    std::string out;
    tavrenk::serializer s(out, doc_type.str(), format);
    for (auto const& v : values)
        v.is_text ? void(s << v.text) : s.write_object_ptr(v.object);
    s.finish();
    return out;
}

void start_services() {
    static tavrenk::auto_initializer services;
}

gc_ptr<record> make(std::string const& name, double real) {
    auto r = graph_test::make_record(name);
    r->real = real;
    r->number = name.size() % 2 ? LLONG_MIN : static_cast<long long>(name.size());
    return r;
}

} // namespace

std::vector<fuzz::seed> fuzz::fuzz_seeds() {
    start_services();
    auto const a = make("a", 0.1);
    auto const b = make("b\n'\xE9", -std::numeric_limits<double>::infinity());
    auto const c = make("", std::nan(""));
    a->link = b;
    b->link = a;
    b->children = {c, nullptr, c, b};
    a->label = tavrenk::_("outer %s")[istring(qstring("inner"), false)];
    auto const e = graph_test::make<graph_test::example>();
    e->self = e;
    std::vector<value> const values{
        {a, {}, false}, {nullptr, tavrenk::_("text %s")[istring()], true}, {e, {}, false}, {c, {}, false}};
    auto seeds = std::vector<fuzz::seed>{{"graph.txt", write(values, serialization_format::text)},
                                         {"graph.tvss", write(values, serialization_format::compact)}};
    a->link = nullptr;
    b->link = nullptr;
    e->self = nullptr;
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    start_services();
    graph_test::post_loaded.clear();
    try {
        auto const values = read(fuzz::bytes_of(data, size));
        try {
            auto const text = write(values, serialization_format::text);
            fuzz::check(write(read(text), serialization_format::text) == text, "text reads back to itself");
            auto const compact = write(values, serialization_format::compact);
            fuzz::check(write(read(compact), serialization_format::text) == text,
                        "compact reads back the same");
        } catch (tavrenk::serialization_error const&) {
            // Objects by reference may chain deeper than a document nests them by value.
        }
    } catch (tavrenk::parse_error const&) {
    } catch (std::out_of_range const&) {
    }
    tavrenk::collect_garbage();
    fuzz::check(graph_test::live == 0, "every object read is freed");
    return 0;
}
